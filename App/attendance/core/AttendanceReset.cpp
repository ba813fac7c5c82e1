/*
 * Builds the records an interval should hold from the employees' weekly schedules and puts them in
 * place of the interval's stored records. run checks the right, fills an Input through readInput
 * (the schedules of the employees' groups, the interval's holidays and the finished leave that
 * overlaps it), derives the signs with scheduledSigns, and only when there are any deletes and
 * re-inserts inside one transaction that first waits on serialiseAttendance. scheduledSigns reads
 * nothing itself, so it depends on readInput having filled the Input, and replaceRecords expects
 * to run inside the caller's transaction.
 */
#include "AttendanceReset.h"
#include "AnalyseAttendace.h"
#include "BasSecurity.h"
#include "BulkInsert.h"
#include "Db.h"
#include "Dialect.h"
#include "WallClock.h"

namespace AttendanceReset {

namespace {

// A leave with an invalid end never covers a day; both ends count, so a leave whose end is exactly
// 00:00 of a day still covers that day.
bool coveredByLeave(const QList<Leave> &leaves, const QDateTime &midnight)
{
    for (const Leave &l : leaves)
        if (l.from.isValid() && l.to.isValid() && l.from <= midnight && midnight <= l.to)
            return true;
    return false;
}

// A time text that does not parse as "HH:mm" after trimming is dropped without any error, so a bad
// schedule entry just yields fewer signs.
void addSign(QList<Sign> &signs, int employeeId, const QDate &day, const QString &text)
{
    const QTime t = QTime::fromString(text.trimmed(), QStringLiteral("HH:mm"));
    if (t.isValid())
        signs << Sign{employeeId, WallClock::at(day, t)};
}

// One entry per group, in the order first seen; group 0 (no group) is queried like any other.
QList<int> distinctGroups(const QList<SelectedEmployee> &employees)
{
    QList<int> groups;
    for (const SelectedEmployee &e : employees)
        if (!groups.contains(e.groupId))
            groups << e.groupId;
    return groups;
}

} // namespace

// Invalid bounds give an empty list, and a first after last gives one too, because the day loop
// never runs.
QList<Sign> scheduledSigns(const Input &input)
{
    QList<Sign> signs;
    if (!input.first.isValid() || !input.last.isValid())
        return signs;
    // Leaves are grouped per employee once, so the check for each day only scans that employee's
    // own leaves.
    QHash<int, QList<Leave>> leaves;
    for (const Leave &l : input.leaves)
        leaves[l.employeeId] << l;
    for (const SelectedEmployee &e : input.employees) {
        // A group with no schedule rows gives an empty week, and every one of its days is skipped.
        const QHash<int, ScheduleDay> week = input.schedule.value(e.groupId);
        const QList<Leave> own = leaves.value(e.id);
        for (QDate day = input.first; day <= input.last; day = day.addDays(1)) {
            if (input.holidays.contains(day))
                continue;
            // Leave is tested only at the day's midnight, so a leave that starts at 08:00 does not
            // cover its first day.
            if (coveredByLeave(own, WallClock::at(day, QTime(0, 0))))
                continue;
            // weekdayNumber maps Qt's Monday 1..Sunday 7 to the schedule's numbering: Sunday gives
            // 7 % 7 + 1 = 1, Monday gives 2.
            const auto it = week.constFind(weekdayNumber(day));
            if (it == week.constEnd())
                continue;
            // Any periodo other than 1 or 2, such as 0, writes nothing for that weekday.
            if (it->periodo == 1 || it->periodo == 2) {
                addSign(signs, e.id, day, it->in1);
                addSign(signs, e.id, day, it->out1);
            }
            if (it->periodo == 2) {
                addSign(signs, e.id, day, it->in2);
                addSign(signs, e.id, day, it->out2);
            }
        }
    }
    return signs;
}

// Clears only the three collections it reads; employees, first and last must already be set by the
// caller, and after is the exclusive upper bound.
bool readInput(Input &input, QString *error)
{
    input.schedule.clear();
    input.holidays.clear();
    input.leaves.clear();
    const QDate after = input.last.addDays(1);

    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT GroupID, DayID, Periodo, In1, Out1, In2, Out2 FROM Schedule"
                                              " WHERE GroupID IN ") +
                               Db::intList(distinctGroups(input.employees)) + QStringLiteral(" ORDER BY GroupID, DayID, ID")),
                   rs, error))
        return false;
    for (const QVariantList &r : rs.rows()) {
        QHash<int, ScheduleDay> &week = input.schedule[r.value(0).toInt()];
        const int day = r.value(1).toInt();
        // The query sorts by ID within a weekday, so the row with the lowest ID is the one kept.
        if (week.contains(day))
            continue; // the first row of a weekday counts
        week.insert(day, ScheduleDay{r.value(2).toInt(), r.value(3).toString(), r.value(4).toString(), r.value(5).toString(),
                                     r.value(6).toString()});
    }

    if (!Db::query(Db::SqlText(QStringLiteral("SELECT Date FROM Holiday WHERE Date >= ? AND Date < ?"), {input.first, after}), rs,
                   error))
        return false;
    for (const QVariantList &r : rs.rows())
        input.holidays.insert(Db::toDate(r.value(0)));

    // FromDate before the day after last and ToDate on or after first select exactly the leaves
    // that overlap the interval.
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT EmployeeID, %1, %2 FROM VwFerias WHERE Done = 1 AND EmployeeID IN ")
                                       .arg(Db::dialect().dateTimeText(QStringLiteral("FromDate")),
                                            Db::dialect().dateTimeText(QStringLiteral("ToDate"))) +
                                   Db::intList(AttendanceViewerLogic::employeeIds(input.employees)) +
                                   QStringLiteral(" AND FromDate < ? AND ToDate >= ?"),
                               {after, input.first}),
                   rs, error))
        return false;
    for (const QVariantList &r : rs.rows())
        input.leaves << Leave{r.value(0).toInt(), Db::toDateTime(r.value(1)), Db::toDateTime(r.value(2))};
    return true;
}

