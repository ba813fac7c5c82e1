#include "BasDataWidgets.h"

#include <QComboBox>

namespace BasData {

namespace {

// VB's Val(): the number at the start of a text ("12abc" gives 12, "abc" gives 0).
double leadingNumber(const QString &text)
{
    const QString s = text.trimmed();
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        ++i;
    while (i < s.size() && s[i].isDigit())
        ++i;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s[i].isDigit())
            ++i;
    }
    bool ok = false;
    const double v = s.left(i).toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

int FindItemDataIndex(const QComboBox *combo, const QVariant &value)
{
    if (!combo || combo->count() == 0 || value.isNull() || !value.isValid() || value.toString().trimmed().isEmpty())
        return -1;
    const double wanted = leadingNumber(value.toString());
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant d = combo->itemData(i);
        if (!d.isNull() && d.isValid() && leadingNumber(d.toString()) == wanted)
            return i;
    }
    return -1;
}

} // namespace BasData
