/*
 * Picks one bracket for x and taxes it exactly in 128-bit cents. A second pass, which ignores
 * upper bounds, runs only when no bracket both lies below x and reaches up to it.
 */
#include "IncomeTax.h"
#include "HalfEven.h"
#include "TypedNumber.h"

namespace PayrollRules {

std::optional<Money> incomeTax(Money x, const QList<TaxBracket> &brackets)
{
    if (x <= Money())
        return Money();
    const TaxBracket *best = nullptr;
    // A bracket beats no bracket at all. Otherwise the higher lower bound wins, and on equal
    // bounds the lower id wins. The comparison is strict, so on equal ids the bracket met first in
    // the list stays.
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
    using Wide = __int128;
    const Wide excess = Wide(x.cents()) - best->from.value_or(Money()).cents();
    // Dividing by 100 × Decimal::Scale turns the percentage's nanos into a fraction of the excess.
    // For example, x 1500.00 over from 1000.00 with fixed 50.00 at 10 percent gives an excess of
    // 50000 cents, a share of 5000 cents, and a tax of 10000 cents.
    const Wide tax = best->fixed.cents() + divideHalfEven(excess * best->percentage.nanos(), Wide(100) * Decimal::Scale);
    const Wide most = TypedNumber::MaxAmount.cents();
    if (tax > most || tax < -most)
        return std::nullopt;
    return Money::fromCents(qint64(tax));
}

} // namespace PayrollRules
