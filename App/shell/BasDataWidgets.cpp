#include "BasDataWidgets.h"
#include "TypedNumber.h"

#include <QComboBox>

namespace BasData {

// Finds the combo item whose numeric item data equals a given value.
int FindItemDataIndex(const QComboBox *combo, const QVariant &value)
{
    if (!combo || combo->count() == 0 || value.isNull() || !value.isValid() || value.toString().trimmed().isEmpty())
        return -1;
    const double wanted = TypedNumber::toDouble(value.toString());
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant d = combo->itemData(i);
        if (!d.isNull() && d.isValid() && TypedNumber::toDouble(d.toString()) == wanted)
            return i;
    }
    return -1;
}

} // namespace BasData
