/*
 * Keeps one control's saved properties as name-value pairs in a private list, copied deep on copy
 * and assignment so two bags never share entries. WriteProperty keeps each name at most once;
 * ReadProperty, contains and names scan the list from the front.
 */
#include "PropertyBag.h"

namespace ReaderHub {

class Q_DECL_HIDDEN PropertyBagPrivate {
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

void PropertyBag::WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    // Removing first moves a rewritten name to the end of names(), and writing a value equal to a
    // valid default also drops the earlier value, so a later read returns the caller's default.
    d->entries.removeIf([&](const auto &e) { return e.first == name; });
    if (defaultValue.isValid() && value == defaultValue)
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

} // namespace ReaderHub
