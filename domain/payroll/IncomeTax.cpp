#include "IncomeTax.h"

namespace PayrollRules {

Money incomeTax(Money x, const QList<TaxBracket> &brackets)
{
    if (x <= Money())
        return Money();
    const TaxBracket *best = nullptr;
    auto better = [](const TaxBracket &a, const TaxBracket *b) {
        if (!b)
            return true;
        const Money fa = a.from.value_or(Money()), fb = b->from.value_or(Money());
        return fa > fb || (fa == fb && a.id < b->id);
    };
    for (const TaxBracket &b : brackets)
        if (b.from.value_or(Money()) < x && (!b.to || x <= *b.to) && better(b, best))
            best = &b;
    if (!best)
        for (const TaxBracket &b : brackets)
            if (b.from.value_or(Money()) < x && better(b, best))
                best = &b;
    if (!best)
        return Money();
    return best->fixed + (x - best->from.value_or(Money())).percent(best->percentage);
}

} // namespace PayrollRules
