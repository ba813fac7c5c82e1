/*
 * Keeps amounts as exact integers: Money counts cents, Decimal counts 10^-Places units (its
 * nanos), so sums never drift. Text enters through parseScaled and doubles through scaledDouble,
 * and both round half to even onto the integer scale. Multiplying and dividing go through
 * Money::scaled, which forms a 128-bit product and rounds it with divideHalfEven. split and
 * allocate hand out whole cents so that the parts add up exactly to the amount.
 */
#include "Money.h"
#include "HalfEven.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Wide enough for a 64-bit amount times a 64-bit factor.
using Wide = __int128;

// The range check before narrowing to qint64; scaledDouble also rejects below -kMax, so the qint64
// minimum is never produced there.
constexpr Wide kMax = std::numeric_limits<qint64>::max();

// Decimal text ("-12.345", "+7", ".5") as an integer count of 10^-places, rounded half to even.
std::optional<qint64> parseScaled(QStringView text, int places)
{
    text = text.trimmed();
    bool negative = false;
    // One sign only: "--5" or "+-5" fails below, since a sign is not a digit.
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    Wide value = 0;
    int digits = 0, wholeDigits = 0, fractionDigits = 0;
    int roundingDigit = -1;      // the first digit past the kept places
    bool beyondRounding = false; // a digit other than 0 after it
    bool point = false;
    for (const QChar c : text) {
        // Only the first point counts, so a second one is rejected as a non-digit; ".5" and "5."
        // are accepted, a lone "." is not (no digits).
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int d = c.unicode() - u'0';
        ++digits;
        if (!point) {
            // Caps the whole digits so the accumulator stays bounded before the range check below.
            if (++wholeDigits > 24)
                return std::nullopt;
            value = value * 10 + d;
        } else if (fractionDigits < places) {
            ++fractionDigits;
            value = value * 10 + d;
        } else if (roundingDigit < 0) {
            roundingDigit = d;
        } else if (d != 0) {
            beyondRounding = true;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // Pads to the scale: at 2 places, "1.5" has given 15 and becomes 150.
    for (; fractionDigits < places; ++fractionDigits)
        value *= 10;
    // At 2 places: "0.125" gives 12 with rounding digit 5 and 12 even, so 12; "0.135" gives 13,
    // odd, so 14; "0.1251" has a nonzero digit beyond, so 13.
    if (roundingDigit > 5 || (roundingDigit == 5 && (beyondRounding || value % 2 != 0)))
        value += 1;
    if (value > kMax)
        return std::nullopt;
    // The sign goes on after the magnitude is rounded, so rounding is symmetric and "-0" gives 0.
    return negative ? -qint64(value) : qint64(value);
}

// A double's exact binary value times scale, rounded half to even to an integer.
std::optional<qint64> scaledDouble(double d, qint64 scale)
{
    if (!std::isfinite(d))
        return std::nullopt;
    if (d == 0)
        return 0;
    int exponent = 0;
    const double fraction = std::frexp(d, &exponent);       // d = fraction × 2^exponent, 0.5 <= |fraction| < 1
    // A normalized mantissa has magnitude from 2^52 to below 2^53, so the product is at least
    // 2^52.
    const auto mantissa = qint64(std::ldexp(fraction, 53)); // exact: d = mantissa × 2^(exponent - 53)
    const int shift = exponent - 53;
    const Wide product = Wide(mantissa) * scale; // below 2^53 × 2^30
    Wide value = 0;
    if (shift >= 0) {
        // Any shift above 40 gives at least 2^93, beyond qint64 in any case; within it the product
        // stays below 2^123 and fits Wide.
        if (shift > 40)
            return std::nullopt;
        value = product * (Wide(1) << shift);
    } else if (shift >= -100) {
        // 0.125 is 0.5 × 2^-2: mantissa 2^52, shift -55, so 2^52 × 100 / 2^55 = 12.5, which rounds
        // to 12 cents.
        value = divideHalfEven(product, Wide(1) << -shift);
    } // else: below half of 10^-scale digits, which rounds to 0
    if (value > kMax || value < -kMax)
        return std::nullopt;
    return qint64(value);
}

QString twoDigits(int n)
{
    return QString(QChar(u'0' + n / 10)) + QChar(u'0' + n % 10);
}

// "12" "5" from 1205 cents, "-" in front when negative; the plain forms share it.
QString plainText(qint64 cents, bool trim)
{
    const bool negative = cents < 0;
    // The magnitude is taken in unsigned arithmetic, so the qint64 minimum does not overflow.
    const quint64 a = negative ? quint64(0) - quint64(cents) : quint64(cents);
    QString s = QString::number(a / 100);
    QString fraction = twoDigits(int(a % 100));
    // 1200 cents: "12.00" untrimmed, "12" trimmed; 1250 cents trimmed gives "12.5".
    if (trim) {
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
    }
    if (!fraction.isEmpty())
        s += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + s : s;
}

} // namespace

// ---- Decimal ----

std::optional<Decimal> Decimal::fromString(QStringView text)
{
    const auto v = parseScaled(text, Places);
    if (!v)
        return std::nullopt;
    return fromNanos(*v);
}

Decimal Decimal::fromDouble(double value)
{
    // Non-finite or out-of-range values become zero without a signal.
    return fromNanos(scaledDouble(value, Scale).value_or(0));
}

qint64 Decimal::roundedToWhole() const
{
    return qint64(divideHalfEven(m_nanos, Scale));
}

double Decimal::toDouble() const
{
    return double(m_nanos) / double(Scale);
}

QString Decimal::toString() const
{
    const bool negative = m_nanos < 0;
    const quint64 a = negative ? quint64(0) - quint64(m_nanos) : quint64(m_nanos);
    QString s = QString::number(a / quint64(Scale));
    // Zero-padded to Places digits, then trailing zeros cut; no point at all when the fraction is
    // zero.
    QString fraction = QString::number(a % quint64(Scale)).rightJustified(Places, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        s += QLatin1Char('.') + fraction;
    return negative ? QLatin1Char('-') + s : s;
}

// ---- Money ----

std::optional<Money> Money::fromDecimal(QStringView text)
{
    // "1.005" keeps 100 cents: the rounding digit is an exact half and 100 is even.
    const auto v = parseScaled(text, 2);
    if (!v)
        return std::nullopt;
    return fromCents(*v);
}

std::optional<Money> Money::parse(const QString &text, const QLocale &locale)
{
    QStringView t = QStringView(text).trimmed();
    bool negative = false;
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    // The locale's signs first, then plain '-' and '+', so a typed hyphen works where the locale
    // uses another minus sign.
    if (!minus.isEmpty() && t.startsWith(minus)) {
        negative = true;
        t = t.mid(minus.size());
    } else if (t.startsWith(u'-')) {
        negative = true;
        t = t.mid(1);
    } else if (!plus.isEmpty() && t.startsWith(plus)) {
        t = t.mid(plus.size());
    } else if (t.startsWith(u'+')) {
        t = t.mid(1);
    }

    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const bool groups = !(locale.numberOptions() & QLocale::RejectGroupSeparator) && !group.isEmpty();
    // Where the locale groups with a blank (often a no-break space), any blank the operator typed will do.
    const bool blankGroups = groups && group.size() == 1 && group.front().isSpace();

    QString plain;
    int wholeDigits = 0;
    int sinceGroup = -1; // digits after the last group separator; -1 before the first
    qsizetype i = 0;
    // The whole part runs up to the first occurrence of the locale's decimal point.
    while (i < t.size() && !t.mid(i).startsWith(point)) {
        const QChar c = t[i];
        if (c.isDigit()) {
            // digitValue maps digits of any script to ASCII, since fromDecimal accepts only 0 to
            // 9.
            plain += QChar(u'0' + c.digitValue());
            ++wholeDigits;
            if (sinceGroup >= 0)
                ++sinceGroup;
            ++i;
            continue;
        }
        qsizetype length = 0;
        if (groups && t.mid(i).startsWith(group))
            length = group.size();
        else if (blankGroups && c.isSpace())
            length = 1;
        if (length == 0)
            return std::nullopt;
        // A separator follows one to three digits, or exactly three after the previous one.
        if (sinceGroup < 0 ? (wholeDigits < 1 || wholeDigits > 3) : sinceGroup != 3)
            return std::nullopt;
        sinceGroup = 0;
        i += length;
    }
    // The last group must have exactly three digits: "1,234" passes, "1,23" fails; "1234,567"
    // already failed at the separator.
    if (sinceGroup >= 0 && sinceGroup != 3)
        return std::nullopt;
    if (i < t.size()) {
        // Fraction digits take no separators, and "12." with nothing after the point is rejected.
        i += point.size();
        plain += QLatin1Char('.');
        int fractionDigits = 0;
        for (; i < t.size(); ++i) {
            if (!t[i].isDigit())
                return std::nullopt;
            plain += QChar(u'0' + t[i].digitValue());
            ++fractionDigits;
        }
        if (fractionDigits == 0)
            return std::nullopt;
    }
    // Goes through fromDecimal, so a third fraction digit is rounded half to even to cents.
    const auto m = fromDecimal(plain);
    if (!m)
        return std::nullopt;
    return negative ? -*m : *m;
}

Money Money::fromReal(double value)
{
    return fromCents(scaledDouble(value, 100).value_or(0));
}

Money Money::fromDb(const QVariant &value, bool *ok)
{
    bool good = true;
    Money m;
    // Null or invalid gives zero money with ok left true.
    if (!value.isNull() && value.isValid()) {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            const auto c = scaledDouble(value.toDouble(), 100);
            good = c.has_value();
            m = fromCents(c.value_or(0));
            break;
        }
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            // Integer columns go through fromUnits, not fromCents.
            m = fromUnits(value.toLongLong());
            break;
        default:
            if (value.metaType() == QMetaType::fromType<Money>()) {
                m = value.value<Money>();
            } else {
                // Any other type is read as decimal text; text that does not parse gives zero with
                // ok false.
                const auto parsed = fromDecimal(value.toString());
                good = parsed.has_value();
                m = parsed.value_or(Money());
            }
        }
    }
    if (ok)
        *ok = good;
    return m;
}

