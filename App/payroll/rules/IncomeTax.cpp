#include "IncomeTax.h"

namespace PayrollRules {

Money incomeTax(Money taxable, const QList<TaxBracket> &brackets)
{
    // The lower bound is exclusive and the upper bound inclusive, so an amount on a boundary falls
    // in the lower bracket.
    for (const TaxBracket &b : brackets)
        if (taxable > b.from && taxable <= b.to)
            return b.fixed + (taxable - b.from).percent(b.percentage);
    return Money();
}

} // namespace PayrollRules
