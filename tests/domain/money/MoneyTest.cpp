// Money and Decimal: exact amounts, half-to-even rounding, text in and out, splitting.
#include "Money.h"
#include "HalfEven.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>
#include <random>

// Amounts in failure messages as their decimal text.
void PrintTo(const Money &m, std::ostream *os)
{
    *os << m.toDecimal().toStdString();
}

namespace {

Money cents(qint64 c)
{
    return Money::fromCents(c);
}

// A text that fails to parse is recorded as a non-fatal failure and gives a default Money. The
// test goes on, and the comparison that uses the value fails as well.
Money money(const char *text)
{
    const auto m = Money::fromDecimal(QString::fromLatin1(text));
    EXPECT_TRUE(m.has_value()) << text;
    return m.value_or(Money());
}

// Same as money() for Decimal: a parse failure is reported and a default Decimal is returned.
Decimal decimal(const char *text)
{
    const auto d = Decimal::fromString(QString::fromLatin1(text));
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

} // namespace

TEST(MoneyTest, DecimalTextRoundsHalfToEvenToTheCent)
{
    const struct {
        const char *text;
        qint64 cents;
    } cases[] = {
        {"0.005", 0},
        {"0.015", 2},
        {"0.025", 2},
        {"0.0050001", 1},
        {"2.675", 268},
        {"2.665", 266},
        {"-2.675", -268},
        {"-0.005", 0},
        {"-0.015", -2},
        {"0.125", 12},
        {"0.135", 14},
        {"12", 1200},
        {"+7.1", 710},
        {".5", 50},
        {"  3.10  ", 310},
        {"-0.01", -1},
        {"1000000000.01", 100000000001},
        {"123456789012.34", 12345678901234},
        {"-250000.50", -25000050},
        {"99999999999.995", 10000000000000},
        {"9999999999999.99", 999999999999999},
        {"0.0049999999", 0},
    };
    // Ties go to the even cent: 0.015 is 1.5 cents and goes up to 2, 0.025 is 2.5 and stays at 2.
    // Any digit past the half breaks the tie, so 0.0050001 gives 1. 99999999999.995 is
    // 9999999999999.5 cents, whose even neighbour is 10000000000000.
    for (const auto &c : cases)
        EXPECT_EQ(money(c.text).cents(), c.cents) << c.text;

    // Rejected: empty or blank text, a bare sign or point, a second point, a comma, an exponent,
    // an inner blank, a doubled or trailing sign, hex, and digits outside ASCII.
    for (const char *bad : {"", " ", "-", ".", "1.2.3", "1,5", "abc", "1e5", "12 34", "--1", "1-", "0x10", "١٢"})
        EXPECT_FALSE(Money::fromDecimal(QString::fromUtf8(bad)).has_value()) << bad;
    // More digits than any amount holds.
    EXPECT_FALSE(Money::fromDecimal(QStringLiteral("999999999999999999999")).has_value());
}

TEST(MoneyTest, PlainTextsKeepEveryCent)
{
    const struct {
        qint64 cents;
        const char *decimal;
        const char *plain;
    } cases[] = {
        {0, "0.00", "0"},
        {5, "0.05", "0.05"},
        {-1, "-0.01", "-0.01"},
        {-50, "-0.50", "-0.5"},
        {150050, "1500.50", "1500.5"},
        {150000, "1500.00", "1500"},
        {33333, "333.33", "333.33"},
        {12345678901234, "123456789012.34", "123456789012.34"},
        {-25000050, "-250000.50", "-250000.5"},
    };
    // toDecimal always prints two places; toPlain drops trailing zeros and a bare point. The
    // two-place text must parse back to the same cents.
    for (const auto &c : cases) {
        EXPECT_EQ(cents(c.cents).toDecimal(), QString::fromLatin1(c.decimal));
        EXPECT_EQ(cents(c.cents).toPlain(), QString::fromLatin1(c.plain));
        EXPECT_EQ(money(c.decimal), cents(c.cents));
    }
}

TEST(MoneyTest, FormatsWithTheOperatorsLocale)
{
    // The Angolan Portuguese locale groups with a no-break space, hence nbsp below.
    const QLocale en(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany),
        ao(QLocale::Portuguese, QLocale::Angola);
    const QString nbsp(QChar(0x00A0));
    EXPECT_EQ(cents(123456789).toString(en), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(cents(123456789).toString(de), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(cents(123456789).toString(ao),
              QStringLiteral("1") + nbsp + QStringLiteral("234") + nbsp + QStringLiteral("567,89"));
    EXPECT_EQ(cents(123456789).toString(QLocale::c()), QStringLiteral("1234567.89")); // C omits grouping
    EXPECT_EQ(cents(-25000050).toString(de), QStringLiteral("-250.000,50"));
    EXPECT_EQ(cents(-5).toString(en), QStringLiteral("-0.05")); // the sign of an amount below one unit
    EXPECT_EQ(cents(7).toString(ao), QStringLiteral("0,07"));
    // A copy of the English locale with OmitGroupSeparator set shows that the locale's number
    // options are honoured, not only its language.
    QLocale ungrouped = en;
    ungrouped.setNumberOptions(QLocale::OmitGroupSeparator);
    EXPECT_EQ(cents(123456789).toString(ungrouped), QStringLiteral("1234567.89"));
}

TEST(MoneyTest, ParsesWhatTheOperatorTypes)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany),
        ao(QLocale::Portuguese, QLocale::Angola), sv(QLocale::Swedish, QLocale::Sweden);
    const struct {
        const QLocale *locale;
        QString text;
        std::optional<qint64> cents;
    } cases[] = {
        {&en, QStringLiteral("1,234,567.89"), 123456789},
        {&en, QStringLiteral("1234567.89"), 123456789},
        {&en, QStringLiteral("1,234.565"), 123456}, // half to even
        {&en, QStringLiteral("-1,234.575"), -123458},
        {&en, QStringLiteral(" 250000.5 "), 25000050},
        {&en, QStringLiteral("+3"), 300},
        {&en, QStringLiteral("12,34.5"), std::nullopt},  // a group of two
        {&en, QStringLiteral("1234,567"), std::nullopt}, // four digits before the first separator
        {&en, QStringLiteral(",234"), std::nullopt},
        {&en, QStringLiteral("1,234,"), std::nullopt},
        {&en, QStringLiteral("1.234,50"), std::nullopt}, // the German form in English
        {&en, QStringLiteral("12."), std::nullopt},
        {&en, QStringLiteral("(12.00)"), std::nullopt},
        {&en, QStringLiteral(""), std::nullopt},
        {&de, QStringLiteral("1.234.567,89"), 123456789},
        {&de, QStringLiteral("-250.000,50"), -25000050},
        {&de, QStringLiteral("0,005"), 0},
        {&de, QStringLiteral("2,675"), 268},
        {&de, QStringLiteral("1,234.5"), std::nullopt},
        {&de, QStringLiteral("1.23.567"), std::nullopt},
        {&ao, QStringLiteral("1") + QChar(0x00A0) + QStringLiteral("234,50"), 123450},
        {&ao, QStringLiteral("1 234 567,01"), 123456701}, // a plain blank where the locale groups with a no-break one
        {&ao, QStringLiteral("-0,01"), -1},
        {&ao, QStringLiteral("1.234,50"), std::nullopt},
        {&sv, QChar(0x2212) + QStringLiteral("12,50"), -1250}, // the locale's own minus
        {&sv, QStringLiteral("-12,50"), -1250},
    };
    // The cases test the rules the parser applies. The first group has one to three digits and
    // every later group exactly three. Only the locale's own separators are accepted, blanks
    // around the text are ignored, and the locale's minus is taken. Ties go half-even: -1,234.575
    // is -123457.5 cents and rounds to the even -123458.
    for (const auto &c : cases) {
        const auto m = Money::parse(c.text, *c.locale);
        // ASSERT on presence, so *c.cents is read only when both sides hold a value.
        ASSERT_EQ(m.has_value(), c.cents.has_value()) << qPrintable(c.text) << " in " << qPrintable(c.locale->name());
        if (m) {
            EXPECT_EQ(m->cents(), *c.cents) << qPrintable(c.text) << " in " << qPrintable(c.locale->name());
        }
    }
}

// Each amount, up to the largest of fifteen digits, is shown in each locale and must parse back
// unchanged. The set of locales covers no grouping, comma, point and no-break-space grouping.
TEST(MoneyTest, WhatIsShownParsesBackToTheSameAmount)
{
    const QLocale locales[] = {QLocale::c(),
                               QLocale(QLocale::English, QLocale::UnitedStates),
                               QLocale(QLocale::Portuguese, QLocale::Angola),
                               QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::French, QLocale::France),
                               QLocale(QLocale::Swedish, QLocale::Sweden)};
    const qint64 amounts[] = {0, 1, -1, 99, 100, -100, 123456, 100000000001, -25000050, 999999999999999, 12345678901234};
    for (const QLocale &l : locales)
        for (qint64 a : amounts) {
            const QString shown = cents(a).toString(l);
            EXPECT_EQ(Money::parse(shown, l), cents(a)) << qPrintable(shown) << " in " << qPrintable(l.name());
        }
}

