#pragma once

#include <QString>

class QAbstractItemView;

// Number and date columns of the program's lists never show a value cut off: every list and
// table widens such a column to hold its widest value over all its rows, and its caption, in the
// list's current font. The width a window gives a column stays its minimum; text columns keep
// the width they were given.
//
// A column counts as a number or date column when every value it shows is a number, an amount,
// a date or a time (digits with their separators, an optional sign, brackets or per cent, and
// a currency code of up to three letters).
namespace ColumnFit {

// Watches every item view of the application from now on: a view is fitted when it is shown,
// when its rows change and when its font changes. Called once by each program at start.
void install();

// Fits one view at once (also what install() does for each view); attaches the watcher to it
// when it has none, so that later changes are fitted too.
void fit(QAbstractItemView *view);

// Whether a shown value counts as a number or a date.
bool isNumberOrDate(const QString &text);

} // namespace ColumnFit