QString Money::toDecimal() const
{
    return plainText(m_cents, false);
}

QString Money::toPlain() const
{
    return plainText(m_cents, true);
}

QString Money::toString(const QLocale &locale) const
{
    const bool negative = m_cents < 0;
    const quint64 a = negative ? quint64(0) - quint64(m_cents) : quint64(m_cents);
    const int fraction = int(a % 100);
    // Always two fraction digits, each written with locale.toString so the locale's digit
    // characters are used.
    QString s = locale.toString(qulonglong(a / 100)) + locale.decimalPoint() + locale.toString(fraction / 10) +
                locale.toString(fraction % 10);
    return negative ? locale.negativeSign() + s : s;
}

double Money::toReal() const
{
    return double(m_cents) / 100.0;
}

Money Money::scaled(Decimal numerator, Decimal denominator, int places) const
{
    // The result is rounded to units of 1, 10 or 100 cents; places above 2 act as 2, places below
    // 1 as 0.
    const qint64 unit = places >= 2 ? 1 : places == 1 ? 10 : 100;
    // cents × nanos can exceed 64 bits, hence Wide; the Decimal scale of numerator and denominator
    // cancels.
    Wide num = Wide(m_cents) * numerator.nanos();
    Wide den = Wide(denominator.nanos()) * unit;
    // A zero denominator gives zero money.
    if (den == 0)
        return Money();
    // divideHalfEven requires a positive denominator, so both signs are flipped.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // 1005 cents × 0.5 at places 1: 1005 × 0.5 / 10 = 50.25, rounded to 50, times 10 gives 500
    // cents.
    return fromCents(qint64(divideHalfEven(num, den)) * unit);
}

