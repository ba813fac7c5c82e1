#pragma once

#include <QList>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <optional>

// An exact decimal number to nine places: the factors amounts are multiplied or divided by
// (percentages, rates, hours, numbers of periods). It never stands for an amount of money.
class Decimal {
public:
    static constexpr int Places = 9;
    static constexpr qint64 Scale = 1'000'000'000;

    constexpr Decimal() = default;
    // A whole number; implicit, so that amount.percent(3) reads as it should.
    constexpr Decimal(int whole) : m_nanos(qint64(whole) * Scale) {}
    // No silent detour through binary fractions: amount.percent(24.5) does not compile.
    Decimal(double) = delete;

    // digits × 10^-decimals, decimals from 0 to 9: fromParts(245, 1) is 24.5.
    static constexpr Decimal fromParts(qint64 digits, int decimals)
    {
        for (int i = decimals; i < Places; ++i)
            digits *= 10;
        Decimal d;
        d.m_nanos = digits;
        return d;
    }
    static constexpr Decimal fromNanos(qint64 nanos) { return fromParts(nanos, Places); }
    // Decimal text with "." as the separator ("24.5", "-0.125", "3"); places past the ninth are
    // rounded half to even. Nothing for any other text.
    static std::optional<Decimal> fromString(QStringView text);
    // The nine-place decimal nearest a double, for factors kept in REAL / DOUBLE PRECISION columns
    // (percentages, hours): those were stored from short decimals, which this gives back.
    static Decimal fromDouble(double value);

    constexpr qint64 nanos() const { return m_nanos; }
    bool isZero() const { return m_nanos == 0; }
    // The whole number nearest the value, a half going to the even number.
    qint64 roundedToWhole() const;
    // For REAL columns and for nothing else.
    double toDouble() const;
    // Shortest decimal text: "24.5", "3", "-0.125".
    QString toString() const;
    // The value by a number pattern, exactly ("0.00%", "#,##0.000"; NumberFormat.h).
    QString formatted(QStringView pattern) const;

    friend constexpr bool operator==(Decimal, Decimal) = default;
    friend constexpr auto operator<=>(Decimal, Decimal) = default;

private:
    qint64 m_nanos = 0;
};

// An amount of money, exact to the cent: a count of cents in a 64-bit integer (amounts up to
// about 9 × 10^16). Every operation that can produce fractions of a cent rounds half to even, once,
// from the exact result. Money never passes through a double except to and from an SQLite REAL
// column (see toReal and fromReal for why that is exact).
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents)
    {
        Money m;
        m.m_cents = cents;
        return m;
    }
    static constexpr Money fromUnits(qint64 units) { return fromCents(units * 100); }

    // Decimal text as databases and files write it: an optional sign, digits, optionally "." and
    // more digits, no grouping; rounded half to even to cents. Nothing for any other text.
    static std::optional<Money> fromDecimal(QStringView text);
    // Text as an operator types it in the locale: its decimal separator, its group separator
    // between groups of three digits (any blank where the locale groups with a blank), its minus
    // or "-"; blanks around are ignored; rounded half to even to cents. Nothing for any other text.
    static std::optional<Money> parse(const QString &text, const QLocale &locale = QLocale());
    // The value an SQLite REAL column holds: the double's exact binary value rounded half to even
    // to cents. toReal gave the double nearest the amount; it lies within 2^-53 of the amount
    // relative, under 0.0012 for amounts up to 10^13, far inside the half cent that separates
    // the amount from the next rounding boundary, so the amount comes back exactly. (Decimal
    // text converted by SQLite itself is within an ulp of that double, still well inside.)
    static Money fromReal(double value);
    // A value read from a money column of either engine: exact decimal text (PostgreSQL's
    // NUMERIC read with Db::Numbers::Exact), a double (SQLite's REAL; see fromReal), an integer
    // (whole units) or a Money. NULL gives zero. ok, when given, is false for anything that is no
    // amount (which also gives zero).
    static Money fromDb(const QVariant &value, bool *ok = nullptr);

    constexpr qint64 cents() const { return m_cents; }
    bool isZero() const { return m_cents == 0; }
    bool isNegative() const { return m_cents < 0; }
    Money abs() const { return fromCents(m_cents < 0 ? -m_cents : m_cents); }

    // "-1234.50": two decimals, "." as separator, no grouping; what PostgreSQL's NUMERIC takes.
    QString toDecimal() const;
    // "-1234.5", "1500", "333.33": the shortest plain text, as notes and instalment lists write amounts.
    QString toPlain() const;
    // "1.234.567,89" or "1,234,567.89": two decimals with the locale's separators, grouped unless
    // the locale's number options omit the group separator, negative with the locale's minus.
    QString toString(const QLocale &locale = QLocale()) const;
    // The amount by a number pattern, exactly: "#,###.00" gives "1,234.50" and ".00" for zero
    // (NumberFormat.h).
    QString formatted(QStringView pattern) const;
    // The double nearest the amount: the form an SQLite REAL column keeps (see fromReal).
    double toReal() const;
    // Lets an amount travel as a bound value, SqlText("... VALUES (?)", {amount}); Db::toDbValue
    // turns it into each engine's exact form.
    operator QVariant() const;

    Money operator-() const { return fromCents(-m_cents); }
    Money &operator+=(Money o)
    {
        m_cents += o.m_cents;
        return *this;
    }
    Money &operator-=(Money o)
    {
        m_cents -= o.m_cents;
        return *this;
    }
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend Money operator*(Money a, qint64 n) { return fromCents(a.m_cents * n); }
    friend Money operator*(qint64 n, Money a) { return fromCents(a.m_cents * n); }
    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr auto operator<=>(Money, Money) = default;

    // The amount times a factor, rounded half to even to cents.
    Money times(Decimal factor) const;
    // percentage percent of the amount (amount × percentage / 100), rounded half to even to cents.
    Money percent(Decimal percentage) const;
    // The amount divided by a divisor other than zero, rounded half to even to cents.
    Money dividedBy(Decimal divisor) const;
    // amount × numerator / denominator rounded half to even to the given number of decimal places
    // (2: cents, 0: whole units), from the exact quotient: one rounding, never two.
    Money scaled(Decimal numerator, Decimal denominator, int places = 2) const;
    // The amount rounded half to even to 0 or 1 decimal places (2 leaves it as it is).
    Money rounded(int places) const;

    // parts amounts that add up exactly to this one and differ by at most a cent, those a cent
    // further from zero first. Empty when parts < 1.
    QList<Money> split(int parts) const;
    // Amounts in proportion to non-negative weights that add up exactly to this one: each share
    // is cut to the cent, and the cents left over go one each to the largest remainders (the
    // earlier share on a tie). All zero when the weights add up to zero.
    QList<Money> allocate(const QList<qint64> &weights) const;

private:
    qint64 m_cents = 0;
};

Q_DECLARE_METATYPE(Decimal)
Q_DECLARE_METATYPE(Money)

inline Money::operator QVariant() const
{
    return QVariant::fromValue(*this);
}
