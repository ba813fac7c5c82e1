// The payroll rules: income tax by bracket, instalment plans, subsidy proposals.
#include "IncomeTax.h"
#include "InstalmentPlan.h"
#include "SubsidyProposal.h"

#include <gtest/gtest.h>

using namespace PayrollRules;

void PrintTo(const Money &m, std::ostream *os)
{
    *os << m.toDecimal().toStdString();
}

namespace {

Money kz(const char *text)
{
    return Money::fromDecimal(QString::fromLatin1(text)).value();
}

// A monthly table of the kind the office keeps (amounts in kwanza).
const QList<TaxBracket> kBrackets = {
    {kz("0"), kz("100000"), 0, kz("0")},
    {kz("100000"), kz("150000"), 13, kz("0")},
    {kz("150000"), kz("200000"), 16, kz("12500")},
    {kz("200000"), kz("300000"), 18, kz("31250")},
    {kz("300000"), kz("500000"), 19, kz("49250")},
    {kz("500000"), kz("1000000"), 20, kz("87250")},
    {kz("1000000"), kz("1500000"), 21, kz("187249")},
    {kz("1500000"), kz("2000000"), 22, kz("292249")},
    {kz("2000000"), kz("2500000"), 23, kz("402249")},
    {kz("2500000"), kz("5000000"), 24, kz("517249")},
    {kz("5000000"), kz("10000000"), Decimal::fromParts(245, 1), kz("1117249")},
    {kz("10000000"), kz("1000000000"), 25, kz("2342248")},
};

} // namespace

TEST(PayrollRulesTest, IncomeTaxIsTheFixedPartPlusAPercentageOfTheExcess)
{
    const struct {
        const char *taxable;
        const char *tax;
    } cases[] = {
        {"0", "0"},
        {"-500", "0"},
        {"80000", "0"},
        {"100000", "0"},    // an upper bound belongs to its bracket
        {"100000.01", "0"}, // 13 % of a cent
        {"120000", "2600"},
        {"150000", "6500"},
        {"150000.01", "12500"},
        {"250000", "40250"},
        {"354050", "59519.50"}, // 365 000 gross less 3 % social security
        {"921500", "171550"},   // 950 000 gross less 3 % social security
        {"5000000", "1117249"},
        {"7500000.50", "1729749.12"}, // 1 117 249 + 24.5 % of 2 500 000.50 = 612 500.1225
        {"112345.50", "1604.92"},     // 13 % of 12 345.50 is 1604.915: half to even, which doubles miss
        {"100001.50", "0.20"},        // 0.195
        {"5000001", "1117249.24"},    // 24.5 % of 1.00 is 0.245
        {"1000000000", "249842248"},
        {"2000000000", "499842248"}, // above every upper bound the highest bracket goes on
    };
    for (const auto &c : cases)
        EXPECT_EQ(incomeTax(kz(c.taxable), kBrackets), kz(c.tax)) << c.taxable;
}

TEST(PayrollRulesTest, IncomeTaxOfOverlappingBracketsTakesTheGreatestLowerBound)
{
    // Brackets as the office typed them: out of order and overlapping, which the editor allows.
    const QList<TaxBracket> typed = {
        {kz("200000"), kz("300000"), 18, kz("31250")},
        {kz("0"), kz("100000"), 0, kz("0")},
        {kz("100000"), kz("250000"), 10, kz("0")},
    };
    EXPECT_EQ(incomeTax(kz("250000"), typed), kz("40250"));
    EXPECT_EQ(incomeTax(kz("150000"), typed), kz("5000"));
    // Whatever comes first in the list: 220 000 lies in both, the later bracket starts higher.
    EXPECT_EQ(incomeTax(kz("220000"), {typed[2], typed[0]}), kz("34850"));
    EXPECT_EQ(incomeTax(kz("150000"), {}), Money());
}

