/*
 * Reads and saves one attendance record typed by an operator. recordTime reads a record's stored
 * time. statement builds the INSERT or UPDATE, with the time cut to the minute by signTime. run
 * checks the add or edit right, executes the statement, and treats an UPDATE that touched no row
 * as a record that has disappeared.
 */
#include "AttendanceSign.h"

#include "BasSecurity.h"
#include "WallClock.h"

namespace AttendanceSign {

std::optional<QDateTime> recordTime(int recordId, QString *error)
{
    Db::Recordset rs;
    if (!Db::query(
            Db::SqlText(
                QStringLiteral("SELECT %1 FROM Attendance WHERE ID = ?").arg(Db::dialect().dateTimeText(QStringLiteral("Time"))),
                {recordId}),
            rs, error))
        return std::nullopt;
    // The error is cleared after a successful query, so an empty result (no such record) can be
    // told apart from a failed read by the empty error.
    if (error)
        error->clear();
    if (rs.isEmpty())
        return std::nullopt;
    return Db::toDateTime(rs.value(0, 0));
}

QDateTime signTime(const QDate &date, const QTime &time)
{
    // Seconds and milliseconds are dropped: 08:15:42 is saved as 08:15.
    return WallClock::at(date, QTime(time.hour(), time.minute()));
}

Db::SqlText statement(Edition edition, const Save &save)
{
    const QDateTime at = signTime(save.time.date(), save.time.time());
    if (save.isNew)
        return Db::SqlText(QStringLiteral("INSERT INTO Attendance (EmployeeID, MaquinaID, Time, UserID) VALUES (?, NULL, ?, ?)"),
                           {save.employeeId, at, save.userId});
    if (edition == Edition::Corlanth)
        return Db::SqlText(QStringLiteral("UPDATE Attendance SET Time = ?, UserID = ? WHERE ID = ?"),
                           {at, save.userId, save.recordId});
    return Db::SqlText(QStringLiteral("UPDATE Attendance SET Time = ?, UserID = ?, MaquinaID = NULL WHERE ID = ?"),
                       {at, save.userId, save.recordId});
}

Db::Result run(Edition edition, const Save &save)
{
    // A typed record is added with right 24 and changed with right 25, whoever asks.
    Db::Result refused;
    if (!BasSecurity::requireRight(save.isNew ? Right::AddAttendanceRecord : Right::EditAttendanceRecord, &refused.error,
                                   QStringLiteral("attendance editor")))
        return refused;
    if (save.isNew)
        return Db::insert(statement(edition, save));
    Db::Result r = Db::exec(statement(edition, save));
    // No affected row means the ID matched nothing.
    if (r.ok && r.rowsAffected < 1) {
        r.ok = false;
        r.error = QStringLiteral("The attendance record %1 no longer exists.").arg(save.recordId);
    }
    // The edited record's ID is returned in newId, so callers read the key the same way after an
    // insert and after an edit.
    if (r.ok)
        r.newId = save.recordId;
    return r;
}

} // namespace AttendanceSign
