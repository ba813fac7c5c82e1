#pragma once

#include "SqlText.h"

#include <QDate>
#include <QString>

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

// The employment trend's rows for a period (both days included): one row per distinct grouping
// value of the employees' start date, with FromDate and ToDate as "dd/MM/yyyy" text, InterVal
// (0: the date, 1: the month 1..12, 2: the year) and MyCount, the number of employees.
Db::SqlText employmentTrendQuery(int option, const QDate &from, const QDate &to);

// Rebuilds the temporary table TblTmp of this connection with the trend's rows; call it inside a
// transaction. False with the engine's text on failure (an option outside 0..2 included).
bool fillEmploymentTrend(int option, const QDate &from, const QDate &to, QString *error = nullptr);

} // namespace AdminLogic
