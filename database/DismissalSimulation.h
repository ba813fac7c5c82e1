#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace Db::Procedures {

// What a dismissal on a date would cost for one employee with base salary B who started on S:
// - Years, Months, Days: whole years, then whole months, then days from S to the date (a month
//   is complete as Fn_DateDiff counts it);
// - Severance = B × (Y + f): Y whole years, A = S + Y years, f = days(A → date) / days(A → A + 1 year);
// - HolidayPay = ChristmasPay = B × W / days in the date's year, W the days from the later of S and
//   1 January of the date's year to the date, both ends counted;
// each amount rounded half to even to the cent; Total their sum.
struct DismissalAmounts {
    std::optional<int> years, months, days; // none without a start date
    Money severance, holidayPay, christmasPay, total;
};
// Nothing when S is after the date; zero amounts (and no span) when there is no start date.
std::optional<DismissalAmounts> dismissalAmounts(Money base, const QDate &start, const QDate &date);

// Refills Tmp_Dismission_Simulation, a temporary table of this thread's connection (two
// workstations never see each other's rows), with one row per listed employee for a dismissal on
// date: branch, Pass, name, category, StartDate, SimulationDate, the span, BaseSalary (the
// category's, 0 without one), the amounts and Total. Employees who started after the date get no
// row; numbers without an employee are left out. Runs inside the caller's transaction (or one of
// its own). False with the reason in error.
bool UP_Do_Dismission_Simulation(const QList<int> &employees, const QDate &date, QString *error = nullptr);

} // namespace Db::Procedures
