#include "WheelGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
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
        if (event->type() != QEvent::Wheel || !isGuarded(watched))
            return false;
        auto *box = static_cast<QWidget *>(watched);
        if (box->hasFocus())
            return false;
        forwardToContainers(box, static_cast<QWheelEvent *>(event));
        return true;
    }

private:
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
