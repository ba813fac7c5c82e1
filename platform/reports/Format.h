#pragma once

#include <QString>
#include <QVariant>

namespace Reports {

// Text of a value for a report. The format is either a number pattern ("#,##0.00",
// "#,###.00", "0", "0.0%", "$ #,##0.00;($ #,##0.00);-": sections for positive, negative and
// zero values) or a date pattern in Qt's letters ("dd/MM/yyyy", "MMMM yyyy", "dd/MM/yyyy HH:mm").
// Dates held as ISO text (as SQLite gives them) are read as dates. Without a format, dates print
// as dd/MM/yyyy and numbers as they are. A Null value prints nothing.
QString formatValue(const QVariant &value, const QString &format);

// The number pattern alone; exposed for the tests.
QString formatNumber(double value, const QString &pattern);

// A value read as a number: numbers as they are, text by its leading number; ok tells whether
// the value was a number at all.
double toNumber(const QVariant &value, bool *ok = nullptr);

// The same formats as a spreadsheet writes them (the workbook export). A number pattern keeps its
// digits, grouping, point, per cent and sections, other text quoted; a date pattern in Qt's
// letters gets the spreadsheet's (month M becomes m, hour H becomes h, quoted text stays text).
QString excelNumberFormat(const QString &pattern);
QString excelDateFormat(const QString &pattern);

} // namespace Reports
