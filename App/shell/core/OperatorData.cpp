/*
 * Builds the operators window's read statements and runs its writes, with values always bound.
 * Each write first passes mayWrite (the administrator check, plus the user-1 rule for the row it
 * names), then run, which wraps the one statement in a transaction and, when given a user ID,
 * requires exactly one changed row. Grant lists map through grantTable to a fixed table and key
 * column, so only those fixed names are pasted into statement text. createOperator does its own
 * administrator check and hashes the default password before opening its transaction.
 */
#include "OperatorData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "FailureLog.h"
#include "Passwords.h"
#include "Settings.h"

namespace OperatorData {

namespace {

// The User table's name, quoted through the current engine's dialect because USER is an SQL
// keyword.
QString userTable()
{
    return Db::dialect().quote(QStringLiteral("User"));
}

struct GrantTable {
    const char *table;
    const char *keyColumn;
};

// Report is handled by the return after the switch, which also takes any value outside the three
// named ones.
GrantTable grantTable(Grant g)
{
    switch (g) {
    case Grant::Operation:
        return {"User_Operation", "OperationID"};
    case Grant::Ponto:
        return {"User_Ponto", "PontoID"};
    case Grant::Report:
        break;
    }
    return {"User_Report", "RportID"};
}

} // namespace

// Without user 1 the filter is WHERE NOT ID = 1; names sort in lower case, then by ID so that
// equal names keep a fixed order.
Db::SqlText operatorsQuery(bool withUserOne)
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM ") + userTable() +
                       (withUserOne ? QString() : QStringLiteral(" WHERE NOT ID = 1")) +
                       QStringLiteral(" ORDER BY lower(Name), ID"));
}

Db::SqlText choicesQuery(Grant g)
{
    switch (g) {
    case Grant::Operation:
        return Db::SqlText(QStringLiteral("SELECT ID, Name FROM Operations ORDER BY ID"));
    case Grant::Ponto:
        return Db::SqlText(QStringLiteral("SELECT ID, Name FROM Ponto ORDER BY lower(Name), ID"));
    case Grant::Report:
        break;
    }
    return Db::SqlText(QStringLiteral("SELECT ID, Note, Name FROM Reports ORDER BY lower(Note), ID"));
}

// Only the user ID is bound; the table and key column come from grantTable's fixed pairs.
Db::SqlText grantsQuery(Grant g, int userId)
{
    const GrantTable t = grantTable(g);
    return Db::SqlText(
        QStringLiteral("SELECT %1 FROM %2 WHERE UserID = ?").arg(QLatin1String(t.keyColumn), QLatin1String(t.table)), {userId});
}

Db::SqlText operatorQuery(int userId)
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name, IsAdmin FROM ") + userTable() + QStringLiteral(" WHERE ID = ?"),
                       {userId});
}

namespace {

// The administrator check of every write; user 1's own rows only for user 1.
bool mayWrite(int userId, QString *error)
{
    if (!BasSecurity::requireAdministrator(error, QStringLiteral("operators")))
        return false;
    // A caller that passes 0 (setAdmin) is not held to this rule; passing 1 (resetReportNames)
    // makes the whole write user 1's alone.
    if (userId == 1 && BasSecurity::CurrentUserID != 1) {
        Log::failure(QStringLiteral("operators"), QStringLiteral("operator %1 may not change user 1")
                                                      .arg(QString::number(BasSecurity::CurrentUserID)));
        if (error)
            *error = BasSecurity::PermissionDeniedText();
        return false;
    }
    return true;
}

// Runs the statement in its own transaction; one row must change when one is named.
bool run(const Db::SqlText &statement, int userId, QString *error)
{
    return Db::inTransaction(error, [&] {
        const Db::Result r = Db::exec(statement);
        if (!r.ok) {
            if (error)
                *error = r.error;
            return false;
        }
        // A userId of 0 turns this check off. Example: renaming operator 42 after another session
        // removed it changes 0 rows, so the lambda returns false and error reads "The operator 42
        // no longer exists."
        if (userId != 0 && r.rowsAffected != 1) {
            if (error)
                *error = QStringLiteral("The operator %1 no longer exists.").arg(userId);
            return false;
        }
        return true;
    });
}

} // namespace

bool grant(Grant g, int userId, int key, bool granted, QString *error)
{
    if (!mayWrite(userId, error))
        return false;
    const GrantTable t = grantTable(g);
    const QString table = QLatin1String(t.table), column = QLatin1String(t.keyColumn);
    // Passing 0 to run skips the one-row check, so withdrawing a grant the operator did not hold
    // still returns true.
    if (granted)
        return run(Db::SqlText(QStringLiteral("INSERT INTO %1 (UserID, %2) VALUES (?, ?)").arg(table, column), {userId, key}), 0,
                   error);
    return run(Db::SqlText(QStringLiteral("DELETE FROM %1 WHERE UserID = ? AND %2 = ?").arg(table, column), {userId, key}), 0,
               error);
}

bool setAdmin(int userId, bool admin, QString *error)
{
    // Passing 0 leaves only the administrator check; the user-1 rule is not applied to the
    // administrator flag.
    if (!mayWrite(0, error))
        return false;
    return run(Db::SqlText(QStringLiteral("UPDATE ") + userTable() + QStringLiteral(" SET IsAdmin = ? WHERE ID = ?"),
                           {admin ? 1 : 0, userId}),
               userId, error);
}

bool rename(int userId, const QString &name, QString *error)
{
    if (!mayWrite(userId, error))
        return false;
    return run(Db::SqlText(QStringLiteral("UPDATE ") + userTable() + QStringLiteral(" SET Name = ? WHERE ID = ?"),
                           {name.trimmed(), userId}),
               userId, error);
}

bool resetReportNames(QString *error)
{
    if (!mayWrite(1, error))
        return false;
    return run(Db::SqlText(QStringLiteral("UPDATE Reports SET Name = InitialName")), 0, error);
}

bool hasApostrophe(const QString &name)
{
    return name.contains(QLatin1Char('\''));
}

QString defaultPassword(const QString &name)
{
    return Settings::defaultPasswordPrefix() + name;
}

std::optional<int> createOperator(const QString &name, QString *error)
{
    if (!BasSecurity::requireAdministrator(error, QStringLiteral("operators")))
        return std::nullopt;
    const QString trimmed = name.trimmed();
    // The hash is made before the transaction; an empty hash stops here with nothing written.
    const QString hash = Db::Passwords::hash(defaultPassword(trimmed));
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("The password could not be hashed.");
        return std::nullopt;
    }
    Db::Result r;
    // r lives outside the lambda so that its newId can be read once the transaction has finished.
    const bool added = Db::inTransaction(error, [&] {
        r = Db::insert(Db::SqlText(QStringLiteral("INSERT INTO ") + userTable() +
                                       QStringLiteral(" (Name, Pass, IsAdmin, LanguageID, Active, AtPC, PCIP) "
                                                      "VALUES (?, ?, 0, 1, 0, '', '')"),
                                   {trimmed, hash}));
        if (!r.ok && error)
            *error = r.error;
        return r.ok;
    });
    if (!added)
        return std::nullopt;
    return r.newId.toInt();
}

} // namespace OperatorData
