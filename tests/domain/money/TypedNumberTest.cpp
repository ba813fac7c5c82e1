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
    bool notWhole;
};

const Case cases[] = {
    {"", "0", false, false},
    {"abc", "0", false, false}, // no number at all: 0, as the old rule reads it
    {"   ", "0", false, false},
    {"12", "12", false, false},
    {"  12.5xyz", "12.5", false, true},
    {"12abc", "12", false, true},
    {"1 500", "1500", false, false}, // blanks anywhere are ignored
    {"1\u00a0500,00", "1500", true, true},
    {"\t-12 .5 0", "-12.5", false, false},
    {"-5", "-5", false, false},
    {" - 3", "-3", false, false},
    {"+.5", "0.5", false, false},
    {".5", "0.5", false, false},
    {"-.25", "-0.25", false, false},
    {"7.", "7", false, false},
    {"+4", "4", false, false},
    {"-0", "0", false, false},
    {"-", "0", false, true}, // a lone sign or point is no number, nor is it "nothing typed"
    {"+", "0", false, true},
    {".", "0", false, true},
    {"--3", "0", false, true},
    {"-abc", "0", false, true},
    {"007.500", "7.5", false, false},
    {"1234567890.12", "1234567890.12", false, false},
    {"1e3", "1", false, true}, // no exponent
    {"12 kz", "12", false, true},
    {"12,", "12", false, true},
    {"12, 5 meses", "12", true, true},
    {"1,1", "1", true, true}, // what a Portuguese operator means by 1.1
    {"1.234,56", "1.234", true, true},
    {"12,50", "12", true, true},
    {"1,000", "1", true, true},
    {"1.2.3", "1.2", true, true},
    {",5", "0", true, true},
    {"١٢", "0", false, true}, // digits of other scripts are no digits here, and no 0 either
    {"٣", "0", false, true},
    {"１２３", "0", false, true},
    {"x12", "0", false, true},
    {"0 OR 1=1", "0", false, true},
    {"  350000.75  ", "350000.75", false, false},
    {"750000.50 Kz", "750000.5", false, true},
    {"5 %", "5", false, true},
    {"12.3.4", "12.3", true, true},
    {"1e9", "1", false, true},
};

} // namespace

TEST(TypedNumber, ReadsTheLeadingNumberByTheOldRule)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TypedNumber::Reading r = TypedNumber::read(QString::fromUtf8(c.text));
        EXPECT_EQ(r.number, QString::fromLatin1(c.number));
        EXPECT_EQ(r.cutShort, c.cutShort);
        EXPECT_EQ(r.notWhole, c.notWhole);
        EXPECT_EQ(TypedNumber::refused(r), c.cutShort || c.notWhole);
        EXPECT_EQ(TypedNumber::number(QString::fromUtf8(c.text)), Decimal::fromString(QString::fromLatin1(c.number)).value());
        EXPECT_EQ(TypedNumber::checkedNumber(QString::fromUtf8(c.text)).has_value(), !c.cutShort && !c.notWhole);
        // A box of money also refuses a third decimal, even a zero ("007.500").
        const bool thirdDecimal = QByteArray(c.text) == "007.500";
        EXPECT_EQ(TypedNumber::checkedAmount(QString::fromUtf8(c.text)).has_value(), !c.cutShort && !c.notWhole && !thirdDecimal);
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
    // Beyond what an amount or a factor holds: 0 where the leading number is only read, nothing
    // in a box of money or of a rate.
    EXPECT_EQ(TypedNumber::amount(u"99999999999999999999999"), Money());
    EXPECT_EQ(TypedNumber::number(u"99999999999999999999999"), Decimal());
    EXPECT_FALSE(TypedNumber::checkedAmount(u"99999999999999999999").has_value());
    EXPECT_FALSE(TypedNumber::checkedNumber(u"99999999999999999999").has_value());
}

TEST(TypedNumber, ABoxOfMoneyHoldsWhatEveryMoneyColumnKeepsToTheCent)
{
    EXPECT_EQ(TypedNumber::checkedAmount(u"9999999999999.99"), TypedNumber::MaxAmount);
    EXPECT_EQ(TypedNumber::checkedAmount(u"-9999999999999.99"), -TypedNumber::MaxAmount);
    EXPECT_EQ(TypedNumber::checkedAmount(u"9999999999999.990"), std::nullopt); // a third decimal, even a zero, is refused
    for (const char16_t *beyond : {u"10000000000000", u"-9999999999999.995", u"92233720368547758.07", u"1000000000000000000000"})
        EXPECT_FALSE(TypedNumber::checkedAmount(beyond).has_value()) << QString::fromUtf16(beyond).toStdString();
    // A factor holds Decimal's range: about nine thousand million, to nine places.
    EXPECT_EQ(TypedNumber::checkedNumber(u"9223372036.854775807"), Decimal::fromNanos(9223372036854775807));
    EXPECT_FALSE(TypedNumber::checkedNumber(u"9223372036.854775808").has_value());
    EXPECT_FALSE(TypedNumber::checkedNumber(u"-99999999999").has_value());
}

TEST(TypedNumber, TheWholeTextFormTakesOneNumberAndNothingElse)
{
    const struct {
        const char *text;
        const char *number; // nullptr: not wholly a number
    } cases[] = {
        {"12", "12"},        {"  350000.75  ", "350000.75"},
        {"+7", "7"},         {"-5", "-5"},
        {" - 3", "-3"}, // a blank between the sign and the digits, as the boxes always took it
        {"5.", "5"},         {".5", "0.5"},
        {"007.500", "7.5"},  {"1e3", nullptr},   // no exponent
        {"1E3", nullptr},    {"1 500", nullptr}, // a blank inside the number
        {"12 .5", nullptr},  {"12abc", nullptr},
        {"12 kz", nullptr},  {"12,50", nullptr},
        {"1,000", nullptr},  {"1.2.3", nullptr},
        {"--3", nullptr},    {"+-3", nullptr},
        {"", nullptr},       {"   ", nullptr},
        {"abc", nullptr},    {"+", nullptr},
        {".", nullptr},      {"inf", nullptr},
        {"0x10", nullptr},   {"١٢", nullptr},
        {"１２３", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const std::optional<TypedNumber::Reading> whole = TypedNumber::whole(text);
        ASSERT_EQ(whole.has_value(), c.number != nullptr);
        EXPECT_EQ(TypedNumber::wholeNumber(text).has_value(), c.number != nullptr);
        EXPECT_EQ(TypedNumber::wholeAmount(text).has_value(), c.number != nullptr && text != QLatin1String("007.500"));
        if (whole) {
            EXPECT_EQ(whole->number, QString::fromLatin1(c.number));
        }
    }
    // Whole, but beyond what a factor or an amount holds.
    EXPECT_TRUE(TypedNumber::whole(u"99999999999999999999").has_value());
    EXPECT_FALSE(TypedNumber::wholeNumber(u"99999999999").has_value());
    EXPECT_EQ(TypedNumber::wholeAmount(u"99999999999"), Money::fromUnits(99999999999));
    EXPECT_FALSE(TypedNumber::wholeAmount(u"10000000000000").has_value());
    EXPECT_FALSE(TypedNumber::wholeAmount(u"0.125").has_value()); // a third decimal is refused, not rounded away
}
