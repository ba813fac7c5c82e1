#pragma once

#include "Money.h"

#include <QList>

// How a debt (a loan or a shortage) is paid back from the salary, month by month, as the loan
// editor lays out its plan.
namespace PayrollRules {

struct DueMonth {
    int year = 0;
    int month = 0; // 1 to 11: never December
    friend bool operator==(const DueMonth &, const DueMonth &) = default;
};

struct Instalment {
    int year = 0;
    int month = 0;
    Money amount;
    friend bool operator==(const Instalment &, const Instalment &) = default;
};

// The months in which count instalments fall due: from startMonth (1 to 12) on, with the years
// counted from year, the year of the debt's date (not the year in which the start month next comes
// round). No instalment falls due in December: that one falls in January of the next year and
// every later one a month on. Start month 11 of a debt of 2010, 4 instalments: November 2010,
// January, February and March 2011.
QList<DueMonth> instalmentMonths(int startMonth, int year, int count);

// The unpaid instalments of a debt: periods rounded half to even to a whole number n of
// instalments, in the months of instalmentMonths, sharing due exactly: each is due / n cut to the
// cent, and the cents left over go one each to the first instalments (Money::split), so that the
// plan always adds up to the debt (100 over 3: 33.34, 33.33, 33.33). due is the debt's amount less
// what its paid instalments hold; the paid ones stay as they are. Empty when periods rounds to no
// instalment.
QList<Instalment> instalmentPlan(Money due, Decimal periods, int startMonth, int year);

} // namespace PayrollRules
