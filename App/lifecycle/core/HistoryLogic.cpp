/*
 * Reads and writes an employee's history entries and builds the transfer report queries. The three
 * writes each check the history right through mayUse before touching the database, and they report
 * a refusal or an engine error through the optional error pointer. The reads do no right check.
 * The bound values of each SqlText go in placeholder order, and transferPeriod relies on this by
 * binding the period twice.
 */
#include "HistoryLogic.h"

#include "BasGlobals.h"
#include "BasSecurity.h"
#include "Dialect.h"
#include "ListFilters.h"

namespace History {

namespace {

// Lets a refusal be returned as false in one expression; with a null error pointer the text is
// simply dropped.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

bool mayUse(QString *error)
{
    return BasSecurity::requireRight(Right::EmployeeHistory, error, QStringLiteral("employee history"));
}

bool loadEntries(int employeeId, QList<Entry> &entries, QString *error)
{
    // The list is cleared before the query, so a failed read leaves the caller with an empty list,
    // not the rows of an earlier call.
    entries.clear();
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT ID, Date, HistoryType FROM VwEmpHistory WHERE EmployeeID = ? ORDER BY ID"),
                               {employeeId}),
                   rs, error))
        return false;
    // A row whose HistoryType is null gives an empty type name, because a null QVariant converts
    // to an empty string.
    for (int r = 0; r < rs.rowCount(); ++r)
        entries.append({rs.value(r, QStringLiteral("ID")).toInt(), Db::toDate(rs.value(r, QStringLiteral("Date"))),
                        rs.value(r, QStringLiteral("HistoryType")).toString()});
    return true;
}

int addEntry(int employeeId, int typeId, const QDate &date, QString *error)
{
    if (!mayUse(error))
        return 0;
    // One statement, which returns its new key itself.
    const Db::Result r =
        Db::insert(Db::SqlText(QStringLiteral("INSERT INTO EmployeeHistory (EmployeeID, Date, HistoryTypeID, "
                                              "UserID, Note) VALUES (?, ?, ?, ?, ?)"),
                               {employeeId, date, typeId, BasSecurity::CurrentUserID, QStringLiteral("NO COMMENT")}));
    // When the insert fails, fail stores its reason and returns false, so the whole condition is
    // false and 0 comes back. On success the new key is returned.
    return r.ok || fail(error, r.error) ? r.newId.toInt() : 0;
}

bool setEntryType(int entryId, int typeId, QString *error)
{
    if (!mayUse(error))
        return false;
    const Db::Result r =
        Db::exec(Db::SqlText(QStringLiteral("UPDATE EmployeeHistory SET HistoryTypeID = ? WHERE ID = ?"), {typeId, entryId}));
    return r.ok || fail(error, r.error);
}

bool setEntryNote(int entryId, const QString &note, QString *error)
{
    if (!mayUse(error))
        return false;
    const Db::Result r =
        Db::exec(Db::SqlText(QStringLiteral("UPDATE EmployeeHistory SET Note = ? WHERE ID = ?"), {note, entryId}));
    return r.ok || fail(error, r.error);
}

bool readTypes(Db::Recordset &rs, QString *error)
{
    return Db::query(Db::SqlText(QStringLiteral("SELECT ID, Name FROM HistoryType ORDER BY ID")), rs, error);
}

bool readNote(int entryId, Db::Recordset &rs, QString *error)
{
    return Db::query(Db::SqlText(QStringLiteral("SELECT Note FROM EmployeeHistory WHERE ID = ?"), {entryId}), rs, error);
}

BasReport::ReportQuery transferPeriod(const QDate &from, const QDate &to)
{
    const Db::Dialect &d = Db::dialect();
    BasReport::ReportQuery q;
    // The two date placeholders in the select list come before those of the WHERE text, so the
    // bound list opens with from and to for FromDate and ToDate and then repeats the period for
    // the range.
    q.selectList = QStringLiteral("SELECT %1 AS FromDate, %2 AS ToDate, *")
                       .arg(d.dateOf(QStringLiteral("?")), d.dateOf(QStringLiteral("?")));
    // The range ends before the day after to, so from the 1st to the 31st covers every time on the
    // 31st. The text ends in AND because the branch condition follows it, and ORDER BY comes last.
    q.where = Db::SqlText(QStringLiteral(" WHERE TransDate >= ? AND TransDate < ? AND"), {from, to, from, to.addDays(1)}) +
              ListFilters::BranchCondition(ListFilters::BranchColumns::Transfer, ListFilters::AllSitesTag) +
              Db::SqlText(QStringLiteral(" ORDER BY TransDate, ID"));
    q.source = QStringLiteral(" VwTransferancia ");
    return q;
}

BasReport::ReportQuery transferNoteReport(int transferId)
{
    return {QStringLiteral(" SELECT * "), QStringLiteral(" VwTransferancia "),
            Db::SqlText(QStringLiteral(" WHERE ID = ?"), {transferId})};
}

} // namespace History
