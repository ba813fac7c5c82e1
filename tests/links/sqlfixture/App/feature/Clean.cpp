// A window whose texts only look like SQL words: the check must pass it.
#include <QString>
#include <QStringList>

// Each caption starts with or contains a word that also opens an SQL statement, some followed by a
// quoted name, a bracket, a star or a semicolon.
QStringList captions()
{
    // The check must read every one of these as plain window text and pass the file.
    return {QStringLiteral("Select all; Update the list [now]"), QStringLiteral("Select an employee"),
            QStringLiteral("Update"), QStringLiteral("Selecione Empregado"),
            QStringLiteral("Delete the selected records?"), QStringLiteral("Commit the changes?"),
            QStringLiteral("Insert the card into the reader"), QStringLiteral("Copy the file to a folder"),
            QStringLiteral("Create a new user"), QStringLiteral("Begin date"), QStringLiteral("Values"),
            QStringLiteral("Update the salary, then set the date"),
            QStringLiteral("Names over 30 characters are truncated."), QStringLiteral("Truncate the names?"),
            QStringLiteral("Update hr.\"User\""), QStringLiteral("Select*"), QStringLiteral("Truncate"),
            QStringLiteral("Truncate only the names"), QStringLiteral("Copy hr.\"User\"")};
}
