// Number patterns: amounts and factors shown exactly from their digits, and the same texts as the
// double form gives wherever a double still holds the amount.
#include "NumberFormat.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

Money kz(const char *text)
{
    return Money::fromDecimal(QString::fromLatin1(text)).value();
}

Decimal dec(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text)).value();
}

// The patterns of the shipped templates and of the lists.
const char *const kPatterns[] = {"#,###.00",
                                 "#,##0.00",
                                 "#,##0",
                                 "0",
                                 "0.0",
                                 "0.0%",
                                 "#,##0.00;(#,##0.00);-",
                                 "$ #,##0.00",
                                 "#,##0.## Kz",
                                 "000",
                                 "active;active;inactive",
                                 "Bonus;Bonus;"};

} // namespace

TEST(NumberFormat, AmountsShowFromTheirCents)
{
    const struct {
        const char *amount;
        const char *pattern;
        const char *text;
    } cases[] = {
        {"0", "#,###.00", ".00"},
        {"1234.5", "#,###.00", "1,234.50"},
        {"-1234.5", "#,###.00", "-1,234.50"},
        {"-0.5", "#,###.00", "-.50"},
        {"1234567890.12", "#,###.00", "1,234,567,890.12"},
        {"1234567.89", "#,##0.00", "1,234,567.89"},
        {"0.5", "#,##0", "1"}, // half away from zero on the printed digits
        {"-0.5", "#,##0", "-1"},
        {"2.45", "0.0", "2.5"},
        {"-0.04", "0.0", "0.0"}, // no "-0.0"
        {"0.04", "#,##0.00;(#,##0.00);-", "0.04"},
        {"-0.04", "#,##0.00;(#,##0.00);-", "(0.04)"},
        {"0", "#,##0.00;(#,##0.00);-", "-"},
        {"0.25", "0.0%", "25.0%"},
        {"12.3", "$ #,##0.00", "$ 12.30"},
        {"12.3", "#,##0.## Kz", "12.3 Kz"},
        {"7", "000", "007"},
        {"0.01", "active;active;inactive", "active"},
        {"0", "active;active;inactive", "inactive"},
        {"1250000", "#,##0.0000", "1,250,000.0000"},
        // Beyond what a double holds to the cent: the double of 90,071,992,547,409.93 is .94.
        {"90071992547409.93", "#,##0.00", "90,071,992,547,409.93"},
        {"92233720368547758.07", "#,##0.00", "92,233,720,368,547,758.07"},
        {"-92233720368547758.07", "#,##0", "-92,233,720,368,547,758"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " " + c.pattern);
        EXPECT_EQ(NumberFormat::format(kz(c.amount), QString::fromLatin1(c.pattern)), QString::fromUtf8(c.text));
        EXPECT_EQ(kz(c.amount).formatted(QString::fromLatin1(c.pattern)), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(NumberFormat::groupedAmount(kz("845000.5")), QStringLiteral("845,000.50"));
    EXPECT_EQ(NumberFormat::groupedAmount(Money()), QStringLiteral(".00"));
}

TEST(NumberFormat, FactorsShowFromTheirDigits)
{
    const struct {
        const char *value;
        const char *pattern;
        const char *text;
    } cases[] = {
        {"2.675", "0.00", "2.68"}, // the decimal itself, not the double just below it
        {"2.665", "0.00", "2.67"},
        {"-2.675", "0.00", "-2.68"},
        {"0.125", "0.0%", "12.5%"},
        {"0.0005", "0.0%", "0.1%"},
        {"-0.004", "#,##0.00", "0.00"},
        {"999.995", "#,##0.00", "1,000.00"},
        {"0.000000001", "0.000000000", "0.000000001"},
        {"0.000000001", "#,##0.00;(#,##0.00);nil", "nil"},
        {"9223372036.854775807", "#,##0.000", "9,223,372,036.855"},
        {"24.5", "0.##", "24.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.pattern);
        EXPECT_EQ(NumberFormat::format(dec(c.value), QString::fromLatin1(c.pattern)), QString::fromUtf8(c.text));
        EXPECT_EQ(dec(c.value).formatted(QString::fromLatin1(c.pattern)), QString::fromUtf8(c.text));
    }
}

TEST(NumberFormat, AnAmountShowsAsItsDoubleDidWhereTheDoubleHoldsIt)
{
    // What the printouts and lists showed from the double an SQLite REAL column gives, they show
    // from the amount: every cent of the first two hundred units either side, then amounts up to
    // a hundred million.
    QList<qint64> cents;
    for (qint64 c = -20'000; c <= 20'000; ++c)
        cents << c;
    QRandomGenerator random(49);
    for (int i = 0; i < 20'000; ++i)
        cents << qint64(random.bounded(Q_INT64_C(20'000'000'000))) - Q_INT64_C(10'000'000'000);
    for (const char *pattern : kPatterns) {
        const QString p = QString::fromLatin1(pattern);
        int mismatches = 0;
        for (qint64 c : cents) {
            const Money m = Money::fromCents(c);
            if (m.formatted(p) != NumberFormat::format(m.toReal(), p) && ++mismatches <= 3)
                ADD_FAILURE() << pattern << " " << qPrintable(m.toDecimal()) << ": " << qPrintable(m.formatted(p)) << " against "
                              << qPrintable(NumberFormat::format(m.toReal(), p));
        }
        EXPECT_EQ(mismatches, 0) << pattern;
    }
}
