/*
 * Maps programmatic names to constructors through one fixed table. create scans it for the first
 * name that matches without regard to case and builds that control under the given parent. progIds
 * lists the same table's names in table order.
 */
#include "Factory.h"

#include "Button.h"
#include "Cadre.h"
#include "Img4MsAccessRpt.h"
#include "Laebl.h"
#include "Mover.h"
#include "TextBox.h"
#include "UnLoader.h"

namespace Veltrix {

namespace {

struct Creatable {
    const char *progId;
    // Builds a new control with the given parent, which then owns it through Qt's parent chain;
    // with a null parent the caller owns it.
    QWidget *(*make)(QWidget *parent);
};

// The public controls; DateSupervisor is private to TextBox and not here.
const Creatable Controls[] = {
    {"Veltrix.Cadre", [](QWidget *p) -> QWidget * { return new Cadre(p); }},
    {"Veltrix.Button", [](QWidget *p) -> QWidget * { return new Button(p); }},
    {"Veltrix.Mover", [](QWidget *p) -> QWidget * { return new Mover(p); }},
    {"Veltrix.TextBox", [](QWidget *p) -> QWidget * { return new TextBox(p); }},
    {"Veltrix.Laebl", [](QWidget *p) -> QWidget * { return new Laebl(p); }},
    {"Veltrix.Img4MsAccessRpt", [](QWidget *p) -> QWidget * { return new Img4MsAccessRpt(p); }},
    {"Veltrix.UnLoader", [](QWidget *p) -> QWidget * { return new UnLoader(p); }},
};

} // namespace

QWidget *create(const QString &progId, QWidget *parent)
{
    for (const Creatable &c : Controls)
        if (progId.compare(QLatin1String(c.progId), Qt::CaseInsensitive) == 0)
            return c.make(parent);
    // An unknown or empty name falls through every entry and gives nullptr.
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
