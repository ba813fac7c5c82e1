#pragma once

#include "Money.h"

#include <QString>
#include <QStringView>
#include <optional>

// Numbers that operators type, read in one way everywhere, as the old platform read them: blanks
// anywhere in the text are ignored, then come an optional sign, digits, one decimal point "." and
// more digits; reading stops at the first other character, and a text that begins with no number
// reads as 0 ("12abc" is 12, " - 3" is -3, "1 500" is 1500, "+.5" is 0.5). The locale plays no
// part: a workstation set to Portuguese reads "1.5" as one and a half, as every other does.
namespace TypedNumber {

struct Reading {
    // The leading number as plain decimal text: "-12.5", "1500", "0" (no "+", no "-0", no
    // leading zeros, no trailing zeros of the fraction).
    QString number;
    // The text goes on, after the leading number, with a decimal comma or point followed by a
    // digit ("1,1", "1.234,56", "12,50", "1.2.3"): the leading number is not what the operator
    // meant, and a box of money or of a rate refuses the text rather than store that number.
    bool cutShort = false;
    // The leading number is not the whole of the text, blanks apart: an exponent ("1e3"), letters
    // or signs after the digits ("12abc", "12 kz", "5 %"), digits of another script ("１２３",
    // "٣"), a sign or a point without a digit ("+", "-", "."). Not so for a text that holds no
    // digit of any script and starts with no sign or point ("", "abc"): that one reads as 0, as
    // it always has. A box of money or of a rate refuses such a text (see checkedAmount).
    bool notWhole = false;
    // The digits typed after the decimal point, zeros at the end included ("2500.550" has 3).
    int decimals = 0;
};

Reading read(QStringView text);

// The leading number, exact to nine decimal places (further places rounded half to even); 0 for a
// number beyond Decimal's range.
Decimal number(QStringView text);
// The leading number as an amount, rounded half to even to the cent; 0 beyond Money's range.
Money amount(QStringView text);
// The leading number as a double, for the numbers kept as doubles (days, minutes, item data).
double toDouble(QStringView text);

// The largest amount, either sign, that a box of money takes: 9,999,999,999,999.99. Every money
// column keeps it to the cent on both engines (PostgreSQL's NUMERIC(18,2) up to 10^16, SQLite's
// REAL up to about 10^13, see Money::fromReal).
inline constexpr Money MaxAmount = Money::fromCents(999'999'999'999'999);

// Whether a box of money or of a rate refuses the text: cut short, or more than its leading
// number (see Reading). Such a text stores nothing; the box shows its message.
bool refused(const Reading &reading);

// The forms for boxes of money and rates: nothing when the text is refused (above), or when its
// number is beyond what the box holds: MaxAmount for an amount, Decimal's range (some nine
// thousand million) for a factor. A box of money also refuses more than two decimals ("1.234",
// "0.001"): it would store another amount, and where the office groups thousands with a point the
// operator may have meant a thousand times more. Factors keep their nine places.
std::optional<Decimal> checkedNumber(QStringView text);
std::optional<Money> checkedAmount(QStringView text);

// The strict whole-text form, for boxes that take a number only when their whole text is one (a
// setting of the salary run, the normalisation's minutes, an employee number): apart from blanks
// around it and between its sign and its digits, the text is exactly one number: an optional
// sign, digits with an optional "." and digits, at least one digit. Nothing for any other text:
// an exponent ("1e3"), a blank inside the number ("1 500"), anything after it ("12abc", "12,50"),
// no digit at all ("", "abc", "+", "."). The reading is that of read() above.
std::optional<Reading> whole(QStringView text);
// The number of a whole text, exact to nine places; nothing beyond Decimal's range.
std::optional<Decimal> wholeNumber(QStringView text);
// The number of a whole text as an amount; nothing beyond MaxAmount or with more than two
// decimals.
std::optional<Money> wholeAmount(QStringView text);

// The message of a box that refuses a text, where its window has no message of its own.
QString invalidInputText();

} // namespace TypedNumber