Money Money::times(Decimal factor) const
{
    return scaled(factor, 1);
}

Money Money::percent(Decimal percentage) const
{
    return scaled(percentage, 100);
}

Money Money::dividedBy(Decimal divisor) const
{
    // A zero divisor reaches the zero-denominator case in scaled and gives zero money.
    return scaled(1, divisor);
}

Money Money::rounded(int places) const
{
    // rounded(0): 250 cents gives 2.5, rounded to 2, so 200; 350 cents gives 3.5, rounded to 4, so
    // 400.
    return scaled(1, 1, places);
}

QList<Money> Money::split(int parts) const
{
    QList<Money> out;
    if (parts < 1)
        return out;
    // Division truncates toward zero, so the remainder has the amount's sign. -10 cents into 3:
    // each -3, left -1, giving -4, -3, -3.
    const qint64 each = m_cents / parts;
    const qint64 left = m_cents % parts; // same sign as the amount
    out.reserve(parts);
    for (int i = 0; i < parts; ++i)
        out << fromCents(each + (i < std::abs(left) ? (left < 0 ? -1 : 1) : 0));
    return out;
}

QList<Money> Money::allocate(const QList<qint64> &weights) const
{
    QList<Money> out(weights.size());
    Wide total = 0;
    // Negative weights count as zero; with no positive weight the list stays all zero and nothing
    // is handed out.
    for (qint64 w : weights)
        total += std::max<qint64>(w, 0);
    if (total == 0)
        return out;
    const bool negative = m_cents < 0;
    // Works on the magnitude so quotients and remainders are nonnegative; the sign is restored at
    // the end.
    const Wide amount = negative ? -Wide(m_cents) : Wide(m_cents);
    QList<Wide> remainders(weights.size());
    Wide given = 0;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        const Wide share = amount * std::max<qint64>(weights[i], 0);
        out[i] = fromCents(qint64(share / total));
        remainders[i] = share % total;
        given += share / total;
    }
    QList<qsizetype> order(weights.size());
    std::iota(order.begin(), order.end(), 0);
    // Largest remainder first, stable so ties favour the earlier weight: 100 cents over weights 1,
    // 1, 1 gives 33 each, and the leftover cent goes to the first, giving 34, 33, 33.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return remainders[a] > remainders[b]; });
    // The leftover cents equal the remainders' sum divided by total, so they are fewer than the
    // weights and k stays in range.
    for (qsizetype k = 0; given < amount; ++k, ++given)
        out[order[k]] += fromCents(1);
    if (negative)
        for (Money &m : out)
            m = -m;
    return out;
}
