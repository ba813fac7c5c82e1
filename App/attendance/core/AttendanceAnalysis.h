#pragma once

#include "BasReport.h"
#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What the attendance viewer's analysis, discounts, attendance reports and normalisation decide
// without a window.
namespace AttendanceAnalysis {

// In the caller's transaction: TblIDs takes the employees (those Employee holds), then
// AnalyseAttendace refills TmpRecord for first..last. False with error on a failure.
bool analyse(const QList<int> &employees, const QDate &first, const QDate &last, QString *error);

// ---- Discounts

// One employee's absence value of a discount run.
struct Discount {
    int employeeId = 0;
    double valor = 0; // hours, two decimals
    bool operator==(const Discount &) const = default;
};

// A number of minutes in hours rounded half to even to two decimals: -843 gives -14.05.
double hoursOf(qint64 minutes);

// The analysis result summed per employee, in employee order: the sum of TimeDiff in whole
// minutes, in hours (hoursOf). False with error on a failed read.
bool readDiscounts(QList<Discount> &out, QString *error);

// In the caller's transaction: TmpAbsence takes the discounts of the month, the selected
// employees' Absence rows of the month go, and TmpAbsence's rows take their place. False with
// error on the first failure (the caller rolls back).
bool replaceAbsence(const QList<int> &selected, int month, int year, const QList<Discount> &discounts, QString *error);

// A whole discount run in one transaction that first waits for the other attendance runs
// (Db::Procedures::serialiseAttendance): the analysis of first..last for the selected employees,
// its sums, and the replacement of the month's Absence rows. Anything but Done changes nothing.
// Without Right::GenerateDiscounts the run ends Failed with the permission text.
struct DiscountRun {
    enum End {
        Done,           // the month's rows replaced
        NothingRead,    // the analysis gave no row
        Busy,           // another operation kept attendance (SQLite: the database) longer than the wait
        AnalysisFailed, // the analysis failed (error)
        Failed,         // a later step failed (error)
    };
    End end = Failed;
    QList<Discount> discounts;
    QString error;
};
DiscountRun generateDiscounts(const QList<int> &selected, const QDate &first, const QDate &last, int month, int year);

// What the operator is told when an attendance run (discounts, reset, storing records) could not
// go on because another one kept attendance longer than the wait. Where the wait is for the
// database's one write lock (Dialect::writeLockHoldsDatabase), any writing operation, a salary run
// as well, may be what holds it, and the text says that another operation holds the database.
QString othersRunningText();

// ---- Attendance reports

// The day selections of the report dialog (OPT 0 to 3): every day, complete days, days without
// any sign or note, incomplete days. Fixed texts; an index outside 0..3 is taken as 0.
Db::SqlText reportCondition(int opt);
// "Attendance by Date.fr4" for the arrangement by date, else "Attendance by Name.fr4".
QString reportTemplate(bool byDate);
// The report's rows: every column of the analysed days (VwTmp) under reportCondition(opt).
BasReport::ReportQuery report(int opt);

// ---- Normalisation

// The minutes of the search box: the whole text read as one number (TypedNumber::whole) and
// rounded half to even; 0, blank, not a number ("1e3" included) or outside 1..32767 gives 10.
int threshold(const QString &text);

// The analysed days of first..last on which two consecutive signs (In1-Out1, Out1-In2 or
// In2-Out2) lie 0 to minutes apart, both ends included.
Db::SqlText duplicateQuery(const QDate &first, const QDate &last, int minutes);

// Every record of the employee on the day, in time order.
Db::SqlText dayRecordsQuery(int employee, const QDate &day);

// Deletes one record, the one a double click of the normalisation chose. Needs
// Right::NormaliseAttendance: without it nothing is deleted and error takes the permission text.
bool deleteRecord(int recordId, QString *error);

// The column among the row's four signs ("HH:mm", in order Sign1 to Sign4) that shows a deleted
// record's time: the first equal one, -1 when none is.
int markedSign(const QStringList &signs, const QString &hhmm);

} // namespace AttendanceAnalysis
