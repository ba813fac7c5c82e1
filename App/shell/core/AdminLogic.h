#pragma once

#include "BasReport.h"
#include "SqlText.h"

#include <QDate>
#include <QString>
#include <functional>

// The decisions of the main window's administrative commands that need no window.
namespace AdminLogic {

// The answer to "Please enter the new US-Rate:" read as the exchange rate: its leading number
// ("." as the decimal point; no number reads as 0) rounded to a whole number, halves to the even
// neighbour (TypedNumber). NoChange for 0 (an empty answer, letters, a cancelled box), OutOfRange
// for a rate that is not in 1..32767, Invalid for a text whose leading number is not the rate meant
// (TypedNumber::refused: "1,5", "95,50", "1e3", "12abc", "+", "١٢").
struct RateAnswer {
    enum Kind { NoChange, Valid, OutOfRange, Invalid } kind = NoChange;
    int value = 0;
};
RateAnswer readExchangeRate(const QString &answer);

// Config.USRate shown as the proposed answer: the nearest whole number.
QString currentRateText(const QVariant &usRate);

// The stored exchange rate (USRate of Config's first row).
Db::SqlText exchangeRateQuery();
// Stores the exchange rate. Nothing is written (the permission text in error) for an operator
// without Right::ExchangeRate.
bool setExchangeRate(int rate, QString *error);

// The attendance records of a period backed up (Db::Procedures::SP_BackUpRecords) or restored
// (SP_RestorRecords), each in one transaction. Both need Right::AttendanceData: without it nothing is
// written and error takes the permission text.
bool backUpRecords(const QDate &from, const QDate &to, QString *error);
bool restoreRecords(const QDate &from, const QDate &to, QString *error);

// Annuls the overtime of every employee of every branch, whatever branches the operator holds.
// Corlanth guards it with Right::Overtime: nothing is written (the permission text in error) for
// an operator without it.
bool annulExtraTime(QString *error);

// Stores the operator's message language (0 Portuguese, 1 English) for his next login.
Db::SqlText languageStatement(int languageId, int userId);

// The employment trend's rows for a period (both days included): one row per distinct grouping
// value of the employees' start date, with FromDate and ToDate as text in the date's display form, InterVal
// (0: the date, 1: the month 1..12, 2: the year) and MyCount, the number of employees.
Db::SqlText employmentTrendQuery(int option, const QDate &from, const QDate &to);

// Rebuilds the temporary table TblTmp of this connection with the trend's rows; call it inside a
// transaction. False with the engine's text on failure (an option outside 0..2 included).
bool fillEmploymentTrend(int option, const QDate &from, const QDate &to, QString *error = nullptr);

// The trend's printout: every row of TblTmp as fillEmploymentTrend left it, on the same
// connection and in the same transaction.
BasReport::ReportQuery employmentTrendReport();

// The trend of a period printed: fills TblTmp (fillEmploymentTrend) and runs print over it, in one
// transaction, so that another operator's run never sees these rows. False with the reason in
// error when the transaction cannot begin or the rows cannot be made: print does not run and
// nothing is kept. A commit that fails after print ran is written to the failure log (the rows
// were this connection's alone and are printed already).
bool printEmploymentTrend(int option, const QDate &from, const QDate &to, const std::function<void()> &print, QString *error);

} // namespace AdminLogic