TEST(MoneyTest, ArithmeticIsExact)
{
    EXPECT_EQ(money("0.10") + money("0.20"), money("0.30"));
    EXPECT_EQ(money("1000000000.01") - money("0.02"), money("999999999.99"));
    EXPECT_EQ(money("2500") * 3, money("7500"));
    EXPECT_EQ(4 * money("-0.25"), money("-1"));
    EXPECT_EQ(-money("5"), money("-5"));
    EXPECT_EQ(money("-5").abs(), money("5"));
    EXPECT_LT(money("-0.01"), Money());
    EXPECT_GT(money("0.01"), Money());
    // A default Money starts at zero; a thousand additions of ten cents must land on exactly 100.
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum += money("0.10");
    EXPECT_EQ(sum, money("100")); // where 1000 doubles of 0.1 would not give 100
}

TEST(MoneyTest, FactorsRoundOnceHalfToEven)
{
    const struct {
        const char *amount;
        const char *numerator;
        const char *denominator;
        int places;
        const char *expected;
    } cases[] = {
        // percentages (amount × p / 100)
        {"100000.50", "13", "100", 2, "13000.06"}, // 13000.065
        {"1.50", "13", "100", 2, "0.20"},          // 0.195
        {"12345.50", "13", "100", 2, "1604.92"},   // 1604.915, where doubles give 1604.91
        {"1.00", "24.5", "100", 2, "0.24"},        // 0.245
        {"-1.00", "24.5", "100", 2, "-0.24"},
        {"365000", "3", "100", 2, "10950"},
        // divisions
        {"100000", "1", "3", 2, "33333.33"},
        {"0.05", "1", "2", 2, "0.02"},
        {"0.15", "1", "2", 2, "0.08"},
        {"-0.15", "1", "2", 2, "-0.08"},
        {"1", "1", "-3", 2, "-0.33"},
        // base × hours / 176, once
        {"950000", "12.35", "176", 2, "66661.93"},
        // base × months / 12 to whole units, from the exact quotient
        {"360000", "7", "12", 0, "210000"},
        {"130000", "1", "12", 0, "10833"},
        {"30", "1", "12", 0, "2"},    // 2.5
        {"42", "1", "12", 0, "4"},    // 3.5
        {"29.99", "1", "12", 0, "2"}, // 2.4991..., which rounded to cents first would be 2.50 and then 2
        {"30.01", "1", "12", 0, "3"}, // 2.5008...: not a half
        {"1.25", "1", "1", 1, "1.2"},
        {"1.35", "1", "1", 1, "1.4"},
    };
    // scaled multiplies by numerator over denominator and rounds once, half-even, to the given
    // places. 12345.50 × 13 / 100 is 160491.5 cents, a tie, so it goes to the even 160492.
    for (const auto &c : cases)
        EXPECT_EQ(money(c.amount).scaled(decimal(c.numerator), decimal(c.denominator), c.places), money(c.expected))
            << c.amount << " * " << c.numerator << " / " << c.denominator;

    // percent(p) gives the same result as scaled(p, 100, 2).
    EXPECT_EQ(money("12345.50").percent(13), money("1604.92"));
    EXPECT_EQ(money("1.00").percent(Decimal::fromParts(245, 1)), money("0.24"));
    // 100.01 × 0.5 is 5000.5 cents, a tie, which goes to the even 5000.
    EXPECT_EQ(money("100.01").times(decimal("0.5")), money("50.00")); // 50.005
    EXPECT_EQ(money("100.03").times(decimal("0.5")), money("50.02")); // 50.015
    EXPECT_EQ(money("100000").dividedBy(3), money("33333.33"));
    EXPECT_EQ(money("2.50").rounded(0), money("2"));
    EXPECT_EQ(money("3.50").rounded(0), money("4"));
    EXPECT_EQ(money("-2.50").rounded(0), money("-2"));
    EXPECT_EQ(money("2.51").rounded(0), money("3"));
    // Dividing by zero yields a default Money rather than a failure.
    EXPECT_EQ(money("5").dividedBy(0), Money());
}

