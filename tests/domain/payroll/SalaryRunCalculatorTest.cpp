// The salary calculator on golden cases: one salary line from its inputs, and the income tax of
// the salary run with its bracket choice.
#include "SalaryCalculator.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace PayrollRules;

namespace {

Money kz(const char *text)
{
    // Parses a literal amount written in these tests; `value()` takes the parsed Money, so a text
    // `Money::fromDecimal` rejects stops the test instead of yielding a wrong figure.
    return Money::fromDecimal(QString::fromLatin1(text)).value();
}

// A null `from` or `to` leaves that bound as the default `TaxBracket` has it, which the `open`
// cases below rely on: no lower bound is read as 0 and no upper bound as open.
TaxBracket bracket(int id, const char *from, const char *to, Decimal percentage, const char *fixed)
{
    TaxBracket b;
    b.id = id;
    if (from)
        b.from = kz(from);
    if (to)
        b.to = kz(to);
    b.percentage = percentage;
    b.fixed = kz(fixed);
    return b;
}

// The office's monthly table, as the demonstration data writes it.
QList<TaxBracket> officeBrackets()
{
    // Ids rise with the lower bounds, so the lowest-id tie-break never decides anything here. Each
    // fixed part is the tax due at the bracket's lower bound, e.g. bracket 4 starts at 31 250 for
    // 200 000.
    return {bracket(1, "0", "100000", 0, "0"),
            bracket(2, "100000", "150000", 13, "0"),
            bracket(3, "150000", "200000", 16, "12500"),
            bracket(4, "200000", "300000", 18, "31250"),
            bracket(5, "300000", "500000", 19, "49250"),
            bracket(6, "500000", "1000000", 20, "87250"),
            bracket(7, "1000000", "1500000", 21, "187249"),
            bracket(8, "1500000", "2000000", 22, "292249"),
            bracket(9, "2000000", "2500000", 23, "402249"),
            bracket(10, "2500000", "5000000", 24, "517249"),
            bracket(11, "5000000", "10000000", Decimal::fromParts(245, 1), "1117249"),
            bracket(12, "10000000", "1000000000", 25, "2342248")};
}

SalarySettings settings()
{
    // Every golden figure below depends on these three values: 2 500 per child and social security
    // at 3 %.
    SalarySettings s;
    s.childAllowance = kz("2500");
    s.ssPercentage = 3;
    s.brackets = officeBrackets();
    return s;
}

// March 2024 of a manager: every kind of pay and every kind of deduction.
SalaryInputs example()
{
    SalaryInputs in;
    in.base = kz("240000");
    in.subido = kz("60000");
    in.bonus = kz("15000");
    in.premio = kz("10000");
    in.transport = kz("20000");
    in.otherBonus = kz("5000");
    // Overtime and absence are counted in minutes: 360 is six hours.
    in.extraMinutes = 6 * 60;
    in.children = 2;
    // A negative count means minutes missing, here 7.5 hours. A positive count (more than due) is
    // not paid, as the golden cases show.
    in.absenceMinutes = -450;
    // Switches on both social security and income tax; the golden cases switch each one on alone
    // through `applySs` and `applyIrt` instead.
    in.taxable = true;
    // Pairs of instalment type and amount. Type 1 goes to `emprestimo`, 2 to `faltaP` and 3 to
    // `faltaC`.
    in.instalments = {{1, kz("25000")}, {2, kz("3000")}, {3, kz("1500")}};
    return in;
}

} // namespace

// Defined in `PayrollRulesTest.cpp`, so gtest shows Money as decimal text when an expectation
// fails; both files must be linked into the same test binary.
void PrintTo(const Money &m, std::ostream *os); // PayrollRulesTest.cpp

