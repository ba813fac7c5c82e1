#pragma once

// num / den rounded to the nearest integer, a half going to the even one (so 5 / 2 is 2, 7 / 2 is
// 4, -5 / 2 is -2); den > 0. The one rounding of amounts, factors, rates and hours: Int is any
// signed integer type that holds num (Money's products are 128 bits wide).
template <typename Int> constexpr Int divideHalfEven(Int num, Int den)
{
    // The floor of the quotient and a remainder from 0 to den - 1.
    Int q = num / den;
    Int r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    return q;
}