// The one division behind every rounding above, the salary run's rates and hours and the
// attendance analysis's hours: the floor and the remainder, ties to the even quotient on either
// side of zero.
TEST(MoneyTest, DivisionRoundsHalfToEvenOnEitherSideOfZero)
{
    const struct {
        qint64 num, den, expected;
    } cases[] = {
        {5, 2, 2},
        {7, 2, 4},
        {1, 2, 0},
        {-1, 2, 0},
        {-5, 2, -2},
        {-7, 2, -4},
        {-3, 2, -2},
        {10, 3, 3},
        {11, 3, 4},
        {-10, 3, -3},
        {-11, 3, -4},
        {0, 7, 0},
        {59, 1, 59},
        {-84300, 60, -1405}, // -843 minutes in hundredths of an hour
        {-84330, 60, -1406},
        {2'500'000'000, 1'000'000'000, 2},
        {3'500'000'000, 1'000'000'000, 4},
    };
    // Traced: -84330 / 60 is -1405.5, a tie, so it goes to the even -1406. 2'500'000'000 /
    // 1'000'000'000 is 2.5 and stays at 2.
    for (const auto &c : cases)
        EXPECT_EQ(divideHalfEven(c.num, c.den), c.expected) << c.num << " / " << c.den;

    // Money's products are 128 bits wide: a tie past the 64-bit range still goes to the even side.
    using Wide = __int128;
    // Every value here is past the 64-bit range. max × 10 + 5 over 10 is max + 0.5; since max is
    // odd, the even side is max + 1. max - 1 is even, so its tie stays put.
    const Wide max = std::numeric_limits<qint64>::max(); // odd
    EXPECT_TRUE(divideHalfEven(max * 10 + 5, Wide(10)) == max + 1);
    EXPECT_TRUE(divideHalfEven(-(max * 10 + 5), Wide(10)) == -(max + 1));
    EXPECT_TRUE(divideHalfEven((max - 1) * 10 + 5, Wide(10)) == max - 1);
}

