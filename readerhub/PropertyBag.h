#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace ReaderHub {

class PropertyBagPrivate;

// The saved properties of one control on a host form: values by name, in the order written. A
// value equal to its default is left out when written; reading an absent value gives the default.
class PropertyBag {
public:
    PropertyBag();
    PropertyBag(const PropertyBag &other);
    PropertyBag &operator=(const PropertyBag &other);
    ~PropertyBag();

    void WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue = QVariant());
    QVariant ReadProperty(const QString &name, const QVariant &defaultValue = QVariant()) const;

    bool contains(const QString &name) const;
    QStringList names() const; // in the order written
    int size() const;

private:
    std::unique_ptr<PropertyBagPrivate> d;
};

} // namespace ReaderHub
