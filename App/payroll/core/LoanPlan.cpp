/*
 * Rebuilds a loan's instalment plan as rows of text. Paid rows are kept, and what remains owed is
 * spread over new unpaid rows.
 */
#include "LoanPlan.h"
#include "InstalmentPlan.h"
#include "TypedNumber.h"

namespace LoanPlan {

Money paidSum(const QList<PlanRow> &rows)
{
    Money sum;
    for (const PlanRow &r : rows)
        if (r.paid)
            sum += TypedNumber::amount(r.amount);
    return sum;
}

Money totalSum(const QList<PlanRow> &rows)
{
    Money sum;
    for (const PlanRow &r : rows)
        sum += TypedNumber::amount(r.amount);
    return sum;
}

QList<PlanRow> BuildInstalmentPlan(const QString &amountText, const QString &periodsText, int startMonth, const QDate &debtDate,
                                   const QList<PlanRow> &current, const std::function<QString(int)> &monthName)
{
    QList<PlanRow> out;
    for (const PlanRow &r : current)
        if (r.paid)
            out << r;
    const Decimal periods = TypedNumber::number(periodsText);
    // Both early returns still keep the paid rows.
    if (periods.isZero())
        return out;
    // A slip of the finger ("120000" periods) would otherwise freeze the editor building rows.
    if (periods > Decimal(MaxInstalments))
        return out;
    // Only what is still owed is spread. An amount of 1000 with 300 already paid leaves 700, which
    // over 3 periods gives 233.34, 233.33 and 233.33.
    const Money due = TypedNumber::amount(amountText) - paidSum(current);
    for (const PayrollRules::Instalment &i : PayrollRules::instalmentPlan(due, periods, startMonth, debtDate.year()))
        out << PlanRow{monthName ? monthName(i.month) : QString(), QString::number(i.year), i.amount.toPlain(), false, 0};
    return out;
}

} // namespace LoanPlan
