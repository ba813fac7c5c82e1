#include "Mover.h"

#include "Messages.h"
#include "Twips.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace Veltrix {

// The start timer, the hooked window and the drag under way.
class MoverPrivate {
public:
    QTimer *tmr = nullptr;
    QPointer<QWidget> m_form; // the hooked window
    bool m_enabled = false;
    bool m_dragging = false;
    QPointF m_start; // the last pointer position seen while not dragging
};

Mover::Mover(QWidget *parent) : UserControl(parent), d(std::make_unique<MoverPrivate>())
{
    d->tmr = new QTimer(this);
    setObjectName(QStringLiteral("Mover"));
    setFixedSize(twipsToPixels(FixedControlRules::Size));
    d->tmr->setObjectName(QStringLiteral("tmr"));
    d->tmr->setInterval(1000);
    connect(d->tmr, &QTimer::timeout, this, &Mover::onTimer);
    d->tmr->start();
    QWidget::setVisible(false); // a running program never shows it
}

Mover::~Mover()
{
    unhook();
}

bool Mover::Enabled() const
{
    return d->m_enabled;
}

void Mover::setVisible(bool visible)
{
    QWidget::setVisible(visible && !UserMode());
}

void Mover::ambientUserModeChanged()
{
    // In a form designer it shows with its form (a child shown before its parent waits for it).
    QWidget::setVisible(!UserMode() && parentWidget());
}

void Mover::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x00, 0xC0, 0x00));
}

QCursor Mover::dragCursor()
{
    // Four arrows from a centre at the hot spot.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    const QPointF c(10.5, 10.5);
    const qreal len = 9;
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(c);
        p.rotate(90 * i);
        const QPolygonF arrow{{-1.5, 0}, {-1.5, -len + 3}, {-4, -len + 3}, {0, -len}, {4, -len + 3}, {1.5, -len + 3}, {1.5, 0}};
        p.drawPolygon(arrow);
        p.restore();
    }
    p.end();
    return QCursor(pm, 10, 10);
}

void Mover::onTimer()
{
    if (!UserMode())
        return; // a form designer holds it: keep waiting
    d->tmr->stop();
    hook(); // a window that cannot be hooked leaves the mover doing nothing
    d->m_enabled = true;
}

void Mover::hook()
{
    unhook();
    QWidget *form = parentWidget() ? window() : nullptr;
    if (!form)
        return;
    d->m_form = form;
    form->setMouseTracking(true); // moves without a button set the drag's start
    form->installEventFilter(this);
    form->setCursor(Qt::ArrowCursor); // the custom pointer kind without a picture
}

void Mover::unhook()
{
    if (d->m_form)
        d->m_form->removeEventFilter(this);
    d->m_form = nullptr;
    d->m_dragging = false;
}

void Mover::setEnabled(bool on)
{
    if (!UserMode()) {
        if (!quietRefusals()) {
            showMessage(QStringLiteral("Can't Change This Property At Designe Time ."), MsgIcon::Critical, DisplayName());
            PropertyRefused(QStringLiteral("Enabled"));
        }
        return;
    }
    if (on)
        hook();
    else
        unhook();
    d->m_enabled = on;
}

bool Mover::eventFilter(QObject *watched, QEvent *e)
{
    if (watched != d->m_form)
        return UserControl::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *m = static_cast<QMouseEvent *>(e);
        // Qt hands a control's unused clicks to its window: only the bare surface drags.
        if (m->button() == Qt::RightButton || d->m_form->childAt(m->position().toPoint()))
            break;
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            // A Wayland client cannot place its window; the compositor moves it.
            if (QWindow *w = d->m_form->windowHandle())
                w->startSystemMove();
            break;
        }
        d->m_dragging = true;
        d->m_form->setCursor(dragCursor());
        break;
    }
    case QEvent::MouseButtonRelease:
        d->m_dragging = false;
        d->m_form->setCursor(Qt::ArrowCursor);
        break;
    case QEvent::MouseMove: {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->buttons() == Qt::RightButton)
            break;
        const QPointF pos = m->position();
        if (!d->m_dragging) {
            d->m_start = pos;
            break;
        }
        const QPoint delta = (pos - d->m_start).toPoint();
        d->m_form->move(d->m_form->pos() + delta);
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace Veltrix
