/*
 * Runs the attendance analysis and its discount run, and builds the report and check queries over
 * VwTmp and Attendance. generateDiscounts drives a single transaction: it waits for other
 * attendance writers, then stores the employee scratch list and runs AnalyseAttendace. It then
 * reads the hours owed per employee from TmpRecord and replaces that month's Absence rows through
 * TmpAbsence. The other functions build statements or texts for the windows and share no state.
 */
#include "AttendanceAnalysis.h"
#include "AnalyseAttendace.h"
#include "BasSecurity.h"
#include "BulkInsert.h"
#include "Db.h"
#include "HalfEven.h"
#include "Scratch.h"
#include "TextChoice.h"
#include "TypedNumber.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace AttendanceAnalysis {

namespace {

// Returns true on failure, copying the error when there is somewhere to put it.
bool failed(const Db::Result &r, QString *error)
{
    if (!r.ok && error)
        *error = r.error;
    return !r.ok;
}

} // namespace

bool analyse(const QList<int> &employees, const QDate &first, const QDate &last, QString *error)
{
    // The procedure runs only after the scratch list of employees was stored; a failed first step
    // skips it.
    return Db::Scratch::setEmployees(employees, error) && Db::Procedures::AnalyseAttendace(first, last, error);
}

// Example: 50 minutes gives 5000 / 60 = 83.3, so 83 hundredths, which is 0.83 hours; 90 minutes
// gives exactly 1.5.
double hoursOf(qint64 minutes)
{
    // Hundredths of an hour: minutes * 100 / 60, rounded half to even.
    return double(divideHalfEven<qint64>(minutes * 100, 60)) / 100.0;
}

bool readDiscounts(QList<Discount> &out, QString *error)
{
    out.clear();
    Db::Recordset rs;
    if (!Db::query(QStringLiteral("SELECT EmployeeID, SUM(TimeDiff) AS Difference FROM TmpRecord GROUP BY EmployeeID "
                                  "ORDER BY EmployeeID"),
                   rs, error))
        return false;
    for (const QVariantList &row : rs.rows()) {
        // Every TimeDiff is a whole number of minutes in hours: the sum read back in minutes is
        // exact once rounded to the minute. NULL or empty gives 0.
        const qint64 minutes = row.at(1).isNull() ? 0 : std::llround(row.at(1).toDouble() * 60.0);
        out << Discount{row.at(0).toInt(), hoursOf(minutes)};
    }
    return true;
}

bool replaceAbsence(const QList<int> &selected, int month, int year, const QList<Discount> &discounts, QString *error)
{
    // TmpAbsence holds the new rows until the old ones are deleted, and the final INSERT copies
    // them all at once.
    if (!Db::Scratch::clear(QStringLiteral("TmpAbsence"), error))
        return false;
    {
        // Released before the statements below, so that a failure among them leaves no prepared
        // statement to free in an aborted transaction.
        Db::Statement insert;
        if (!insert.prepare(QStringLiteral("INSERT INTO TmpAbsence (EmployeeID, MonthID, YearID, Valor) VALUES (?, ?, ?, ?)"),
                            error))
            return false;
        for (const Discount &d : discounts)
            if (!insert.run({d.employeeId, month, year, d.valor}, error))
                return false;
    }
    // The selected IDs are deleted in lists of at most 500: 1,203 employees take three statements,
    // of 500, 500 and 203.
    constexpr qsizetype IdsPerDelete = 500;
    // Every selected employee loses that month's Absence row, even one with no discount read,
    // since only employees found in discounts get a new row.
    for (qsizetype from = 0; from < selected.size(); from += IdsPerDelete) {
        if (failed(
                Db::exec(Db::SqlText(QStringLiteral("DELETE FROM Absence WHERE MonthID = ? AND YearID = ? AND EmployeeID IN ") +
                                         Db::intList(selected.mid(from, IdsPerDelete)),
                                     {month, year})),
                error))
            return false;
    }
    return !failed(Db::exec(QStringLiteral("INSERT INTO Absence (EmployeeID, MonthID, YearID, Valor) "
                                           "SELECT EmployeeID, MonthID, YearID, Valor FROM TmpAbsence")),
                   error);
}

Db::SqlText reportCondition(int opt)
{
    // Option 1 keeps days with every punch of their period, option 2 keeps days with no punch and
    // no note, and option 3 keeps days with a single punch of their period. Any other option gives
    // an empty condition.
    switch (opt) {
    case 1:
        return Db::SqlText(QStringLiteral(
            " WHERE (((Periodo = 1) AND ( In1 IS NOT NULL AND Out1 IS NOT NULL)) OR ((Periodo = 2) AND (In1 IS NOT NULL AND "
            "Out1 IS NOT NULL AND In2 IS NOT NULL AND Out2 IS NOT NULL)))"));
    case 2:
        return Db::SqlText(
            QStringLiteral(" WHERE note is NULL and In1 IS NULL AND Out1 IS NULL AND In2 IS NULL AND Out2 IS NULL"));
    case 3:
        return Db::SqlText(QStringLiteral(
            " WHERE ((Periodo = 1 and (in1 is null and out1 is not null))or (Periodo = 1 and (Out1 is null and In1 is not "
            "null)))or ((Periodo = 2 and (in1  is not null and out1 is null and in2 is null and out2 is null))or (Periodo = 2 "
            "and (Out1 is not null and In1 is null and in2 is null and out2 is null))or (Periodo = 2 and (In2  is not null and "
            "In1 is null and Out1 is null and out2 is null))or (Periodo = 2 and (Out2 is not null and In1 is null and Out1 is "
            "null and In2 is null)))"));
    default:
        return Db::SqlText();
    }
}

