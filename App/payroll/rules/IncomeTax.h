#pragma once

#include "Money.h"

#include <QList>

namespace PayrollRules {

// One row of the income-tax table (IRT): a taxable amount above from and up to to pays the fixed
// amount plus percentage percent of what exceeds from.
struct TaxBracket {
    Money from;
    Money to;
    Decimal percentage;
    Money fixed;
};

// The income tax of a taxable amount: the first bracket, in the order given, with
// from < taxable <= to gives fixed + percentage % of (taxable - from), rounded half to even to the
// cent. No bracket holding the amount (nothing above zero, or above every upper bound) gives no tax.
Money incomeTax(Money taxable, const QList<TaxBracket> &brackets);

} // namespace PayrollRules
