#include "OperatorData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Passwords.h"
#include "Settings.h"

namespace OperatorData {

namespace {

QString userTable()
{
    return Db::dialect().quote(QStringLiteral("User"));
}

struct GrantTable {
    const char *table;
    const char *keyColumn;
};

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

Db::SqlText grantsQuery(Grant g, int userId)
{
    const GrantTable t = grantTable(g);
    return Db::SqlText(
        QStringLiteral("SELECT %1 FROM %2 WHERE UserID = ?").arg(QLatin1String(t.keyColumn), QLatin1String(t.table)), {userId});
}

Db::SqlText grantStatement(Grant g, int userId, int key, bool granted)
{
    const GrantTable t = grantTable(g);
    const QString table = QLatin1String(t.table), column = QLatin1String(t.keyColumn);
    if (granted)
        return Db::SqlText(QStringLiteral("INSERT INTO %1 (UserID, %2) VALUES (?, ?)").arg(table, column), {userId, key});
    return Db::SqlText(QStringLiteral("DELETE FROM %1 WHERE UserID = ? AND %2 = ?").arg(table, column), {userId, key});
}

Db::SqlText operatorQuery(int userId)
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name, IsAdmin FROM ") + userTable() + QStringLiteral(" WHERE ID = ?"),
                       {userId});
}

Db::SqlText setAdminStatement(int userId, bool admin)
{
    return Db::SqlText(QStringLiteral("UPDATE ") + userTable() + QStringLiteral(" SET IsAdmin = ? WHERE ID = ?"),
                       {admin ? 1 : 0, userId});
}

Db::SqlText renameStatement(int userId, const QString &name)
{
    return Db::SqlText(QStringLiteral("UPDATE ") + userTable() + QStringLiteral(" SET Name = ? WHERE ID = ?"),
                       {name.trimmed(), userId});
}

Db::SqlText resetReportNamesStatement()
{
    return Db::SqlText(QStringLiteral("UPDATE Reports SET Name = InitialName"));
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
    const QString hash = Db::Passwords::hash(defaultPassword(trimmed));
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("The password could not be hashed.");
        return std::nullopt;
    }
    Db::Result r;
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
