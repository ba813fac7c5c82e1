#include "CorvaneWidget.h"

#include <QLabel>
#include <QPainter>

namespace ReaderHub {

namespace {

// 480 twips at 15 twips to the pixel.
constexpr int SidePixels = 32;

} // namespace

// The control the widget holds and the label that shows its icon.
class Q_DECL_HIDDEN CorvaneWidgetPrivate {
public:
    std::unique_ptr<Corvane> control;
    QLabel *Picture1 = nullptr;
};

CorvaneWidget::CorvaneWidget(QWidget *parent) : QWidget(parent), d(std::make_unique<CorvaneWidgetPrivate>())
{
    d->control = std::make_unique<Corvane>();
    setUp();
}

CorvaneWidget::CorvaneWidget(const Terminals::ControlRegistry &registry, CorvaneHooks hooks, QWidget *parent)
    : QWidget(parent), d(std::make_unique<CorvaneWidgetPrivate>())
{
    d->control = std::make_unique<Corvane>(registry, std::move(hooks));
    setUp();
}

CorvaneWidget::~CorvaneWidget() = default;

Corvane &CorvaneWidget::control()
{
    return *d->control;
}

void CorvaneWidget::setUp()
{
    setFixedSize(SidePixels, SidePixels);
    d->Picture1 = new QLabel(this);
    d->Picture1->setObjectName(QStringLiteral("Picture1"));
    d->Picture1->setGeometry(0, 0, SidePixels, SidePixels);
    d->Picture1->setPixmap(icon());
    CorvaneHooks &hooks = d->control->hooks();
    auto hostNotice = hooks.changed;
    hooks.changed = [this, hostNotice](const QString &name) {
        if (hostNotice)
            hostNotice(name);
        emit propertyChanged(name);
        update();
    };
    // A new instance: the forms runtime's InitProperties. A form being loaded sets the saved
    // values through the properties afterwards.
    d->control->InitProperties();
}

QPixmap CorvaneWidget::icon()
{
    // A terminal with its fingerprint window: a dark body, a green display and a reader.
    QPixmap pm(SidePixels, SidePixels);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.setBrush(QColor(0x40, 0x48, 0x58));
    p.drawRoundedRect(QRectF(3.5, 1.5, 25, 29), 4, 4);
    p.setBrush(QColor(0x30, 0xC0, 0x60));
    p.drawRect(QRectF(7.5, 5.5, 17, 8));
    p.setBrush(QColor(0xD0, 0xA0, 0x40));
    p.drawEllipse(QRectF(10.5, 17.5, 11, 10));
    p.setPen(QPen(QColor(0x60, 0x40, 0x10), 1));
    for (int r = 1; r <= 3; ++r)
        p.drawArc(QRectF(16 - 1.5 * r, 22.5 - 1.5 * r, 3 * r, 3 * r), 0, 180 * 16);
    p.end();
    return pm;
}

int CorvaneWidget::UseingVer() const
{
    return d->control->UseingVer();
}

bool CorvaneWidget::ReadMark() const
{
    return Corvane::storedReadMark();
}

int CorvaneWidget::CommPort() const
{
    return Corvane::storedCommPort();
}

void CorvaneWidget::restore(const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    // As loading a saved form does: the stored values are read back from a bag that holds the
    // new one, and nothing reaches a terminal control.
    PropertyBag bag;
    d->control->WriteProperties(bag);
    bag.WriteProperty(name, value, defaultValue);
    d->control->ReadProperties(bag);
}

void CorvaneWidget::setUseingVer(int value)
{
    restore(QStringLiteral("UseingVer"), qint32(value), qint32(0));
}

void CorvaneWidget::setReadMark(bool value)
{
    restore(QStringLiteral("ReadMark"), value, false);
}

void CorvaneWidget::setCommPort(int value)
{
    restore(QStringLiteral("CommPort"), qint32(value), qint32(0));
}

} // namespace ReaderHub
