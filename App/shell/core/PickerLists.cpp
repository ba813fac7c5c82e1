/*
 * Reads the pickers' (ID, text) lists straight from the database at each call and formats chosen
 * IDs. Month and year lists go through readQuietly, which logs a failure and gives an empty list.
 * Branches and categories go through read, which leaves the reporting to BasData::OpenRecordset.
 */
#include "PickerLists.h"
#include "BasData.h"
#include "Db.h"
#include "FailureLog.h"
#include "ListFilters.h"

#include <QStringList>

namespace PickerLists {

namespace {

QList<Entry> entries(const Db::Recordset &rs)
{
    QList<Entry> out;
    out.reserve(rs.rowCount());
    for (int row = 0; row < rs.rowCount(); ++row) {
        const QVariant name = rs.value(row, 1);
        // Column 0 is the ID and column 1 the text; a null text becomes an empty string.
        out.push_back({rs.value(row, 0).toInt(), name.isNull() ? QString() : name.toString()});
    }
    return out;
}

// The month and year lists pass over a failing read: the dialog then asks to verify the choice.
QList<Entry> readQuietly(const Db::SqlText &sql)
{
    Db::Recordset rs;
    QString error;
    if (!Db::query(sql, rs, &error)) {
        Log::failure(QStringLiteral("pickers"), error);
        return {};
    }
    return entries(rs);
}

QList<Entry> read(const Db::SqlText &sql)
{
    Db::Recordset rs;
    if (!BasData::OpenRecordset(rs, sql))
        return {};
    return entries(rs);
}

} // namespace

Db::SqlText monthsQuery()
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM Month ORDER BY ID"));
}

QList<Entry> months()
{
    return readQuietly(monthsQuery());
}

QList<Entry> years()
{
    // The ID is selected twice so that the text shown is the year number itself.
    return readQuietly(Db::SqlText(QStringLiteral("SELECT ID, ID FROM Year ORDER BY ID")));
}

QList<Entry> branchesOf(int userId)
{
    return read(QStringLiteral("SELECT ID, Name FROM Ponto WHERE ID IN ") + ListFilters::UserSites(userId) +
                QStringLiteral(" ORDER BY Name, ID"));
}

QList<Entry> categories()
{
    return read(Db::SqlText(QStringLiteral("SELECT ID, Name FROM Category ORDER BY Name, ID")));
}

QString idListText(const QList<int> &ids)
{
    if (ids.isEmpty())
        return QString();
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    // Example: {3, 7, 12} gives "(3,7,12)"; the order and any repeats of the list are kept.
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace PickerLists
