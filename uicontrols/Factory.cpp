#include "Factory.h"

#include "Button.h"
#include "TextBox.h"

namespace Veltrix {

namespace {

struct Creatable {
    const char *progId;
    QWidget *(*make)(QWidget *parent);
};

// The public controls; DateSupervisor is private to TextBox and not here.
const Creatable Controls[] = {
    {"Veltrix.Button", [](QWidget *p) -> QWidget * { return new Button(p); }},
    {"Veltrix.TextBox", [](QWidget *p) -> QWidget * { return new TextBox(p); }},
};

} // namespace

QWidget *create(const QString &progId, QWidget *parent)
{
    for (const Creatable &c : Controls)
        if (progId.compare(QLatin1String(c.progId), Qt::CaseInsensitive) == 0)
            return c.make(parent);
    return nullptr;
}

QStringList progIds()
{
    QStringList out;
    for (const Creatable &c : Controls)
        out << QString::fromLatin1(c.progId);
    return out;
}

} // namespace Veltrix