// The one table of instalment plans (the loan editor's plan adds only its texts and paid rows,
// tests/payroll/core/InstalmentPlanTest.cpp): n = the periods rounded half to even instalments,
// falling due from the start month on with the years counted from the debt's, never in December
// (that one falls in January and every later one a month on), sharing the amount due exactly
// with the odd cents on the first. First and last are "yyyy-mm amount"; every plan is checked to
// add up, to take the months in turn and to spread the cents, which with them fixes every row.
TEST(PayrollRulesTest, InstalmentsFallDueSkippingDecemberAndShareTheDebtExactly)
{
    const struct {
        const char *due;
        const char *periods;
        int startMonth;
        int year;
        int rows;
        const char *first;
        const char *last;
    } cases[] = {
        {"400000", "4", 11, 2010, 4, "2010-11 100000.00", "2011-03 100000.00"},
        {"300000", "3", 12, 2010, 3, "2011-01 100000.00", "2011-03 100000.00"}, // December: January next year
        {"1400000", "14", 1, 2024, 14, "2024-01 100000.00", "2025-03 100000.00"},
        {"2500000", "25", 1, 2024, 25, "2024-01 100000.00", "2026-03 100000.00"}, // past a second December
        {"1200000000", "12", 1, 2024, 12, "2024-01 100000000.00", "2025-01 100000000.00"},
        {"100000", "4", 11, 2023, 4, "2023-11 25000.00", "2024-03 25000.00"},
        {"100", "3", 11, 2023, 3, "2023-11 33.34", "2024-02 33.33"},
        {"1000", "3", 11, 2023, 3, "2023-11 333.34", "2024-02 333.33"},
        {"0.25", "2", 11, 2023, 2, "2023-11 0.13", "2024-01 0.12"},
        {"0.05", "2", 11, 2023, 2, "2023-11 0.03", "2024-01 0.02"},
        {"0.02", "3", 11, 2023, 3, "2023-11 0.01", "2024-02 0.00"},
        {"335000", "6", 11, 2023, 6, "2023-11 55833.34", "2024-05 55833.33"},
        {"-100", "3", 11, 2023, 3, "2023-11 -33.34", "2024-02 -33.33"},   // paid above the amount
        {"1000", "2.5", 11, 2023, 2, "2023-11 500.00", "2024-01 500.00"}, // 2.5 rounds to 2
        {"1000", "3.5", 11, 2023, 4, "2023-11 250.00", "2024-03 250.00"}, // 3.5 rounds to 4
        {"1000", "0.6", 11, 2023, 1, "2023-11 1000.00", "2023-11 1000.00"},
        {"1000", "0.4", 11, 2023, 0, "", ""},
        {"1000", "0", 11, 2023, 0, "", ""},
        {"900000", "0", 3, 2024, 0, "", ""},
    };
    auto text = [](const Instalment &i) {
        return QStringLiteral("%1-%2 %3").arg(i.year).arg(i.month, 2, 10, QLatin1Char('0')).arg(i.amount.toDecimal());
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.due) + " / " + c.periods + " from " + std::to_string(c.startMonth) + "/" +
                     std::to_string(c.year));
        const Decimal periods = Decimal::fromString(QString::fromLatin1(c.periods)).value();
        const QList<Instalment> plan = instalmentPlan(kz(c.due), periods, c.startMonth, c.year);
        ASSERT_EQ(plan.size(), c.rows);
        const QList<DueMonth> months = instalmentMonths(c.startMonth, c.year, c.rows);
        ASSERT_EQ(months.size(), c.rows);
        if (plan.isEmpty())
            continue;
        EXPECT_EQ(text(plan.first()), QString::fromLatin1(c.first));
        EXPECT_EQ(text(plan.last()), QString::fromLatin1(c.last));
        Money total;
        for (qsizetype k = 0; k < plan.size(); ++k) {
            const Instalment &i = plan[k];
            total += i.amount;
            EXPECT_EQ((DueMonth{i.year, i.month}), months[k]) << k;
            EXPECT_NE(i.month, 12) << k;
            EXPECT_LE((i.amount - plan.first().amount).abs().cents(), 1) << k;
            if (k == 0)
                continue;
            const Instalment &a = plan[k - 1];
            EXPECT_LE(i.amount.abs().cents(), a.amount.abs().cents()) << k; // the odd cents first
            const bool next =
                (i.year == a.year && i.month == a.month + 1) || (a.month == 11 && i.month == 1 && i.year == a.year + 1);
            EXPECT_TRUE(next) << k;
        }
        EXPECT_EQ(total, kz(c.due));
    }
}

// From every start month and for plans of any length: never December, one instalment a month
// otherwise, the years rising with January.
TEST(PayrollRulesTest, InstalmentsSkipDecemberFromEveryStartMonth)
{
    using M = DueMonth;
    for (int start = 1; start <= 12; ++start)
        for (int count = 1; count <= 30; ++count) {
            const QList<M> months = instalmentMonths(start, 2020, count);
            ASSERT_EQ(months.size(), count);
            EXPECT_EQ(months.first().month, start == 12 ? 1 : start);
            for (qsizetype k = 0; k < months.size(); ++k) {
                EXPECT_NE(months[k].month, 12);
                if (k == 0)
                    continue;
                const M &a = months[k - 1], &b = months[k];
                const bool next =
                    (b.year == a.year && b.month == a.month + 1) || (a.month == 11 && b.month == 1 && b.year == a.year + 1);
                EXPECT_TRUE(next) << start << " " << count << " at " << k;
            }
        }
}

TEST(PayrollRulesTest, EveryPlanAddsUpToTheDebt)
{
    for (int cents = 1; cents <= 400'000'00; cents = cents * 3 + 7)
        for (int periods = 1; periods <= 12; ++periods) {
            const Money due = Money::fromCents(cents);
            Money total;
            const QList<Instalment> plan = instalmentPlan(due, periods, 1, 2024);
            ASSERT_EQ(plan.size(), periods);
            for (const Instalment &i : plan) {
                total += i.amount;
                EXPECT_LE((i.amount - plan.last().amount).cents(), 1);
            }
            EXPECT_EQ(total, due) << cents << " / " << periods;
        }
}

TEST(PayrollRulesTest, SubsidiesProposeWholeMonthsOfTheBaseSalary)
{
    const QDate may(2024, 5, 1);
    const struct {
        QDate start;
        int months;
        const char *base;
        const char *amount;
    } cases[] = {
        {may.addDays(-45), 2, "130000", "21667"}, // 21666.67
        {may.addDays(-75), 2, "130000", "21667"},
        {may.addDays(-15), 0, "130000", "0"},
        {may.addDays(-14), 0, "130000", "0"},
        {may.addDays(-16), 1, "130000", "10833"}, // 10833.33
        {may.addDays(45), 2, "130000", "21667"},  // a start after the month counts the same
        {may.addDays(-210), 7, "360000", "210000"},
        {may.addDays(-30), 1, "30", "2"},               // 2.5: half to even
        {may.addDays(-30), 1, "42", "4"},               // 3.5
        {may.addDays(-30), 1, "29.99", "2"},            // 2.4991...: no double rounding through 2.50
        {may.addDays(-3650), 122, "950000", "9658333"}, // ten years: 9 658 333.33
    };
    for (const auto &c : cases) {
        EXPECT_EQ(subsidyMonths(c.start, may), c.months) << qPrintable(c.start.toString(Qt::ISODate));
        EXPECT_EQ(subsidyProposal(kz(c.base), c.start, may), kz(c.amount)) << qPrintable(c.start.toString(Qt::ISODate));
    }
}
