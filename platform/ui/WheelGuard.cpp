#include "WheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

bool isGuarded(const QObject *o)
{
    return qobject_cast<const QComboBox *>(o) || qobject_cast<const QAbstractSpinBox *>(o);
}

// A guarded box is focused by click and Tab, never by the wheel alone.
void dropWheelFocus(QWidget *w)
{
    if (w->focusPolicy() == Qt::WheelFocus)
        w->setFocusPolicy(Qt::StrongFocus);
}

// The box's containers up to its window, the window included: whether one of them can scroll (a scroll area with
// something left to scroll in either direction).
bool insideScrollingArea(const QWidget *box)
{
    for (const QWidget *w = box->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w))
            for (const QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
                if (bar && bar->maximum() > bar->minimum())
                    return true;
    return false;
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && isGuarded(watched)) {
            dropWheelFocus(static_cast<QWidget *>(watched));
            return false;
        }
        if (event->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        noteGesture(static_cast<QWidget *>(watched), wheel);
        if (!isGuarded(watched))
            return false;
        auto *box = static_cast<QWidget *>(watched);
        if (takesTheWheel(box))
            return false;
        forwardToContainers(box, wheel);
        return true;
    }

private:
    // Turns of the wheel closer together than this make one gesture.
    static constexpr qint64 GestureGapMs = 800;

    // A gesture begins with a turn after a pause (or a touchpad's scroll that begins); what was
    // under the pointer then is where the gesture began. The same turn seen again on its way up
    // to the containers, or passed on by the guard, begins nothing.
    void noteGesture(QWidget *receiver, const QWheelEvent *wheel)
    {
        const qint64 at = qint64(wheel->timestamp());
        const bool sameTurn = m_seen && at == m_lastAt;
        bool begins = false;
        if (wheel->phase() == Qt::ScrollBegin)
            begins = !sameTurn;
        else if (wheel->phase() == Qt::NoScrollPhase)
            begins = !m_seen || at - m_lastAt > GestureGapMs || at < m_lastAt;
        if (begins)
            m_gestureStart = receiver;
        m_seen = true;
        m_lastAt = at;
    }

    // A box changes by the wheel only when the operator clearly means it: it has the focus and the
    // gesture began over it. Outside any area that scrolls, having the focus is enough (the wheel
    // has nothing else to move there). While a box's list is open, the list has the wheel.
    bool takesTheWheel(const QWidget *box) const
    {
        if (!box->hasFocus())
            return false;
        if (!insideScrollingArea(box))
            return true;
        const QWidget *start = m_gestureStart;
        return start && (start == box || box->isAncestorOf(start));
    }

    // The box does not see the turn; its containers do, nearest first, until one takes it
    // (a scroll area's view scrolls). The copy carries the position in each container's terms.
    static void forwardToContainers(QWidget *box, QWheelEvent *wheel)
    {
        QPointF pos = box->mapTo(box->window(), wheel->position());
        for (QPointer<QWidget> w = box->parentWidget(); w; w = w->parentWidget()) {
            const QPointF local = w->mapFrom(w->window(), pos);
            QWheelEvent copy(local, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                             wheel->modifiers(), wheel->phase(), wheel->inverted(), Qt::MouseEventNotSynthesized,
                             wheel->pointingDevice());
            copy.setTimestamp(wheel->timestamp());
            copy.setAccepted(false);
            QCoreApplication::sendEvent(w, &copy);
            if (!w || copy.isAccepted() || w->isWindow())
                break;
        }
        wheel->accept();
    }

    QPointer<QWidget> m_gestureStart;
    qint64 m_lastAt = 0;
    bool m_seen = false;
};

QPointer<WheelGuard> g_guard;

} // namespace

void installWheelGuard()
{
    if (g_guard || !qApp)
        return;
    g_guard = new WheelGuard(qApp);
    qApp->installEventFilter(g_guard);
    for (QWidget *w : QApplication::allWidgets())
        if (isGuarded(w))
            dropWheelFocus(w);
}

bool wheelGuardInstalled()
{
    return !g_guard.isNull();
}
