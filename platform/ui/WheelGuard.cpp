#include "WheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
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
        switch (event->type()) {
        case QEvent::Polish:
            if (isGuarded(watched))
                dropWheelFocus(static_cast<QWidget *>(watched));
            return false;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            notePointer(mouse->globalPosition());
            if (event->type() != QEvent::MouseMove && watched->isWidgetType())
                if (QWidget *box = guardedBoxOf(static_cast<QWidget *>(watched)))
                    reach(box);
            return false;
        }
        case QEvent::Wheel:
            break;
        default:
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        notePointer(wheel->globalPosition());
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

    // Where the pointer is, as the window system last told (a move, a click or a turn of the
    // wheel). When it comes onto a guarded box from outside it, the box counts as reached; a
    // pointer that stands still while an area scrolls a box under it reaches nothing.
    void notePointer(const QPointF &global)
    {
        const QPoint now = global.toPoint();
        const bool known = m_pointerKnown;
        const QPoint before = m_pointer;
        m_pointer = now;
        m_pointerKnown = true;
        if (!known || now == before)
            return;
        QWidget *box = guardedBoxOf(QApplication::widgetAt(now));
        if (box && !box->rect().contains(box->mapFromGlobal(before)))
            reach(box);
    }

    // The box the operator reached (by the pointer or by a click), with the positions of the areas
    // that scroll it at that moment: once one of them has scrolled, the box must be reached again.
    void reach(QWidget *box)
    {
        m_reached = box;
        m_reachedAt = scrollPositions(box);
    }

    bool reachedSinceLastScroll(const QWidget *box) const
    {
        const QWidget *reached = m_reached;
        return reached == box && scrollPositions(box) == m_reachedAt;
    }

    // The guarded box a widget belongs to (a date box's line edit belongs to the date box).
    static QWidget *guardedBoxOf(QWidget *w)
    {
        for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (isGuarded(w))
                return w;
        return nullptr;
    }

    // The scroll bars' values of every area the box lies in, up to its window.
    static QList<int> scrollPositions(const QWidget *box)
    {
        QList<int> values;
        for (const QWidget *w = box->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w))
                for (const QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
                    values << (bar ? bar->value() : 0);
        return values;
    }

    // A box changes by the wheel only when the operator clearly means it: it has the focus, and,
    // inside an area that scrolls, the gesture began over it and the pointer has come onto it (or
    // it was clicked) since the area last scrolled, so that a turn after a pause over a box the
    // scrolling brought under a still pointer goes on scrolling. Outside any area that scrolls,
    // having the focus is enough (the wheel has nothing else to move there). While a box's list
    // is open, the list has the wheel.
    bool takesTheWheel(const QWidget *box) const
    {
        if (!box->hasFocus())
            return false;
        if (!insideScrollingArea(box))
            return true;
        const QWidget *start = m_gestureStart;
        return start && (start == box || box->isAncestorOf(start)) && reachedSinceLastScroll(box);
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
    QPointer<QWidget> m_reached;
    QList<int> m_reachedAt;
    QPoint m_pointer;
    bool m_pointerKnown = false;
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
