#pragma once

#include "VeltrixExport.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace Veltrix {

class PropertyBagPrivate;

// The saved properties of one control on a host form: values by name, in the order they were
// written. A value equal to its default is left out when written, and the default comes back
// when an absent value is read.
class VELTRIX_EXPORT PropertyBag {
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
    void clear();

    // Whether two saved values count as equal (pictures by their contents, fonts by their
    // attributes, numbers by value).
    static bool sameValue(const QVariant &a, const QVariant &b);

private:
    std::unique_ptr<PropertyBagPrivate> d;
};

} // namespace Veltrix
