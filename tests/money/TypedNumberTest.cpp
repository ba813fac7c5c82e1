// The one reader of typed numbers: the old platform's rule, whatever the locale, and the texts
// that a box of money or of a rate refuses.
#include "TypedNumber.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char *text;
    const char *number;
    bool cutShort;
};

const Case cases[] = {
    {"", "0", false},
    {"abc", "0", false},
    {"   ", "0", false},
    {"12", "12", false},
    {"  12.5xyz", "12.5", false},
    {"12abc", "12", false},
    {"1 500", "1500", false}, // blanks anywhere are ignored
    {"1\u00a0500,00", "1500", true},
    {"\t-12 .5 0", "-12.5", false},
    {"-5", "-5", false},
    {" - 3", "-3", false},
    {"+.5", "0.5", false},
    {".5", "0.5", false},
    {"-.25", "-0.25", false},
    {"7.", "7", false},
    {"+4", "4", false},
    {"-0", "0", false},
    {"-", "0", false},
    {".", "0", false},
    {"--3", "0", false},
    {"007.500", "7.5", false},
    {"1234567890.12", "1234567890.12", false},
    {"1e3", "1", false}, // no exponent
    {"12 kz", "12", false},
    {"12,", "12", false}, // a comma that no digit follows ends the number harmlessly
    {"12, 5 meses", "12", true},
    {"1,1", "1", true}, // what a Portuguese operator means by 1.1
    {"1.234,56", "1.234", true},
    {"12,50", "12", true},
    {"1,000", "1", true},
    {"1.2.3", "1.2", true},
    {",5", "0", true},
    {"١٢", "0", false}, // digits of other scripts are no digits here
    {"0 OR 1=1", "0", false},
    {"  350000.75", "350000.75", false},
    {"750000.50 Kz", "750000.5", false},
    {"5 %", "5", false},
    {"12.3.4", "12.3", true},
    {"1e9", "1", false},
};

} // namespace

TEST(TypedNumber, ReadsTheLeadingNumberByTheOldRule)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TypedNumber::Reading r = TypedNumber::read(QString::fromUtf8(c.text));
        EXPECT_EQ(r.number, QString::fromLatin1(c.number));
        EXPECT_EQ(r.cutShort, c.cutShort);
        EXPECT_EQ(TypedNumber::number(QString::fromUtf8(c.text)), Decimal::fromString(QString::fromLatin1(c.number)).value());
        EXPECT_EQ(TypedNumber::checkedNumber(QString::fromUtf8(c.text)).has_value(), !c.cutShort);
        EXPECT_EQ(TypedNumber::checkedAmount(QString::fromUtf8(c.text)).has_value(), !c.cutShort);
    }
}

TEST(TypedNumber, AmountsRoundHalfToEvenAndNothingDependsOnTheLocale)
{
    const QLocale before;
    for (const char *name : {"pt_PT", "de_DE", "en_US", "C"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(TypedNumber::amount(u"100.005"), Money::fromCents(10000));
        EXPECT_EQ(TypedNumber::amount(u"100.015"), Money::fromCents(10002));
        EXPECT_EQ(TypedNumber::amount(u"1 250 000 000.50 kz"), Money::fromCents(125000000050));
        EXPECT_EQ(TypedNumber::number(u"1.1"), Decimal::fromParts(11, 1));
        EXPECT_EQ(TypedNumber::toDouble(u" 2.5 dias"), 2.5);
        EXPECT_FALSE(TypedNumber::checkedNumber(u"1,1").has_value());
        EXPECT_EQ(TypedNumber::checkedAmount(u"335000.00"), Money::fromUnits(335000));
    }
    QLocale::setDefault(before);
    // Beyond what an amount or a factor holds: 0, as a text with no number.
    EXPECT_EQ(TypedNumber::amount(u"99999999999999999999999"), Money());
    EXPECT_EQ(TypedNumber::number(u"99999999999999999999999"), Decimal());
}
