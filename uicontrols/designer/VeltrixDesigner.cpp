#include "VeltrixDesigner.h"

#include "Factory.h"
#include "Twips.h"
#include "UserControl.h"

#include <QPainter>
#include <QPixmap>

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

const ControlEntry Entries[] = {
    {"Veltrix.Button", "Veltrix::Button", "Button.h", "Colour-state button", ButtonRules::NewSize, buttonIcon},
    {"Veltrix.TextBox", "Veltrix::TextBox", "TextBox.h", "Filtering text box", TextBoxRules::NewSize, textBoxIcon},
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

QWidget *DesignerControl::createWidget(QWidget *parent)
{
    QWidget *w = Veltrix::create(QString::fromLatin1(m_entry.progId), parent);
    if (auto *control = qobject_cast<UserControl *>(w); control && m_designMode)
        control->setAmbientUserMode(false);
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