TEST(SalaryRunCalculator, WorkedExampleGivesEveryColumn)
{
    // The expected figures add up: gross 367 272.73 is every pay column plus 5 000 family. Social
    // security is 3 % of 362 272.73, gross without the family allowance. Income tax is 49 250 + 19
    // % of (362 272.73 − 10 868.18 − 300 000) = 59 016.86.
    const SalaryLine l = computeSalary(example(), settings()).value();
    EXPECT_EQ(l.base, kz("240000"));
    EXPECT_EQ(l.subido, kz("60000"));
    EXPECT_EQ(l.extraTime, kz("12272.73"));
    EXPECT_EQ(l.children, 2);
    EXPECT_EQ(l.family, kz("5000"));
    EXPECT_EQ(l.gross, kz("367272.73"));
    EXPECT_EQ(l.ss, kz("10868.18"));
    EXPECT_EQ(l.irt, kz("59016.86"));
    EXPECT_EQ(l.absence, kz("10227.27"));
    EXPECT_EQ(l.emprestimo, kz("25000"));
    EXPECT_EQ(l.faltaP, kz("3000"));
    EXPECT_EQ(l.faltaC, kz("1500"));
    EXPECT_EQ(l.net, kz("257660.42"));
}

TEST(SalaryRunCalculator, GoldenCases)
{
    const struct {
        const char *name;
        // Edits a fresh copy of the example inputs and the office settings, so no case sees
        // another's changes.
        std::function<void(SalaryInputs &, SalarySettings &)> change;
        const char *ss, *irt, *absence, *net;
    } cases[] = {
        {"the example", [](SalaryInputs &, SalarySettings &) {}, "10868.18", "59016.86", "10227.27", "257660.42"},
        // 3 % of 240 000; 232 800 → 31 250 + 18 % of 32 800.
        {"base salary as both bases", [](SalaryInputs &, SalarySettings &s) { s.ssOnBase = s.irtOnBase = true; }, "7200", "37154",
         "10227.27", "283191.46"},
        {"social security on the base only", [](SalaryInputs &, SalarySettings &s) { s.ssOnBase = true; }, "7200", "59713.82",
         "10227.27", "260631.64"},
        {"not taxable", [](SalaryInputs &in, SalarySettings &) { in.taxable = false; }, "0", "0", "10227.27", "327545.46"},
        {"social security ticked alone",
         [](SalaryInputs &in, SalarySettings &) {
             in.taxable = false;
             // With `taxable` off, `applySs` alone brings back social security on the same 362
             // 272.73 and leaves income tax at 0.
             in.applySs = true;
         },
         "10868.18", "0", "10227.27", "316677.28"},
        // 49 250 + 19 % of 62 272.73 = 61 081.8187.
        {"income tax ticked alone",
         [](SalaryInputs &in, SalarySettings &) {
             in.taxable = false;
             // Income tax alone is charged on 362 272.73, because no social security is subtracted
             // first.
             in.applyIrt = true;
         },
         "0", "61081.82", "10227.27", "266463.64"},
        // No category: no base, so no overtime and no absence; 110 000 total, 106 700 taxed.
        {"no category", [](SalaryInputs &in, SalarySettings &) { in.base = Money(); }, "3300", "871", "0", "81329"},
        {"no allowance per child", [](SalaryInputs &, SalarySettings &s) { s.childAllowance = Money(); }, "10868.18", "59016.86",
         "10227.27", "252660.42"},
        {"four hours more than due are not paid", [](SalaryInputs &in, SalarySettings &) { in.absenceMinutes = 240; }, "10868.18",
         "59016.86", "0", "267887.69"},
        {"400 hours missing cost at most the base", [](SalaryInputs &in, SalarySettings &) { in.absenceMinutes = -400 * 60; },
         "10868.18", "59016.86", "240000", "27887.69"},
        {"negative overtime pays nothing", [](SalaryInputs &in, SalarySettings &) { in.extraMinutes = -120; }, "10500", "56755",
         "10227.27", "248017.73"},
        {"no brackets", [](SalaryInputs &, SalarySettings &s) { s.brackets.clear(); }, "10868.18", "0", "10227.27", "316677.28"},
        // 3 % of 100 001.50 is 3 000.045: half to even gives 3 000.04.
        {"half a cent goes to the even cent",
         [](SalaryInputs &in, SalarySettings &) {
             in = SalaryInputs();
             // A base alone makes gross 100 001.50. After 3 000.04 of social security, 97 001.46
             // is taxed, which lies in the zero bracket.
             in.base = kz("100001.50");
             in.taxable = true;
         },
         "3000.04", "0", "0", "97001.46"},
        {"a net below zero is kept",
         [](SalaryInputs &in, SalarySettings &) {
             in = SalaryInputs();
             in.base = kz("100000");
             in.taxable = true;
             // Net is 100 000 − 3 000 − 500 000 = −403 000; no floor at zero is applied.
             in.instalments = {{1, kz("500000")}};
         },
         "3000", "0", "0", "-403000"},
    };
    for (const auto &c : cases) {
        // Every case starts again from the worked example, changed only by its own lambda.
        SalaryInputs in = example();
        SalarySettings s = settings();
        c.change(in, s);
        const SalaryLine l = computeSalary(in, s).value();
        EXPECT_EQ(l.ss, kz(c.ss)) << c.name;
        EXPECT_EQ(l.irt, kz(c.irt)) << c.name;
        EXPECT_EQ(l.absence, kz(c.absence)) << c.name;
        EXPECT_EQ(l.net, kz(c.net)) << c.name;
        // The net identity must hold in every case, including the negative and the refused-tax
        // ones.
        EXPECT_EQ(l.net, l.gross - l.irt - l.ss - l.faltaP - l.faltaC - l.absence - l.emprestimo) << c.name;
    }
}

