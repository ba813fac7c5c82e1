#include "VeltrixDesigner.h"

#include "Factory.h"
#include "Twips.h"
#include "UserControl.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QUndoStack>
#include <QtDesigner/abstractformwindow.h>

namespace Veltrix {

namespace {

// The widget-box pictures, 16 x 15 like the toolbox bitmaps of the forms runtime.
constexpr QSize IconSize{16, 15};

QIcon textBoxIcon()
{
    QPixmap pm(IconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    p.drawRect(0, 3, 15, 9);
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.drawText(QRect(2, 3, 9, 9), Qt::AlignCenter, QStringLiteral("1"));
    p.drawLine(11, 5, 11, 10); // the caret
    p.end();
    return QIcon(pm);
}

QIcon buttonIcon()
{
    QPixmap pm(IconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(QColor(0xFF, 0xFF, 0x00));
    p.drawRect(0, 2, 15, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x00, 0x00));
    p.drawRect(3, 5, 10, 5);
    p.end();
    return QIcon(pm);
}

// A blank widget-box picture and a painter on it.
struct IconCanvas {
    QPixmap pm{IconSize};
    QPainter p;
    IconCanvas()
    {
        pm.fill(Qt::transparent);
        p.begin(&pm);
    }
    QIcon done()
    {
        p.end();
        return QIcon(pm);
    }
};

QIcon cadreIcon()
{
    IconCanvas c;
    c.p.fillRect(0, 0, 16, 15, QColor(0x00, 0x00, 0xC0));
    c.p.fillRect(2, 2, 12, 3, QColor(0x00, 0x80, 0x00));
    c.p.fillRect(2, 6, 12, 7, QColor(0x00, 0xC0, 0xC0));
    return c.done();
}

QIcon laeblIcon()
{
    IconCanvas c;
    c.p.setPen(QColor(0xFF, 0x00, 0x00));
    c.p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("Ab"));
    return c.done();
}

QIcon moverIcon()
{
    IconCanvas c;
    c.p.fillRect(1, 0, 14, 14, QColor(0x00, 0xC0, 0x00));
    c.p.setPen(Qt::black);
    c.p.drawLine(8, 2, 8, 12);
    c.p.drawLine(3, 7, 13, 7);
    return c.done();
}

QIcon imageIcon()
{
    IconCanvas c;
    c.p.setPen(QColor(0x40, 0x40, 0x40));
    c.p.setBrush(QColor(0xC0, 0xE0, 0xFF));
    c.p.drawRect(0, 1, 15, 12);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor(0x00, 0x80, 0x00));
    c.p.drawPolygon(QPolygon{{1, 12}, {6, 5}, {10, 9}, {12, 7}, {15, 12}});
    return c.done();
}

QIcon unLoaderIcon()
{
    IconCanvas c;
    c.p.fillRect(2, 1, 12, 12, QColor(0xFF, 0x00, 0x00));
    c.p.setPen(QPen(Qt::white, 2));
    c.p.drawLine(5, 4, 11, 10);
    c.p.drawLine(11, 4, 5, 10);
    return c.done();
}

const ControlEntry Entries[] = {
    {"Veltrix.Cadre", "Veltrix::Cadre", "veltrix/Cadre.h", "Caption frame", CadreRules::NewSize, cadreIcon, true},
    {"Veltrix.Button", "Veltrix::Button", "veltrix/Button.h", "Colour-state button", ButtonRules::NewSize, buttonIcon},
    {"Veltrix.Mover", "Veltrix::Mover", "veltrix/Mover.h", "Form mover", FixedControlRules::Size, moverIcon},
    {"Veltrix.TextBox", "Veltrix::TextBox", "veltrix/TextBox.h", "Filtering text box", TextBoxRules::NewSize, textBoxIcon},
    {"Veltrix.Laebl", "Veltrix::Laebl", "veltrix/Laebl.h", "Timed message label", LaeblRules::NewSize, laeblIcon},
    {"Veltrix.Img4MsAccessRpt", "Veltrix::Img4MsAccessRpt", "veltrix/Img4MsAccessRpt.h", "Picture holder",
     ImageHolderRules::NewSize, imageIcon},
    {"Veltrix.UnLoader", "Veltrix::UnLoader", "veltrix/UnLoader.h", "Close button", FixedControlRules::Size, unLoaderIcon},
};

} // namespace

DesignerControl::DesignerControl(const ControlEntry &entry, QObject *parent) : QObject(parent), m_entry(entry) {}

