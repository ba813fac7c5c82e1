#include "Format.h"
#include "Money.h"
#include "ZoneGuard.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using Reports::formatNumber;
using Reports::formatValue;

TEST(ReportFormat, NumberPatterns)
{
    const struct {
        double value;
        const char *pattern;
        const char *text;
    } cases[] = {
        {0, "#,###.00", ".00"},
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {2.675, "0.00", "2.68"},      // half away from zero on the printed cents
        {-0.004, "#,##0.00", "0.00"}, // no "-0.00"
        {999.995, "#,##0.00", "1,000.00"},
        {1000000, "#,##0", "1,000,000"},
        {0.125, "0.0%", "12.5%"},
        {-5, "0;(0)", "(5)"},
        {0, "#,##0.00;-#,##0.00;-", "-"},
        {12.3, "$ #,##0.00", "$ 12.30"},
        {12.3, "#,##0.## Kz", "12.3 Kz"},
        {7, "000", "007"},
        // A section without digits prints as it stands; it tells zero from other values to the cent.
        {1, "active;active;inactive", "active"},
        {0, "active;active;inactive", "inactive"},
        {0.3, "Bonus;Bonus;", "Bonus"},
        {0.004, "Bonus;Bonus;", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromLatin1(c.pattern)), QString::fromUtf8(c.text))
            << c.value << " " << c.pattern;
}

TEST(ReportFormat, ValuesOfEitherEngine)
{
    // A date arrives as QDate from PostgreSQL and as ISO text from SQLite: both print alike.
    EXPECT_EQ(formatValue(QDate(2024, 3, 5), QString()), QStringLiteral("05/03/2024"));
    EXPECT_EQ(formatValue(QStringLiteral("2024-03-05"), QString()), QStringLiteral("05/03/2024"));
    // Letters of a date pattern in sections are a number's texts: the sections make it a number pattern.
    EXPECT_EQ(formatValue(-1, QStringLiteral("Activados;Activados;Desactivados")), QStringLiteral("Activados"));
    EXPECT_EQ(formatValue(QStringLiteral("2024-03-05"), QStringLiteral("MMMM yyyy")), QStringLiteral("March 2024"));
    EXPECT_EQ(formatValue(QStringLiteral("2024-03-05 14:30:00"), QStringLiteral("dd/MM/yyyy HH:mm")),
              QStringLiteral("05/03/2024 14:30"));
    EXPECT_EQ(formatValue(QDateTime(QDate(2024, 3, 5), QTime(8, 5)), QString()), QStringLiteral("05/03/2024 08:05"));
    // Money as a number or as numeric text.
    EXPECT_EQ(formatValue(1500.5, QStringLiteral("#,##0.00")), QStringLiteral("1,500.50"));
    EXPECT_EQ(formatValue(QStringLiteral("1500.5"), QStringLiteral("#,##0.00")), QStringLiteral("1,500.50"));
    EXPECT_EQ(formatValue(3.0, QString()), QStringLiteral("3"));
    // Null prints nothing; text that is no number keeps its text.
    EXPECT_EQ(formatValue(QVariant(), QStringLiteral("#,##0.00")), QString());
    EXPECT_EQ(formatValue(QVariant(QMetaType(QMetaType::Double)), QStringLiteral("#,##0.00")), QString());
    EXPECT_EQ(formatValue(QStringLiteral("n/a"), QStringLiteral("#,##0.00")), QStringLiteral("n/a"));
    EXPECT_EQ(formatValue(QStringLiteral("Maria"), QString()), QStringLiteral("Maria"));
}

TEST(ReportFormat, AmountsAndFactorsPrintFromTheirDigits)
{
    const auto amount = [](const char *text) { return QVariant(Money::fromDecimal(QString::fromLatin1(text)).value()); };
    const auto factor = [](const char *text) {
        return QVariant::fromValue(Decimal::fromString(QString::fromLatin1(text)).value());
    };
    EXPECT_EQ(formatValue(amount("1234.5"), QStringLiteral("#,##0.00")), QStringLiteral("1,234.50"));
    EXPECT_EQ(formatValue(amount("0"), QStringLiteral("#,###.00")), QStringLiteral(".00"));
    EXPECT_EQ(formatValue(amount("-0.5"), QStringLiteral("#,##0;(#,##0)")), QStringLiteral("(1)"));
    // Past what a double keeps to the cent.
    EXPECT_EQ(formatValue(amount("90071992547409.93"), QStringLiteral("#,##0.00")), QStringLiteral("90,071,992,547,409.93"));
    EXPECT_EQ(formatValue(factor("2.675"), QStringLiteral("0.00")), QStringLiteral("2.68"));
    EXPECT_EQ(formatValue(factor("0.125"), QStringLiteral("0.0%")), QStringLiteral("12.5%"));
    // Without a pattern (or under a date pattern, which no amount has) as a double of the value prints.
    EXPECT_EQ(formatValue(amount("1234.50"), QString()), formatValue(1234.5, QString()));
    EXPECT_EQ(formatValue(amount("1500"), QString()), QStringLiteral("1500"));
    EXPECT_EQ(formatValue(amount("-0.05"), QStringLiteral("dd/MM/yyyy")), QStringLiteral("-0.05"));
    EXPECT_EQ(formatValue(factor("24.5"), QString()), QStringLiteral("24.5"));
    // They are numbers to the engine (order, totals, a hidden zero).
    bool ok = false;
    EXPECT_EQ(Reports::toNumber(amount("1234.5"), &ok), 1234.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Reports::toNumber(factor("-0.25"), &ok), -0.25);
    EXPECT_TRUE(ok);
}