TEST(MoneyTest, SplitsAndAllocationsAddUpToTheCent)
{
    const auto total = [](const QList<Money> &parts) {
        Money s;
        for (Money m : parts)
            s += m;
        return s;
    };
    // 10000 cents / 3 is 3333 with one cent left, and that cent goes to the first part. For -0.05
    // the part of larger magnitude comes first.
    EXPECT_EQ(money("100").split(3), (QList<Money>{money("33.34"), money("33.33"), money("33.33")}));
    EXPECT_EQ(money("-0.05").split(2), (QList<Money>{money("-0.03"), money("-0.02")}));
    EXPECT_EQ(money("0.01").split(3), (QList<Money>{money("0.01"), Money(), Money()}));
    EXPECT_TRUE(money("5").split(0).isEmpty());
    // For every divisor from 1 to 13, the parts must add back to the amount and differ from one
    // another by at most one cent.
    for (const char *a : {"100000", "333333.33", "0.07", "-250000.50", "123456789012.34"})
        for (int n = 1; n <= 13; ++n) {
            const QList<Money> parts = money(a).split(n);
            EXPECT_EQ(total(parts), money(a)) << a << " / " << n;
            const auto [lo, hi] = std::minmax_element(parts.begin(), parts.end());
            EXPECT_LE((*hi - *lo).cents(), 1) << a << " / " << n;
        }

    EXPECT_EQ(money("100").allocate({1, 1, 1}), (QList<Money>{money("33.34"), money("33.33"), money("33.33")}));
    // 0.05 in tenths 3/3/3/1: 1.5 cents each for the first three, 0.5 for the last; the two cents
    // left go to the first two of the equal remainders.
    EXPECT_EQ(money("0.05").allocate({3, 3, 3, 1}), (QList<Money>{money("0.02"), money("0.02"), money("0.01"), Money()}));
    // A zero weight gets nothing, and the others share by weight: 10 × 1/4 is 2.50 and 10 × 3/4 is
    // 7.50.
    EXPECT_EQ(money("10").allocate({1, 0, 3}), (QList<Money>{money("2.50"), Money(), money("7.50")}));
    EXPECT_EQ(money("-10").allocate({1, 2}), (QList<Money>{money("-3.33"), money("-6.67")}));
    // When every weight is zero, every part is zero rather than a division by the zero total.
    EXPECT_EQ(money("10").allocate({0, 0}), (QList<Money>{Money(), Money()}));
    EXPECT_EQ(total(money("987654.31").allocate({17, 4, 99, 1, 250})), money("987654.31"));
}