DiscountRun generateDiscounts(const QList<int> &selected, const QDate &first, const QDate &last, int month, int year)
{
    DiscountRun run;
    // The right is checked before any transaction is opened.
    if (!BasSecurity::requireRight(Right::GenerateDiscounts, &run.error, QStringLiteral("discount run")))
        return run; // Failed
    const bool done = Db::inTransaction(&run.error, [&] {
        // First of all, so that a second run waits here rather than failing at its first write.
        const Db::Result wait = Db::Procedures::serialiseAttendance();
        // A busy result ends the run as Busy, any other failure as Failed.
        if (!wait.ok) {
            run.error = wait.error;
            run.end = wait.busy ? DiscountRun::Busy : DiscountRun::Failed;
            return false;
        }
        if (!analyse(selected, first, last, &run.error)) {
            run.end = DiscountRun::AnalysisFailed;
            return false;
        }
        if (!readDiscounts(run.discounts, &run.error))
            return false;
        // When no rows are read the run ends as NothingRead and returns false before
        // replaceAbsence, so Absence is left untouched.
        if (run.discounts.isEmpty()) {
            run.end = DiscountRun::NothingRead;
            return false;
        }
        return replaceAbsence(selected, month, year, run.discounts, &run.error);
    });
    // Done is set only when inTransaction reports success.
    if (done)
        run.end = DiscountRun::Done;
    return run;
}

QString othersRunningText()
{
    // When the dialect's write lock covers the whole database, any writer can be in the way, so
    // the text names salary runs and other changes too.
    if (Db::dialect().writeLockHoldsDatabase())
        return chooseText(
            {.pelmora = "Another operation holds the database (a salary run, a discount run, a reset, the storing of "
                        "records or another change). Try again when it has finished; nothing was changed.",
             .corlanth = "Outra operação ocupa a base de dados (processamento de salários, descontos, redefinição, "
                         "gravação de registos ou outra alteração). Tente de novo quando terminar; nada foi alterado."});
    return chooseText({.pelmora = "Another attendance operation (a discount run, a reset or the storing of records) is "
                                  "still running. Try again when it has finished; nothing was changed.",
                       .corlanth = "Outra operação de presença (descontos, redefinição ou gravação de registos) ainda "
                                   "está em curso. Tente de novo quando terminar; nada foi alterado."});
}

QString reportTemplate(bool byDate)
{
    return byDate ? QStringLiteral("Attendance by Date.fr4") : QStringLiteral("Attendance by Name.fr4");
}

BasReport::ReportQuery report(int opt)
{
    return {QStringLiteral("SELECT * "), QStringLiteral("VwTmp"), reportCondition(opt)};
}

int threshold(const QString &text)
{
    // Text that is no whole number, or that rounds outside 1 to 32767, falls back to 10: '45'
    // gives 45, '0' gives 10.
    const std::optional<Decimal> v = TypedNumber::wholeNumber(text);
    if (!v)
        return 10;
    const qint64 rounded = v->roundedToWhole(); // half to even, as the box's number was rounded
    if (rounded < 1 || rounded > 32767)
        return 10;
    return int(rounded);
}

Db::SqlText duplicateQuery(const QDate &first, const QDate &last, int minutes)
{
    // A day is listed when any two successive punches are 0 to minutes apart. The limit is bound
    // three times, once per placeholder.
    return Db::SqlText(QStringLiteral("SELECT * FROM VwTmp WHERE Date >= ? AND Date <= ? AND ("
                                      "(In1 IS NOT NULL AND Out1 IS NOT NULL AND FnTimDiff(In1, Out1) BETWEEN 0 AND ?) OR "
                                      "(Out1 IS NOT NULL AND In2 IS NOT NULL AND FnTimDiff(Out1, In2) BETWEEN 0 AND ?) OR "
                                      "(In2 IS NOT NULL AND Out2 IS NOT NULL AND FnTimDiff(In2, Out2) BETWEEN 0 AND ?)) "
                                      "ORDER BY Name, EmployeeID, Date"),
                       {first, last, minutes, minutes, minutes});
}

Db::SqlText dayRecordsQuery(int employee, const QDate &day)
{
    // The day is the half-open range from its midnight to the next midnight, and ID breaks ties
    // between equal times.
    return Db::SqlText(QStringLiteral("SELECT ID, %1 FROM Attendance WHERE EmployeeID = ? AND Time >= ? AND Time < ? "
                                      "ORDER BY Time, ID")
                           .arg(Db::dialect().dateTimeText(QStringLiteral("Time"))),
                       {employee, day, day.addDays(1)});
}

bool deleteRecord(int recordId, QString *error)
{
    // Without the normalisation right nothing is deleted and the check's error is returned.
    if (!BasSecurity::requireRight(Right::NormaliseAttendance, error, QStringLiteral("normalisation")))
        return false;
    const Db::Result r = Db::exec(Db::SqlText(QStringLiteral("DELETE FROM Attendance WHERE ID = ?"), {recordId}));
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

int markedSign(const QStringList &signs, const QString &hhmm)
{
    // Only the first four signs are searched, and an empty time matches none. With five signs, the
    // time of the fifth still gives -1.
    if (hhmm.isEmpty())
        return -1;
    for (int i = 0; i < signs.size() && i < 4; ++i)
        if (signs.at(i) == hhmm)
            return i;
    return -1;
}

} // namespace AttendanceAnalysis
