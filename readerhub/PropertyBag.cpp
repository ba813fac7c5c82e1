#include "PropertyBag.h"

namespace ReaderHub {

void PropertyBag::WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    m_entries.removeIf([&](const auto &e) { return e.first == name; });
    if (defaultValue.isValid() && value == defaultValue)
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

} // namespace ReaderHub
