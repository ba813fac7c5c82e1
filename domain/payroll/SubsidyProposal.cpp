/*
 * Measures service in 30-day months with half-even rounding of the remainder, then pays that many
 * twelfths of the base.
 */
#include "SubsidyProposal.h"

#include <cstdlib>

namespace PayrollRules {

int subsidyMonths(const QDate &start, const QDate &monthStart)
{
    const qint64 days = std::llabs(start.daysTo(monthStart));
    qint64 months = days / 30;
    const qint64 rest = days % 30;
    // A remainder of exactly 15 rounds up only to an even count: 105 days gives 3 rest 15, which
    // becomes 4.
    if (rest > 15 || (rest == 15 && months % 2 != 0))
        ++months;
    return int(months);
}

Money subsidyProposal(Money base, const QDate &start, const QDate &monthStart)
{
    return base.scaled(subsidyMonths(start, monthStart), 12, 0);
}

} // namespace PayrollRules
