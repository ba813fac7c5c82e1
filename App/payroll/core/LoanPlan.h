#pragma once

#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// The loan editor's arithmetic without a window: how the instalment plan is rebuilt from the amount, the periods, the start month
// and the debt's date.
namespace LoanPlan {

// One row of the plan list as the editor shows it: month name, year and amount as text, the paid
// flag and, for rows read from the database, the instalment's record number (0 otherwise).
struct PlanRow {
    QString month;
    QString year;
    QString amount;
    bool paid = false;
    int recordId = 0;
    friend bool operator==(const PlanRow &, const PlanRow &) = default;
};

// The sum of the amounts of the paid rows.
Money paidSum(const QList<PlanRow> &rows);
// The sum of the amounts of all rows, paid ones included.
Money totalSum(const QList<PlanRow> &rows);

// The most instalments a plan is built with: a periods text above it builds no new rows.
inline constexpr int MaxInstalments = 1200;

// The plan rebuilt: the paid rows of current kept in their order, then round(periods) new unpaid
// rows (half to even) sharing amount − paid exactly, the odd cents on the first rows
// (PayrollRules::instalmentPlan), in the months PayrollRules::instalmentMonths gives from
// startMonth with the years counted from the debt date's year. The texts are read by
// TypedNumber. A periods text reading 0 leaves
// only the paid rows. monthName turns a month number into its name ("" for an unknown one).
QList<PlanRow> BuildInstalmentPlan(const QString &amountText, const QString &periodsText, int startMonth, const QDate &debtDate,
                                   const QList<PlanRow> &current, const std::function<QString(int)> &monthName);

} // namespace LoanPlan
