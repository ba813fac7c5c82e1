/*
 * Spreads an amount owed over monthly instalments. instalmentMonths lays out the due months from a
 * start month, instalmentPortion divides the amount evenly, and instalmentPlan joins the two, with
 * one equal portion per month.
 */
#include "InstalmentPlan.h"

namespace PayrollRules {

QList<DueMonth> instalmentMonths(int startMonth, int year, int count)
{
    QList<DueMonth> out;
    int shift = 0;
    for (int k = 1; k <= count; ++k) {
        const int b = k + startMonth + shift - 1;
        int m = b <= 12 ? b : (b % 12 == 0 ? 12 : b % 12);
        if (m == 12) {
            m = 1;
            ++shift;
            ++year;
        }
        out << DueMonth{year, m};
    }
    return out;
}

Money instalmentPortion(Money due, Decimal periods)
{
    // Zero periods give a zero portion instead of a division by zero.
    return periods.isZero() ? Money() : due.dividedBy(periods);
}

QList<Instalment> instalmentPlan(Money due, Decimal periods, int startMonth, int year)
{
    QList<Instalment> out;
    // Periods may be fractional: the number of months is its whole rounding and fewer than one
    // gives an empty plan, while the portion still divides by the unrounded periods.
    const qint64 count = periods.roundedToWhole();
    if (count < 1)
        return out;
    const Money portion = instalmentPortion(due, periods);
    for (const DueMonth &d : instalmentMonths(startMonth, year, int(count)))
        out << Instalment{d.year, d.month, portion};
    return out;
}

} // namespace PayrollRules
