/*
 * Builds the viewer's SQL and turns its results into list lines. employeeQuery narrows the
 * employees by the chosen branches, department and category. readRecords runs recordQuery and maps
 * each row through machineText and the wall-clock display. findRows and foundText serve the search
 * box, and deleteRecords checks the right and then runs deleteQuery in a transaction.
 */
#include "AttendanceViewerLogic.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Dialect.h"
#include "ListFilters.h"
#include "RowReader.h"
#include "WallClock.h"

namespace AttendanceViewerLogic {

Db::SqlText lookupQuery(Lookup table)
{
    // Any value other than Department reads Category.
    const QString name = table == Lookup::Department ? QStringLiteral("Department") : QStringLiteral("Category");
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM ") + name + QStringLiteral(" ORDER BY ID"));
}

std::optional<Db::SqlText> employeeQuery(const EmployeeChoice &choice, int userId)
{
    // With no branch ticked there is no query at all, rather than an empty IN list.
    if (choice.pontoIds.isEmpty())
        return std::nullopt;
    Db::SqlText sql(QStringLiteral("SELECT ID, Name, Category, Ponto, GroupID FROM VwEmp WHERE PontoID IN ") +
                    Db::intList(choice.pontoIds));
    // The ticked branches come from the operator's own list; the condition keeps it so.
    sql += QStringLiteral(" AND PontoID IN ") + ListFilters::UserSites(userId);
    // A chosen ID of 0 still filters, because only an empty optional means "all".
    if (choice.departmentId) {
        sql += QStringLiteral(" AND DepartmentID = ");
        sql.bind(*choice.departmentId);
    }
    if (choice.categoryId) {
        sql += QStringLiteral(" AND CategoryID = ");
        sql.bind(*choice.categoryId);
    }
    // ID after Name keeps employees with the same name in a fixed order.
    sql += QStringLiteral(" AND Despedido = 0 AND Active = 1 ORDER BY Name, ID");
    return sql;
}

QList<int> employeeIds(const QList<SelectedEmployee> &employees)
{
    QList<int> ids;
    ids.reserve(employees.size());
    for (const SelectedEmployee &e : employees)
        ids << e.id;
    return ids;
}

QString groupText(const QVariant &groupId)
{
    // A null or invalid value gives "0"; any other value is read as an integer.
    if (groupId.isNull() || !groupId.isValid())
        return QStringLiteral("0");
    return QString::number(groupId.toLongLong());
}

Db::SqlText recordQuery(const QList<int> &employeeIds, const QDate &first, const QDate &last)
{
    // The time as its text, taken as it reads (no time zone of the workstation applies).
    return Db::SqlText(QStringLiteral("SELECT ID, EmployeeID, Name, Ponto, Category, MaquinaID, UserName, Note, %1 AS Time"
                                      " FROM VwAttendance WHERE EmployeeID IN ")
                               .arg(Db::dialect().dateTimeText(QStringLiteral("Time"))) +
                           Db::intList(employeeIds) + QStringLiteral(" AND Time >= ? AND Time < ? ORDER BY Name, Time, ID"),
                       {first, last.addDays(1)});
}

QString machineText(const QVariant &maquinaId, const QString &userName, const QString &note)
{
    return machineText(maquinaId.isNull() || !maquinaId.isValid(), userName, note);
}

QString machineText(bool withoutTerminal, const QString &userName, const QString &note)
{
    // Without a terminal, the note is ignored and the user's name is shown; with a terminal, the
    // user name is ignored and the note is shown.
    return withoutTerminal ? QStringLiteral("Manuel / ") + userName : note;
}

QString editedTimeText(const QDate &date, const QTime &time)
{
    return WallClock::shownDateTime(WallClock::at(date, time));
}

bool readRecords(const QList<int> &employeeIds, const QDate &first, const QDate &last, QList<RecordRow> &rows, QString *error)
{
    rows.clear();
    Db::RowReader read;
    if (!read.exec(recordQuery(employeeIds, first, last), error))
        return false;
    // The columns of recordQuery, in its order.
    enum { Id, Employee, Name, Ponto, Category, Maquina, User, Note, Time };
    // Columns are read by position through the enum above, so any change to recordQuery's select
    // list needs the same change there.
    while (read.next()) {
        RecordRow row;
        row.id = read.toInt(Id);
        row.employeeId = read.toInt(Employee);
        row.name = read.text(Name);
        row.ponto = read.text(Ponto);
        row.category = read.text(Category);
        row.maquina = machineText(read.isNull(Maquina), read.text(User), read.text(Note));
        row.time = WallClock::shownPunch(QStringView(read.text(Time)));
        row.marked = true;
        rows << row;
    }
    // A read that fails partway clears the rows, so a partial list is never returned.
    if (read.failed()) {
        rows.clear();
        if (error)
            *error = read.error();
        return false;
    }
    return true;
}

QList<int> findRows(const QList<RecordRow> &rows, const QString &text)
{
    const QString wanted = text.trimmed();
    QList<int> hits;
    if (wanted.isEmpty())
        return hits;
    bool numeric = false;
    wanted.toDouble(&numeric);
    for (int i = 0; i < rows.size(); ++i) {
        const bool hit =
            numeric ? QString::number(rows[i].employeeId).contains(wanted) : rows[i].name.contains(wanted, Qt::CaseInsensitive);
        if (hit)
            hits << i;
    }
    return hits;
}

QString foundText(int hits, const QString &text)
{
    // The noun is not pluralised: three hits read "3 entry found for …".
    return QString::number(hits) + QStringLiteral(" entry found for ") + text.trimmed();
}

Db::SqlText deleteQuery(const QList<int> &recordIds)
{
    return Db::SqlText(QStringLiteral("DELETE FROM Attendance WHERE ID IN ") + Db::intList(recordIds));
}

bool deleteRecords(const QList<int> &recordIds, QString *error)
{
    // The right is checked before the empty case, so an operator without it gets false even for an
    // empty list.
    if (!BasSecurity::requireRight(Right::DeleteAttendanceRecords, error, QStringLiteral("attendance viewer")))
        return false;
    // An empty list returns true without running a statement, so deleteQuery is never built with
    // an empty IN list here.
    if (recordIds.isEmpty())
        return true;
    return Db::inTransaction(error, [&] {
        const Db::Result r = Db::exec(deleteQuery(recordIds));
        if (!r.ok && error)
            *error = r.error;
        return r.ok;
    });
}

} // namespace AttendanceViewerLogic
