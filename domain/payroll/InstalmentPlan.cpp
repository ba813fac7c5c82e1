/*
 * Lays out month slots for the instalments, skipping December. It then pairs each slot with its
 * share of the due amount, taken in order.
 */
#include "InstalmentPlan.h"

namespace PayrollRules {

QList<DueMonth> instalmentMonths(int startMonth, int year, int count)
{
    QList<DueMonth> out;
    int shift = 0;
    for (int k = 1; k <= count; ++k) {
        const int b = k + startMonth + shift - 1;
        // b wraps into 1..12. When a slot lands on 12, it moves to January of the next year, and
        // shift moves every later slot one month on. For example, start 11 with k 2 gives b 12,
        // which becomes 1; k 3 then gives b 14, which is month 2.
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

QList<Instalment> instalmentPlan(Money due, Decimal periods, int startMonth, int year)
{
    QList<Instalment> out;
    const qint64 count = periods.roundedToWhole();
    // Returning before the split means Money::split never receives zero or a negative count.
    if (count < 1)
        return out;
    const QList<Money> shares = due.split(int(count));
    const QList<DueMonth> months = instalmentMonths(startMonth, year, int(count));
    for (int k = 0; k < months.size(); ++k)
        out << Instalment{months.at(k).year, months.at(k).month, shares.at(k)};
    return out;
}

} // namespace PayrollRules
