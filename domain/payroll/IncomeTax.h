#pragma once

#include "Money.h"

#include <QList>
#include <optional>

namespace PayrollRules {

// One row of the income-tax table (IRT): a taxable amount above from and up to to pays the fixed
// amount plus percentage percent of what exceeds from. No lower bound counts as 0, no upper bound
// leaves the bracket open; id (the row's key) breaks ties between equal lower bounds.
struct TaxBracket {
    std::optional<Money> from;
    std::optional<Money> to;
    Decimal percentage;
    Money fixed;
    int id = 0;
};

// The income tax of a taxable amount x, the one rule of the whole payroll: among the brackets with
// from < x <= to, else among those with from < x (above the last upper bound the highest bracket
// goes on), the one with the greatest lower bound (the lowest id on a tie, the first given when the
// ids are equal) gives fixed + (x - from) × percentage / 100, rounded half to even to the cent.
// No tax for x <= 0 or when no bracket lies below x. Computed exactly: nothing when the tax lies
// beyond the money range (TypedNumber::MaxAmount, either sign).
std::optional<Money> incomeTax(Money x, const QList<TaxBracket> &brackets);

} // namespace PayrollRules