TEST(MoneyTest, AnSqliteRealGivesBackTheAmountStoredInIt)
{
    // The double nearest the amount, read back by rounding its exact value, for amounts across
    // the range up to 10^13 and those with a half cent in their neighbourhood.
    std::mt19937_64 rng(42);
    for (int i = 0; i < 200000; ++i) {
        // The range cycles through 10^5, 10^11 and 10^15 cents, so both small and thirteen-digit
        // amounts are drawn, uniformly from -limit to limit. ASSERT stops at the first failing
        // draw out of the 200000.
        const qint64 limit = i % 3 == 0 ? 100000 : i % 3 == 1 ? 100000000000 : 1000000000000000;
        const qint64 c = qint64(rng() % quint64(2 * limit + 1)) - limit;
        ASSERT_EQ(Money::fromReal(cents(c).toReal()), cents(c)) << c;
    }
    for (const char *a : {"0.01", "2.68", "2.67", "1.005", "0.29", "1000000000.01", "123456789012.34", "9999999999999.99",
                          "-9999999999999.99", "-0.01", "-250000.50"})
        EXPECT_EQ(Money::fromReal(money(a).toReal()), money(a)) << a;

    // A double that did not come from an amount is rounded from its exact binary value: 2.675 is
    // stored as 2.67499999..., 1.005 as 1.00499999..., 0.1 + 0.2 as 0.30000000000000004...
    EXPECT_EQ(Money::fromReal(2.675), money("2.67"));
    EXPECT_EQ(Money::fromReal(1.005), money("1.00"));
    EXPECT_EQ(Money::fromReal(0.1 + 0.2), money("0.30"));
    // 0.125 is exact in binary: 12.5 cents, a true tie, goes to the even 12. Likewise -37.5 cents
    // below goes to -38.
    EXPECT_EQ(Money::fromReal(0.125), money("0.12")); // exactly a half: to the even cent
    EXPECT_EQ(Money::fromReal(-0.375), money("-0.38"));
    // A value far below half a cent reads as zero.
    EXPECT_EQ(Money::fromReal(1e-300), Money());
}

