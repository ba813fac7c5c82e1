#pragma once

#include <QVariant>

class QComboBox;

// The BasData helpers that work on widgets.
namespace BasData {

// Index of the first combo item whose item data equals the number at the start of value's
// text; -1 for an empty list, a Null or blank value, or no match.
int FindItemDataIndex(const QComboBox *combo, const QVariant &value);

} // namespace BasData
