#pragma once

#include "Money.h"

#include <QString>
#include <QStringView>

// How a number is shown by a pattern, on screen and on paper: "#,##0.00", "#,###.00", "0",
// "0.0%", "$ #,##0.00;($ #,##0.00);-". `0` is a digit always shown, `#` a digit shown when
// needed, `,` groups thousands with ",", `.` is the decimal point, `%` multiplies by a hundred,
// other text is kept; up to three sections, for positive, negative and zero values; a section
// without digits prints as it stands (and tells zero from other values to the cent). A value that
// prints as zero by the first section takes the zero section; a negative value without a section
// of its own gets a "-" in front. Rounding is half away from zero on the printed decimals.
//
// Amounts and factors format exactly from their digits: 1234.5 by "#,###.00" is "1,234.50", 0 is
// ".00", whatever binary fraction the value would have as a double.
namespace NumberFormat {

QString format(const Money &amount, QStringView pattern);
QString format(const Decimal &value, QStringView pattern);
// For numbers that are no amount (counts, averages, hours kept as doubles): the value times
// 10^decimals plus a half, plus 10^-7 so that a value stored from a short decimal (2.675, whose
// double lies just below it) rounds as that decimal does, cut to a whole number.
QString format(double value, QStringView pattern);

// The pattern of amounts in lists and grids: thousands grouped, always two decimals, zero as ".00".
inline QString groupedAmount(const Money &amount)
{
    return format(amount, u"#,###.00");
}

} // namespace NumberFormat