TEST(MoneyTest, ReadsWhatEitherEngineGives)
{
    bool ok = false;
    EXPECT_EQ(Money::fromDb(QVariant(QStringLiteral("123456789012.34")), &ok), money("123456789012.34"));
    EXPECT_TRUE(ok);
    // 12.3450000000 is 1234.5 cents, a tie, which goes to the even 1234.
    EXPECT_EQ(Money::fromDb(QVariant(QStringLiteral("12.3450000000")), &ok), money("12.34")); // an AVG's scale
    EXPECT_EQ(Money::fromDb(QVariant(2.68), &ok), money("2.68"));
    EXPECT_EQ(Money::fromDb(QVariant(950000), &ok), money("950000"));
    EXPECT_EQ(Money::fromDb(QVariant(qlonglong(-3)), &ok), money("-3"));
    EXPECT_EQ(Money::fromDb(QVariant::fromValue(money("7.07")), &ok), money("7.07"));
    EXPECT_TRUE(ok);
    // An invalid or typed-NULL variant reads as zero with ok set true. Unreadable text or an
    // infinite double also reads as zero, but with ok false.
    EXPECT_EQ(Money::fromDb(QVariant(), &ok), Money());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Money::fromDb(QVariant(QMetaType(QMetaType::Double)), &ok), Money()); // NULL of a REAL column
    EXPECT_TRUE(ok);
    EXPECT_EQ(Money::fromDb(QVariant(QStringLiteral("abc")), &ok), Money());
    EXPECT_FALSE(ok);
    EXPECT_EQ(Money::fromDb(QVariant(std::numeric_limits<double>::infinity()), &ok), Money());
    EXPECT_FALSE(ok);
}

TEST(MoneyTest, DecimalsKeepNinePlaces)
{
    const struct {
        const char *text;
        qint64 nanos;
        const char *shown;
    } cases[] = {
        {"24.5", 24500000000, "24.5"},      {"3", 3000000000, "3"},
        {"-0.125", -125000000, "-0.125"},   {"0.0000000015", 2, "0.000000002"},
        {"0.0000000025", 2, "0.000000002"}, {"12.35", 12350000000, "12.35"},
    };
    for (const auto &c : cases) {
        // Decimals hold whole billionths, rounded half-even. 0.0000000015 is 1.5 billionths and
        // goes up to 2; 0.0000000025 is 2.5 and stays at 2.
        EXPECT_EQ(decimal(c.text).nanos(), c.nanos) << c.text;
        EXPECT_EQ(decimal(c.text).toString(), QString::fromLatin1(c.shown)) << c.text;
    }
    EXPECT_FALSE(Decimal::fromString(QStringLiteral("2,5")).has_value());
    // fromParts(245, 1) is 245 scaled down by one decimal place.
    EXPECT_EQ(Decimal::fromParts(245, 1), decimal("24.5"));
    EXPECT_EQ(Decimal(7), decimal("7"));
    // Factors kept in REAL columns come back as the short decimals they were stored from.
    for (const char *t : {"24.5", "0.1", "12.35", "-7.77", "2.675", "176"})
        EXPECT_EQ(Decimal::fromDouble(decimal(t).toDouble()), decimal(t)) << t;
    // roundedToWhole is half-even: ties go to the even whole, while 2.5000001 is past the half and
    // goes to 3.
    EXPECT_EQ(decimal("2.5").roundedToWhole(), 2);
    EXPECT_EQ(decimal("3.5").roundedToWhole(), 4);
    EXPECT_EQ(decimal("-2.5").roundedToWhole(), -2);
    EXPECT_EQ(decimal("2.5000001").roundedToWhole(), 3);
}
