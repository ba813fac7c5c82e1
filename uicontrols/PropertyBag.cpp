#include "PropertyBag.h"

#include <QFont>
#include <QImage>
#include <QPixmap>

namespace Veltrix {

bool PropertyBag::sameValue(const QVariant &a, const QVariant &b)
{
    const int pixmap = QMetaType::QPixmap;
    if (a.typeId() == pixmap || b.typeId() == pixmap) {
        const QPixmap pa = a.value<QPixmap>();
        const QPixmap pb = b.value<QPixmap>();
        if (pa.isNull() || pb.isNull())
            return pa.isNull() == pb.isNull();
        return pa.cacheKey() == pb.cacheKey() || pa.toImage() == pb.toImage();
    }
    if (a.typeId() == QMetaType::QFont && b.typeId() == QMetaType::QFont)
        return a.value<QFont>() == b.value<QFont>();
    if (a.isNull() != b.isNull())
        return false;
    return a == b;
}

void PropertyBag::WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->first == name) {
            m_entries.erase(it);
            break;
        }
    }
    if (defaultValue.isValid() && sameValue(value, defaultValue))
        return;
    m_entries.append({name, value});
}

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    for (const auto &[n, v] : m_entries)
        if (n == name)
            return v;
    return defaultValue;
}

bool PropertyBag::contains(const QString &name) const
{
    for (const auto &e : m_entries)
        if (e.first == name)
            return true;
    return false;
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const auto &e : m_entries)
        out << e.first;
    return out;
}

} // namespace Veltrix
