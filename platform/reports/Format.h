#pragma once

#include <QString>
#include <QVariant>

namespace Reports {

// Text of a value for a report. The format is either a number pattern ("#,##0.00",
// "#,###.00", "0", "0.0%", "$ #,##0.00;($ #,##0.00);-": sections for positive, negative and
// zero values; NumberFormat.h) or a date pattern in Qt's letters ("MMMM yyyy", "HH:mm").
// Dates held as ISO text (as SQLite gives them) are read as dates. Without a format, dates print
// in the date's display form (WallClock.h, with the time to the minute when it is not midnight)
// and numbers as they are. An amount (Money) or a factor (Decimal) prints exactly from its
// digits; a double by the rounding of NumberFormat's double form. A Null value prints nothing.
QString formatValue(const QVariant &value, const QString &format);

// The number pattern alone, for numbers that are no amount; exposed for the tests.
QString formatNumber(double value, const QString &pattern);

// A value read as a number: numbers as they are (an amount or a factor as the double nearest it,
// for ordering and for the engine's counts and averages), text by its leading number; ok tells
// whether the value was a number at all.
double toNumber(const QVariant &value, bool *ok = nullptr);

// The same formats as a spreadsheet writes them (the workbook export). A number pattern keeps its
// digits, grouping, point, per cent and sections, other text quoted; a date pattern in Qt's
// letters gets the spreadsheet's (month M becomes m, hour H becomes h, quoted text stays text).
QString excelNumberFormat(const QString &pattern);
QString excelDateFormat(const QString &pattern);

} // namespace Reports
