// The subsidy proposal and the checks of the editor, without a database.
#include "SubsidoLogic.h"

#include <gtest/gtest.h>

using namespace SubsidoLogic;

namespace {

Money kz(qint64 units)
{
    return Money::fromUnits(units);
}

// Employee data as the proposal reads it: base salary, then start date. Either field may be
// std::nullopt, as the NULL rows of the table use.
EmployeePay pay(qint64 base, const QDate &start)
{
    return EmployeePay{kz(base), start};
}

} // namespace

// The proposal for June 2025 (P = 1 June) with today in 2025: the day counts around the halves,
// a start after P, the rounding of the amount, the year guard and what empties the box.
TEST(SubsidoLogic, ProposeAmountTable)
{
    using K = Proposal::Kind;
    struct Case {
        const char *name;
        int month;
        const char *year;
        std::optional<EmployeePay> pay;
        K kind;
        qint64 amount;
    };
    // P is the first day of the proposal's month and year, and the day counts are taken from it.
    // So the rows for other years place their start 30 days before their own first of June.
    const QDate p(2025, 6, 1);
    // The expected amounts fit base / 12 per month, times the day count over 30, with each half
    // going to the even neighbour. For example, 120000 / 12 = 10000; 45 days give 1.5 months, kept
    // as 2 (20000); 75 days give 2.5, kept as 2; and 150006 / 12 = 12500.5 becomes 12500. A start
    // after P counts the same as one before it.
    const Case cases[] = {
        {"14 days: 0 months", 6, "2025", pay(120000, p.addDays(-14)), K::Amount, 0},
        {"15 days: half a month to 0", 6, "2025", pay(120000, p.addDays(-15)), K::Amount, 0},
        {"16 days: 1 month", 6, "2025", pay(120000, p.addDays(-16)), K::Amount, 10000},
        {"45 days: 1.5 to 2", 6, "2025", pay(120000, p.addDays(-45)), K::Amount, 20000},
        {"75 days: 2.5 to 2", 6, "2025", pay(120000, p.addDays(-75)), K::Amount, 20000},
        {"start 45 days after P", 6, "2025", pay(120000, p.addDays(45)), K::Amount, 20000},
        {"ten years: no upper limit", 6, "2025", pay(120000, QDate(2015, 6, 1)), K::Amount, 1220000},
        {"12500.5 to even", 6, "2025", pay(150006, p.addDays(-30)), K::Amount, 12500},
        {"12501.5 to even", 6, "2025", pay(150018, p.addDays(-30)), K::Amount, 12502},
        {"2015 is proposed", 6, "2015", pay(120000, QDate(2015, 5, 2)), K::Amount, 10000},
        {"current year + 1", 6, "2026", pay(120000, QDate(2026, 5, 2)), K::Amount, 10000},
        {"2014", 6, "2014", pay(120000, p), K::Unchanged, 0},
        {"current year + 2", 6, "2027", pay(120000, p), K::Unchanged, 0},
        {"no month", 0, "2025", pay(120000, p), K::Unchanged, 0},
        {"empty year", 6, "", pay(120000, p), K::Unchanged, 0},
        {"year with letters", 6, "2025x", pay(120000, p), K::Unchanged, 0},
        {"five digits", 6, "20255", pay(120000, p), K::Unchanged, 0},
        {"no employee", 6, "2025", std::nullopt, K::Empty, 0},
        {"NULL base", 6, "2025", EmployeePay{std::nullopt, p}, K::Empty, 0},
        {"NULL start", 6, "2025", EmployeePay{kz(120000), std::nullopt}, K::Empty, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments are the month, the year as typed text, the current year (2025) and the
        // optional employee. Years from 2015 to the current year plus one, written in exactly four
        // digits, are proposed; other years leave the box Unchanged.
        const Proposal r = ProposeAmount(c.month, QString::fromLatin1(c.year), 2025, c.pay);
        // The kinds are compared as int so that a failure prints numbers.
        EXPECT_EQ(int(r.kind), int(c.kind));
        // Only an Amount result carries a value worth checking; Unchanged and Empty rows check the
        // kind alone.
        if (c.kind == K::Amount) {
            EXPECT_EQ(r.amount, kz(c.amount));
        }
    }
}

// The checks in their order; the years run from 2016 to the current year (today 2025-06-10).
TEST(SubsidoLogic, ValidateInputTable)
{
    struct Case {
        Form form;
        // A null message means ValidateInput must return no Refusal.
        const char *message; // nullptr: passes
        MsgIcon icon;
    };
    // This form passes every check. Each other row changes one or two of its fields through with,
    // leaving the rest valid.
    const Form ok{QStringLiteral("12"), 6, QStringLiteral("2025"), QStringLiteral("45000"), QStringLiteral("FERIA")};
    const auto with = [&](auto change) {
        Form f = ok;
        change(f);
        return f;
    };
    // Years pass from 2016 to the current year. Unlike ProposeAmount's four-digit rule, text that
    // only starts with a year, such as "2024abc", passes, while an empty year fails. Amounts below
    // 1, and amounts written with a decimal comma, are refused.
    const Case cases[] = {
        {ok, nullptr, MsgIcon::None},
        {with([](Form &f) { f.employeeTag.clear(); }), "Seleciona o funcionario.", MsgIcon::Exclamation},
        {with([](Form &f) { f.employeeTag = QStringLiteral("0"); }), "Seleciona o funcionario.", MsgIcon::Exclamation},
        {with([](Form &f) {
             // Month and year are both wrong here and the month's message is expected, so the
             // month is checked before the year.
             f.month = 0;
             f.yearText = QStringLiteral("1999");
         }),
         "Seleciona o mes.", MsgIcon::Exclamation},
        {with([](Form &f) { f.yearText = QStringLiteral("2015"); }), "Ano invalido.", MsgIcon::Exclamation},
        {with([](Form &f) { f.yearText = QStringLiteral("2026"); }), "Ano invalido.", MsgIcon::Exclamation},
        {with([](Form &f) { f.yearText = QStringLiteral("2016"); }), nullptr, MsgIcon::None},
        {with([](Form &f) { f.yearText = QStringLiteral("2021"); }), nullptr, MsgIcon::None},
        {with([](Form &f) { f.yearText = QStringLiteral("2024abc"); }), nullptr, MsgIcon::None},
        {with([](Form &f) { f.yearText.clear(); }), "Ano invalido.", MsgIcon::Exclamation},
        {with([](Form &f) { f.amountText = QStringLiteral("0"); }), "Valor invalido.", MsgIcon::Exclamation},
        {with([](Form &f) {
             // Amount and type both fail here and the amount's message is expected, so the amount
             // is checked before the type.
             f.amountText = QStringLiteral("0.99");
             f.type.clear();
         }),
         "Valor invalido.", MsgIcon::Exclamation},
        {with([](Form &f) { f.amountText = QStringLiteral("1"); }), nullptr, MsgIcon::None},
        {with([](Form &f) { f.amountText = QStringLiteral("120.000,00"); }), "Valor invalido.", MsgIcon::Exclamation},
        {with([](Form &f) { f.type.clear(); }), "Seleciona tipe.", MsgIcon::Information},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.form.employeeTag + QLatin1Char('|') + c.form.yearText + QLatin1Char('|') + c.form.amountText));
        const std::optional<Refusal> r = ValidateInput(c.form, 2025);
        if (!c.message) {
            // The message after EXPECT_FALSE is evaluated only when the check fails, so r->text is
            // read only when a refusal was returned.
            EXPECT_FALSE(r.has_value()) << qPrintable(r->text);
            continue;
        }
        // ASSERT ends the test here, before r is dereferenced, if no refusal came back.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->text, QString::fromLatin1(c.message));
        // Only a missing type is reported with the Information icon; every other refusal in the
        // table uses Exclamation.
        EXPECT_EQ(r->icon, c.icon);
    }
}