TEST(SalaryRunCalculator, InstalmentsGoToTheirColumnsByType)
{
    SalaryInputs in;
    in.base = kz("300000");
    // Type 4 also lands in `emprestimo` (10 000 + 40), and two type-2 rows add up in `faltaP`. Net
    // is 300 000 less these 12 340.05, so default inputs deduct nothing else.
    in.instalments = {{1, kz("10000")}, {2, kz("2000")}, {3, kz("300")}, {4, kz("40")}, {2, kz("0.05")}};
    const SalaryLine l = computeSalary(in, settings()).value();
    EXPECT_EQ(l.emprestimo, kz("10040"));
    EXPECT_EQ(l.faltaP, kz("2000.05"));
    EXPECT_EQ(l.faltaC, kz("300"));
    EXPECT_EQ(l.net, kz("287659.95"));
}

TEST(SalaryRunCalculator, IncomeTaxChoosesTheBracket)
{
    const QList<TaxBracket> office = officeBrackets();
    // In the gap 120 000 falls to the bracket below: 10 % of 120 000. 160 000 gives 12 500 + 16 %
    // of 10 000 = 14 100.
    const QList<TaxBracket> gap = {bracket(1, "0", "100000", 10, "0"), bracket(2, "150000", "200000", 16, "12500")};
    // At 150 000 all three lower bounds qualify. The greatest is 100 000, shared by ids 3 and 2,
    // so id 2 wins: 10 000 + 20 % of 50 000.
    const QList<TaxBracket> overlap = {bracket(3, "100000", "300000", 30, "0"), bracket(1, "0", "200000", 10, "0"),
                                       bracket(2, "100000", "300000", 20, "10000")};
    // At 5 000 000 the open bracket gives 10 000 + 20 % of 4 900 000 = 990 000.
    const QList<TaxBracket> open = {bracket(1, nullptr, "100000", 10, "0"), bracket(2, "100000", nullptr, 20, "10000")};
    const struct {
        const char *name;
        const QList<TaxBracket> &brackets;
        const char *x, *tax;
    } cases[] = {
        {"an upper bound belongs to its bracket", office, "100000", "0"},
        {"a cent above: 13 % of a cent", office, "100000.01", "0"},
        {"150 000 in the second bracket", office, "150000", "6500"},
        {"150 000.01 in the third", office, "150000.01", "12500"},
        {"above the last upper bound the last bracket goes on", office, "2000000000", "499842248"},
        {"zero", office, "0", "0"},
        {"below zero", office, "-10", "0"},
        {"in a gap, the bracket below", gap, "120000", "12000"},
        {"above a gap's bracket", gap, "160000", "14100"},
        {"overlapping: the greatest lower bound, then the lowest id", overlap, "150000", "20000"},
        {"overlapping below the second", overlap, "50000", "5000"},
        {"no lower bound counts as 0", open, "50000", "5000"},
        {"no upper bound is open", open, "5000000", "990000"},
        {"no brackets", {}, "500000", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(incomeTax(kz(c.x), c.brackets), kz(c.tax)) << c.name;
}

TEST(SalaryRunCalculator, StoredFactorsAreReadAsTheRunReadsThem)
{
    EXPECT_EQ(rateFromDouble(3), Decimal(3));
    EXPECT_EQ(rateFromDouble(24.5), Decimal::fromParts(245, 1));
    // Stored rates keep four decimal places: 19.00004 reads as 19, 2.00006 as 2.0001.
    EXPECT_EQ(rateFromDouble(19.00004), Decimal(19));
    EXPECT_EQ(rateFromDouble(2.00006), Decimal::fromParts(20001, 4));
    EXPECT_EQ(minutesFromHours(7.5), 450);
    EXPECT_EQ(minutesFromHours(-7.5), -450);
    // Hours become whole minutes: a third of an hour is 20, and 0.005 hours (0.3 of a minute) is
    // 0.
    EXPECT_EQ(minutesFromHours(1.0 / 3), 20);
    EXPECT_EQ(minutesFromHours(0.005), 0); // 0.3 of a minute
    EXPECT_EQ(minutesFromHours(6), 360);
}

// Counts and amounts at and beyond each limit: the line is exact up to the largest amount a row
// holds, and a cent beyond it gives no line but the name of the column.
TEST(SalaryLimits, TheLineIsExactUpToTheMoneyRangeAndRefusedBeyondIt)
{
    // The largest amount a money row holds, which no accepted line's gross may exceed.
    const Money most = kz("9999999999999.99");
    const struct {
        const char *name;
        std::function<void(SalaryInputs &, SalarySettings &)> change;
        // Compared with the column name `computeSalary` writes through its last argument when it
        // refuses a line.
        const char *column; // the column beyond the range; nullptr: a line
        const char *extraTime = nullptr, *absence = nullptr, *net = nullptr;
    } cases[] = {
        {"744 hours", [](SalaryInputs &in, SalarySettings &) { in.extraMinutes = 744 * 60; }, nullptr, "1014545.45", "0",
         "1174545.45"},
        // Past the 32-bit range of minutes.
        {"35 000 000 hours", [](SalaryInputs &in, SalarySettings &) { in.extraMinutes = 35'000'000LL * 60; }, nullptr,
         "47727272727.27", "0", "47727432727.27"},
        // The most minutes whose overtime a row holds, and one more.
        {"overtime at the limit",
         [](SalaryInputs &in, SalarySettings &) {
             in.base = kz("160000");
             in.extraMinutes = 439'999'999'999;
             // Cancelling the base leaves overtime as the whole gross. Each minute here is worth
             // 240 000 / 10 560, about 22.73, so 440 000 000 000 minutes would make exactly 10 000
             // 000 000 000.00, a cent past `most`.
             in.subido = -in.base;
         },
         nullptr, "9999999999977.27", "0", "9999999999977.27"},
        {"overtime beyond it",
         [](SalaryInputs &in, SalarySettings &) {
             in.extraMinutes = 440'000'000'000;
             in.subido = -in.base;
         },
         "ExtraTime"},
        {"9 000 000 000 hours", [](SalaryInputs &in, SalarySettings &) { in.extraMinutes = 9'000'000'000LL * 60; }, "ExtraTime"},
        {"the most minutes a count holds", [](SalaryInputs &in, SalarySettings &) { in.extraMinutes = INT64_MAX; }, "ExtraTime"},
        {"no base, any overtime",
         [](SalaryInputs &in, SalarySettings &) {
             in.base = Money();
             // With no base, overtime is worth 0 whatever the count, so even `INT64_MAX` minutes
             // gives a line.
             in.extraMinutes = INT64_MAX;
         },
         nullptr, "0", "0", "0"},
        {"missing hours past 32 bits cost the base",
         [](SalaryInputs &in, SalarySettings &) { in.absenceMinutes = -40'000'000LL * 60; }, nullptr, "0", "160000", "0"},
        {"the most missing minutes", [](SalaryInputs &in, SalarySettings &) { in.absenceMinutes = INT64_MIN; }, nullptr, "0",
         "160000", "0"},
        {"gross pay at the limit", [](SalaryInputs &in, SalarySettings &) { in.transport = kz("9999999839999.99"); }, nullptr,
         "0", "0", "9999999999999.99"},
        {"a cent beyond", [](SalaryInputs &in, SalarySettings &) { in.transport = kz("9999999840000"); }, "Gross"},
        {"an amount given beyond the range", [](SalaryInputs &in, SalarySettings &) { in.bonus = kz("10000000000000"); },
         "Bonus"},
        {"allowance for two thousand million children",
         [](SalaryInputs &in, SalarySettings &s) {
             s.childAllowance = kz("10000");
             // 10 000 for each of `INT32_MAX` children overflows the family column.
             in.children = INT32_MAX;
         },
         "Family"},
        {"deductions past the range",
         [](SalaryInputs &in, SalarySettings &) {
             in.instalments = {{1, kz("9999999999999.99")}, {1, kz("0.01")}};
         },
         "Emprestimo"},
        {"net pay below the range",
         [](SalaryInputs &in, SalarySettings &) {
             // Each deduction fits on its own, but 160 000 less twice `most` lies below the range,
             // so the net column is refused.
             in.instalments = {{1, kz("9999999999999.99")}, {2, kz("9999999999999.99")}};
         },
         "NetUSD"},
        {"social security at an absurd rate",
         [](SalaryInputs &in, SalarySettings &s) {
             in.taxable = true;
             // Nine thousand million percent pushes social security past the range before any
             // other column.
             s.ssPercentage = Decimal::fromParts(9'000'000'000, 0);
         },
         "SS"},
        {"income tax at an absurd rate",
         [](SalaryInputs &in, SalarySettings &s) {
             in.taxable = true;
             s.brackets = {bracket(1, "0", nullptr, Decimal::fromParts(9'000'000'000, 0), "0")};
         },
         "IRT"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SalaryInputs in;
        // Each limit case starts from a 160 000 base and nothing else: not taxable, so net is
        // gross less absence and deductions.
        in.base = kz("160000");
        SalarySettings s = settings();
        c.change(in, s);
        QString beyond;
        // `beyond` stays empty unless a column overflows.
        const std::optional<SalaryLine> l = computeSalary(in, s, &beyond);
        if (c.column) {
            EXPECT_FALSE(l.has_value());
            EXPECT_EQ(beyond, QLatin1String(c.column));
            continue;
        }
        ASSERT_TRUE(l.has_value()) << qPrintable(beyond);
        EXPECT_EQ(l->extraTime, kz(c.extraTime));
        EXPECT_EQ(l->absence, kz(c.absence));
        EXPECT_EQ(l->net, kz(c.net));
        EXPECT_LE(l->gross, most);
    }
}

TEST(SalaryLimits, HourCountsAreReadExactlyUpToTheirLimit)
{
    const struct {
        double hours;
        // `nullopt` when the hours cannot be read as a minute count.
        std::optional<qint64> minutes;
    } cases[] = {
        {744, 44'640},
        {40'000'000, 2'400'000'000},
        {-40'000'000, -2'400'000'000},
        {9'000'000'000, 540'000'000'000},
        {MaxHours, qint64(MaxHours) * 60},
        {9'000'000'001, std::nullopt},
        {-1e15, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(minutesFromHours(c.hours), c.minutes) << c.hours;
}
