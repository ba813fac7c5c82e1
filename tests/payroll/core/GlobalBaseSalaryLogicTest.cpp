/*
 * Tests the global base-salary change without a database. newBaseSalary applies a multiply or
 * divide factor to an amount and rounds once to the cent, half to even. check first looks at the
 * chosen operation, then parses the typed factor text; it either returns an information refusal or
 * fills the factor. operationOf maps the exact symbols "X" and "/" to an operation. The kz and
 * factor helpers dereference their parse results unchecked, so every literal given to them must
 * parse.
 */
#include "GlobalBaseSalary.h"

#include <gtest/gtest.h>

using GlobalBaseSalary::Operation;

namespace {

// Dereferences the optional without checking, so only parseable amounts may be passed.
Money kz(const char *text)
{
    return *Money::fromDecimal(QString::fromLatin1(text));
}

Decimal factor(const char *text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

// Each new salary exact, cents half to even; a negative factor is applied as it stands.
TEST(GlobalBaseSalary, NewBaseSalaryRoundsHalfToEvenOnce)
{
    struct Case {
        const char *base;
        Operation op;
        const char *factor;
        const char *expected;
    };
    // The cases trace the single rounding: 1000.05 / 2 = 500.025 goes to 500.02 because 2 is even,
    // and 1000.15 / 2 = 500.075 goes to 500.08. 845000.50 × 1.075 = 908375.5375 rounds to
    // 908375.54. The last case reaches billions.
    const Case cases[] = {
        {"1001.00", Operation::Divide, "2", "500.50"},
        {"1000.05", Operation::Divide, "2", "500.02"},
        {"1000.15", Operation::Divide, "2", "500.08"},
        {"1000.00", Operation::Divide, "3", "333.33"},
        {"1000.00", Operation::Multiply, "1.1", "1100.00"},
        {"1000.00", Operation::Multiply, "-2", "-2000.00"},
        {"845000.50", Operation::Multiply, "1.075", "908375.54"},
        {"1250000000.00", Operation::Divide, "0.5", "2500000000.00"},
    };
    for (const Case &c : cases) {
        // Labels each failure with its case, for example "1000.05 / 2".
        SCOPED_TRACE(std::string(c.base) + (c.op == Operation::Divide ? " / " : " X ") + c.factor);
        EXPECT_EQ(GlobalBaseSalary::newBaseSalary(kz(c.base), c.op, factor(c.factor)), kz(c.expected));
    }
}

TEST(GlobalBaseSalary, ChecksTheOperationThenTheFactorsTypedNumber)
{
    struct Case {
        std::optional<Operation> op;
        const char *text;
        const char *refusal; // nullptr: accepted
        const char *factor;
    };
    // A missing operation is refused even with a valid "2", so the operation is checked before the
    // text. Zero is refused but a negative factor is accepted. Spaces inside the text and a
    // leading plus are dropped, so " + 1 .1" reads as 1.1. A comma, an exponent or trailing
    // letters refuse the whole text.
    const Case cases[] = {
        {std::nullopt, "2", "Seleciona opcao.", nullptr},
        {Operation::Divide, "", "Valor invalido.", nullptr},
        {Operation::Divide, "abc", "Valor invalido.", nullptr},
        {Operation::Multiply, "0", "Valor invalido.", nullptr},
        {Operation::Multiply, "0.00x", "Valor invalido.", nullptr},
        {Operation::Multiply, "1,1", "Valor invalido.", nullptr}, // not 1: a decimal comma follows
        {Operation::Multiply, "1.234,5", "Valor invalido.", nullptr},
        {Operation::Multiply, " + 1 .1", nullptr, "1.1"},
        {Operation::Multiply, " 1.1 ", nullptr, "1.1"},
        {Operation::Divide, "2abc", "Valor invalido.", nullptr}, // not 2: letters follow
        {Operation::Multiply, "1e3", "Valor invalido.", nullptr},
        {Operation::Multiply, "-2", nullptr, "-2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The check fills f only when the text is accepted, so f is compared only in that branch.
        Decimal f;
        const std::optional<GlobalBaseSalary::Refusal> r = GlobalBaseSalary::check(c.op, QString::fromLatin1(c.text), f);
        if (c.refusal) {
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(r->icon, MsgIcon::Information);
        } else {
            // The streamed message is built only when the assertion fails, that is, when r holds a
            // refusal, so r->text is read only in that case.
            ASSERT_FALSE(r.has_value()) << qPrintable(r->text);
            EXPECT_EQ(f, factor(c.factor));
        }
    }
    EXPECT_EQ(GlobalBaseSalary::operationOf(QStringLiteral("X")), Operation::Multiply);
    EXPECT_EQ(GlobalBaseSalary::operationOf(QStringLiteral("/")), Operation::Divide);
    // The match is case-sensitive: a lowercase "x" gives no operation.
    EXPECT_FALSE(GlobalBaseSalary::operationOf(QStringLiteral("x")).has_value());
}