QString DesignerControl::name() const
{
    return QString::fromLatin1(m_entry.className);
}
QString DesignerControl::group() const
{
    return QStringLiteral("Veltrix");
}
QString DesignerControl::toolTip() const
{
    return QString::fromLatin1(m_entry.toolTip);
}
QString DesignerControl::whatsThis() const
{
    return toolTip();
}
QString DesignerControl::includeFile() const
{
    return QString::fromLatin1(m_entry.includeFile);
}
QIcon DesignerControl::icon() const
{
    return m_entry.icon();
}

void DesignerControl::initialize(QDesignerFormEditorInterface *core)
{
    m_initialized = true;
    m_designMode = core != nullptr;
}

namespace {

// Designer's form editor holds its forms in form windows; its form preview is a form of its own.
bool insideFormWindow(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w->inherits("QDesignerFormWindowInterface"))
            return true;
    return false;
}

QDesignerFormWindowInterface *formWindowOf(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w->inherits("QDesignerFormWindowInterface"))
            return static_cast<QDesignerFormWindowInterface *>(w);
    return nullptr;
}

// Designer records every property it sets as a change of the form, a refused one too: the form
// would count as modified and the property as changed by hand, though nothing changed. The record
// of the refused change is taken back, so the form is as it was before: Designer undoes it (its
// undo puts the kept value back, which the control takes quietly, and clears the property's
// changed mark) and, marked obsolete, drops it from its history. (The form window is reached by
// its interface's virtual functions only, so that the plug-in links nothing of Designer's own
// library.)
void takeBackRefusedChange(UserControl *control, const QString &name)
{
    QDesignerFormWindowInterface *form = formWindowOf(control);
    QUndoStack *history = form ? form->commandHistory() : nullptr;
    if (!history || history->index() == 0 || history->index() != history->count())
        return;
    const QUndoCommand *last = history->command(history->index() - 1);
    const QString refused = QCoreApplication::translate("Command", "Changed '%1' of '%2'").arg(name, control->objectName());
    if (!last || last->text() != refused)
        return; // not this control's change alone: leave Designer's history as it is
    const_cast<QUndoCommand *>(last)->setObsolete(true);
    control->setQuietRefusals(true);
    history->setIndex(history->index() - 1);
    control->setQuietRefusals(false);
}

// Designer's property editor shows the value it set; after a refusal it is told the kept one.
// Its editor of the row was changing state when the value was refused and may still show the
// refused one while the editor's own record holds the kept one; a value equal to that record
// reaches no editor, so a Boolean is given its opposite first. (Reached by its slot.)
void showKeptValue(UserControl *control, const QString &name)
{
    const QVariant kept = control->property(name.toLatin1().constData());
    for (QWidget *w : QApplication::allWidgets()) {
        if (!w->inherits("QDesignerPropertyEditorInterface"))
            continue;
        if (kept.typeId() == QMetaType::Bool)
            QMetaObject::invokeMethod(w, "setPropertyValue", Q_ARG(QString, name), Q_ARG(QVariant, QVariant(!kept.toBool())),
                                      Q_ARG(bool, false));
        QMetaObject::invokeMethod(w, "setPropertyValue", Q_ARG(QString, name), Q_ARG(QVariant, kept), Q_ARG(bool, false));
    }
}

} // namespace

QWidget *DesignerControl::createWidget(QWidget *parent)
{
    QWidget *w = Veltrix::create(QString::fromLatin1(m_entry.progId), parent);
    auto *control = qobject_cast<UserControl *>(w);
    // The form editor's instances are design-time ones; the form preview's run.
    if (!control || !m_designMode || (parent && !insideFormWindow(parent)))
        return w;
    control->setAmbientUserMode(false);
    QObject::connect(control, &UserControl::propertyRefused, control, [control](const QString &name) {
        // After Designer has finished applying the value it was given (and recorded it).
        QTimer::singleShot(0, control, [control, name] {
            takeBackRefusedChange(control, name);
            showKeptValue(control, name);
        });
    });
    return w;
}

QString DesignerControl::domXml() const
{
    const QSize px = twipsToPixels(m_entry.newSize);
    const QString cls = name();
    const QString instance = cls.mid(cls.lastIndexOf(QLatin1Char(':')) + 1);
    return QStringLiteral("<ui language=\"c++\" displayname=\"%1\">\n"
                          " <widget class=\"%2\" name=\"%3\">\n"
                          "  <property name=\"geometry\">\n"
                          "   <rect><x>0</x><y>0</y><width>%4</width><height>%5</height></rect>\n"
                          "  </property>\n"
                          " </widget>\n"
                          "</ui>\n")
        .arg(instance, cls, instance.at(0).toLower() + instance.mid(1))
        .arg(px.width())
        .arg(px.height());
}

VeltrixDesignerCollection::VeltrixDesignerCollection(QObject *parent) : QObject(parent)
{
    for (const ControlEntry &e : Entries)
        m_widgets.append(new DesignerControl(e, this));
}

} // namespace Veltrix