bool replaceRecords(const QList<int> &employeeIds, const QDate &first, const QDate &last, const QList<Sign> &signs, int userId,
                    QString *error)
{
    // The delete covers first's midnight up to, not including, the midnight after last, the same
    // span the signs are built for.
    const Db::Result del = Db::exec(Db::SqlText(QStringLiteral("DELETE FROM Attendance WHERE EmployeeID IN ") +
                                                    Db::intList(employeeIds) + QStringLiteral(" AND Time >= ? AND Time < ?"),
                                                {first, last.addDays(1)}));
    if (!del.ok) {
        if (error)
            *error = del.error;
        return false;
    }
    // The reset of a month writes tens of thousands of rows: they go through the bulk path, in
    // one copy stream where the engine has one.
    Db::BulkInsert insert(QStringLiteral("Attendance"), {QStringLiteral("EmployeeID"), QStringLiteral("MaquinaID"),
                                                         QStringLiteral("Time"), QStringLiteral("UserID")});
    insert.keepCopyOpen();
    // A null value of type int, so each written record's MaquinaID is NULL, which marks it as a
    // record without terminal.
    const QVariant noTerminal{QMetaType(QMetaType::Int)};
    for (const Sign &s : signs)
        if (!insert.add({s.employeeId, noTerminal, s.time, userId}, error))
            return false;
    // Writes whatever is still buffered; a false result is handed to the enclosing transaction.
    return insert.flush(error);
}

int run(const QList<SelectedEmployee> &employees, const QDate &first, const QDate &last, int userId, QString *error)
{
    // The right is checked before any read happens.
    if (!BasSecurity::requireRight(Right::ResetAttendance, error, QStringLiteral("attendance reset")))
        return -1;
    Input input;
    input.employees = employees;
    input.first = first;
    input.last = last;
    if (!readInput(input, error))
        return -1;
    const QList<Sign> signs = scheduledSigns(input);
    // Zero signs means no delete is run, so the interval's existing records stay as they are.
    if (signs.isEmpty())
        return 0;
    // This stays -1 unless the wait reports busy, in which case run returns Busy (-2).
    int failure = -1;
    const Db::LongWrite longWrite;
    const bool done = Db::inTransaction(error, [&] {
        // The wait comes first inside the transaction, so the delete and the inserts only start
        // once no other attendance run holds attendance.
        if (const Db::Result wait = Db::Procedures::serialiseAttendance(); !wait.ok) {
            if (error)
                *error = wait.error;
            if (wait.busy)
                failure = Busy;
            return false;
        }
        return replaceRecords(AttendanceViewerLogic::employeeIds(employees), first, last, signs, userId, error);
    });
    // The count of signs written: for example 20 employees, 22 scheduled days and two periods give
    // 20 × 22 × 4 = 1760.
    return done ? int(signs.size()) : failure;
}

} // namespace AttendanceReset
