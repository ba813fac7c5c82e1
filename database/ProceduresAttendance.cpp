// The back-up and restore of attendance records by period.
#include "Db.h"
#include "ServerObjects.h"

namespace Db::Procedures {

namespace {

// Time >= from AND Time < the day after to: every instant of the last day counts.
SqlText period(const QDate &from, const QDate &to)
{
    return SqlText(QStringLiteral(" WHERE Time >= ? AND Time < ?"), {from, to.addDays(1)});
}

// Runs one statement and copies its failure reason into error when one is given.
bool run(const SqlText &sql, QString *error)
{
    const Result r = exec(sql);
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

// Only validity is checked: a from after to is not refused and simply matches no rows.
bool checkPeriod(const QDate &from, const QDate &to, QString *error)
{
    if (from.isValid() && to.isValid())
        return true;
    if (error)
        *error = QStringLiteral("The period of the attendance records is not valid.");
    return false;
}

} // namespace

// Deletes the backed-up rows of the period, then copies the period's attendance rows with their
// IDs. Because of the && the insert is skipped once the delete fails. Backed-up rows outside the
// period are kept.
bool SP_BackUpRecords(const QDate &from, const QDate &to, QString *error)
{
    if (!checkPeriod(from, to, error))
        return false;
    return inTransaction(error, [&] {
        return run(SqlText(QStringLiteral("DELETE FROM AttendanceBackup")) + period(from, to), error) &&
               run(SqlText(QStringLiteral("INSERT INTO AttendanceBackup (ID, EmployeeID, MaquinaID, Time, UserID) "
                                          "SELECT ID, EmployeeID, MaquinaID, Time, UserID FROM Attendance")) +
                       period(from, to),
                   error);
    });
}

bool SP_RestorRecords(const QDate &from, const QDate &to, QString *error)
{
    if (!checkPeriod(from, to, error))
        return false;
    return inTransaction(error, [&] {
        // A failed count is recognised by readError, not by the returned value.
        QString readError;
        const QVariant saved =
            scalar(SqlText(QStringLiteral("SELECT COUNT(*) FROM AttendanceBackup")) + period(from, to), &readError);
        if (!readError.isEmpty()) {
            if (error)
                *error = readError;
            return false;
        }
        // Without a back-up of the period a restore would only empty it.
        if (saved.toLongLong() == 0) {
            if (error)
                *error = QStringLiteral("Nothing was backed up for this period.");
            return false;
        }
        // Rows of the period are deleted before the backed-up ones are inserted without their ID,
        // so Attendance gives them new IDs in order of Time, then backup ID. Rows outside the
        // period are untouched.
        return run(SqlText(QStringLiteral("DELETE FROM Attendance")) + period(from, to), error) &&
               run(SqlText(QStringLiteral("INSERT INTO Attendance (EmployeeID, MaquinaID, Time, UserID) "
                                          "SELECT EmployeeID, MaquinaID, Time, UserID FROM AttendanceBackup")) +
                       period(from, to) + QStringLiteral(" ORDER BY Time, ID"),
                   error);
    });
}

} // namespace Db::Procedures
