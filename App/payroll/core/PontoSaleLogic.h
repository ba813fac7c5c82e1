#pragma once

#include "BasReport.h"
#include "Money.h"
#include "Recordset.h"
#include "SqlText.h"
#include "TypedNumber.h"

#include <QList>
#include <QString>
#include <QStringList>

// The branch sales window's rules without widgets: the sales bonus amount, the one statement that records a branch's sale of a
// month, and its search.
namespace PontoSaleLogic {

// The bonus to share: value × percentage / 100, rounded half to even to the cent.
Money bonusAmount(Money value, Decimal percentage);

// The percentage box as a rate box reads it (TypedNumber::checkedNumber), after one trailing "%"
// (with blanks), which the window itself shows after the number ("5 %"); nothing for a text the
// box refuses.
std::optional<Decimal> typedPercentage(const QString &text);

// The rows of a lookup list that a list's tag names (Ponto, Month or Year): ID, Name, by number.
// No value for any other name: a table's name never comes from outside this list.
std::optional<Db::SqlText> lookupQuery(const QString &table);

// A branch's month: the sum of its salaries' net pay (Total), and its recorded sale (Value,
// Percentage; no row before the first save).
Db::SqlText totalSalaryQuery(int branch, int year, int month);
Db::SqlText saleQuery(int branch, int year, int month);

// The rows of VwBonusOfSale of one branch and month, in the order of their salaries: as the list
// reads them, and as the printout's select list, source and condition.
Db::SqlText bonusRows(int branch, int year, int month);
BasReport::ReportQuery bonusReport(int branch, int year, int month);

// Each salary's share of its branch's sales bonus of its month: bonusAmount(SaleValue, Percentage)
// shared in proportion to the net pay so that the shares of a branch and month add up to it
// exactly. Each share is the exact one cut to the cent; the cents left over go one each to the
// largest remainders, the lower employee number first on a tie (Money::allocate). A net pay below
// zero takes no share; a month whose net pays add up to nothing shares nothing. The view's own
// Bonus rounds each share alone, which misses the amount by some cents, so every reader of the
// shares (the window's list and its printout) puts these in its place. rows: rows of
// VwBonusOfSale with at least EmployeeID, PontoID, YearID, MonthID, NetUSD, SaleValue, Percentage
// and Bonus; the result holds them in the same order with Bonus replaced by a Money, which the
// list (Money::fromDb) and the report engine show exactly.
Db::Recordset withSharedBonus(const Db::Recordset &rows);

// Records the sale value and percentage of a branch's month: one statement on the unique key of
// branch, year and month, which adds the row the first time and changes it afterwards.
Db::SqlText saveSale(int branch, int year, int month, Money value, Decimal percentage);
// Runs saveSale's statement in one transaction. Needs Right::FinanceReports, the window's right:
// without it nothing is written and error takes the permission text.
bool storeSale(int branch, int year, int month, Money value, Decimal percentage, QString *error);

// The rows whose number (a numeric search text) or name (any other, in any letter case) contains
// the text; none for a blank text. rows: each row's number and name.
QList<int> findRows(const QList<QStringList> &rows, const QString &text);

// "<n> entry found for <text>".
QString foundText(int hits, const QString &text);

} // namespace PontoSaleLogic
