/*
 * Keeps named values in a list in write order, each name at most once, since WriteProperty erases
 * the old entry before appending. A value equal to its given default is not stored at all, so
 * ReadProperty hands back the reader's own default for it. sameValue decides that equality with
 * pixmap and font rules. Copies duplicate the list, so two bags never share entries.
 */
#include "PropertyBag.h"

#include <QFont>
#include <QImage>
#include <QPixmap>

namespace Veltrix {

class PropertyBagPrivate {
public:
    QList<std::pair<QString, QVariant>> entries;
};

PropertyBag::PropertyBag() : d(std::make_unique<PropertyBagPrivate>()) {}

PropertyBag::PropertyBag(const PropertyBag &other) : d(std::make_unique<PropertyBagPrivate>(*other.d)) {}

PropertyBag &PropertyBag::operator=(const PropertyBag &other)
{
    if (this != &other)
        *d = *other.d;
    return *this;
}

PropertyBag::~PropertyBag() = default;

int PropertyBag::size() const
{
    return int(d->entries.size());
}

void PropertyBag::clear()
{
    d->entries.clear();
}

// Pixmaps match by cache key or else by pixel image, and a null pixmap matches only another null
// one; a null and a non-null variant never match.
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
    for (auto it = d->entries.begin(); it != d->entries.end(); ++it) {
        if (it->first == name) {
            d->entries.erase(it);
            break;
        }
    }
    // An invalid default means the value is always stored; e.g. writing true with default true
    // leaves no entry.
    if (defaultValue.isValid() && sameValue(value, defaultValue))
        return;
    d->entries.append({name, value});
}

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    for (const auto &[n, v] : d->entries)
        if (n == name)
            return v;
    return defaultValue;
}

bool PropertyBag::contains(const QString &name) const
{
    for (const auto &e : d->entries)
        if (e.first == name)
            return true;
    return false;
}

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const auto &e : d->entries)
        out << e.first;
    return out;
}

} // namespace Veltrix