TEST(ReportFormat, TextIsANumberOnlyWhenItReadsWholeAsOne)
{
    const struct {
        const char *text;
        bool number;
        double value;
    } cases[] = {
        {"1500.5", true, 1500.5}, {" 1500.5 ", true, 1500.5}, {"-3", true, -3},       {"+3", true, 3},
        {".5", true, 0.5},        {"1e3", true, 1000},        {"", false, 0},         {"   ", false, 0},
        {"Maria", false, 0},      {"Nuno", false, 0},         {"inch", false, 0},     {"2024-03-05", false, 0},
        {"12 Kz", false, 0},      {"Kz 12", false, 0},        {"\xd9\xa3", false, 0}, // an Arabic-Indic three
    };
    for (const auto &c : cases) {
        bool ok = !c.number;
        const double v = Reports::toNumber(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.number) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(ReportFormat, ManyPatternsEachKeepTheirOwnSections)
{
    // Patterns are read once and kept; past a few hundred the kept ones are let go, and every
    // pattern still prints by its own sections.
    const auto tag = [](int i) { // letters only: a digit in a prefix would be a digit place
        return QString(QChar(u'a' + i / 26 % 26)) + QChar(u'a' + i % 26);
    };
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 600; ++i)
            ASSERT_EQ(formatNumber(-1234.5, QStringLiteral("A%1 #,##0.00;(B%1 #,##0.0)").arg(tag(i))),
                      QStringLiteral("(B%1 1,234.5)").arg(tag(i)));
    EXPECT_EQ(formatValue(QStringLiteral("2024-03-05"), QStringLiteral(" dd/MM/yyyy ")), QStringLiteral("05/03/2024"));
    EXPECT_EQ(formatValue(1234.5, QStringLiteral(" #,##0.00 ")), QStringLiteral("1,234.50"));
}

TEST(ReportFormat, SpreadsheetFormsOfNumberAndDatePatterns)
{
    const struct {
        const char *pattern, *excel;
    } numbers[] = {
        {"#,##0.00", "#,##0.00"},
        {"#,###.00", "#,###.00"},
        {"0.0%", "0.0%"},
        {"#,##0.00;(#,##0.00);-", "#,##0.00;(#,##0.00);-"},
        {"$ #,##0.00", "$ #,##0.00"},
        {"#,##0.00 Kz", "#,##0.00 \"Kz\""}, // letters are text to a spreadsheet
        {"Total: 0", "\"Total\": 0"},
    };
    for (const auto &c : numbers)
        EXPECT_EQ(Reports::excelNumberFormat(QString::fromUtf8(c.pattern)), QString::fromUtf8(c.excel)) << c.pattern;
    const struct {
        const char *pattern, *excel;
    } dates[] = {
        {"dd/MM/yyyy", "dd/mm/yyyy"},       {"d/M/yy", "d/m/yy"},
        {"MMMM yyyy", "mmmm yyyy"},         {"dd/MM/yyyy HH:mm", "dd/mm/yyyy hh:mm"},
        {"HH:mm:ss", "hh:mm:ss"},           {"h:mm AP", "h:mm AM/PM"},
        {"dd 'de' MMMM", "dd \"de\" mmmm"},
    };
    for (const auto &c : dates)
        EXPECT_EQ(Reports::excelDateFormat(QString::fromUtf8(c.pattern)), QString::fromUtf8(c.excel)) << c.pattern;
}

TEST(ReportFormat, TimesPrintAsTheyReadWhateverTheTimeZone)
{
    // A punch at 01:30 on the night Lisbon moves its clocks from 01:00 to 02:00 prints 01:30:
    // printing never passes a wall-clock time through the workstation's zone.
    QString fromText, fromValue;
    {
        ZoneGuard lisbon("Europe/Lisbon");
        fromText = formatValue(QStringLiteral("2024-03-31 01:30:00"), QStringLiteral("dd/MM/yyyy HH:mm"));
        fromValue = formatValue(QDateTime(QDate(2024, 3, 31), QTime(1, 30)), QString());
    }
    EXPECT_EQ(fromText, QStringLiteral("31/03/2024 01:30"));
    EXPECT_EQ(fromValue, QStringLiteral("31/03/2024 01:30"));
}
