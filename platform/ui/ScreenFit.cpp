#include "ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ScreenFit {

QRect placeWithin(const QRect &inside, const QMargins &frame, const QSize &minimum, const QRect &available)
{
    const QSize room(available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom());
    const QSize size = inside.size().boundedTo(room).expandedTo(minimum);
    const int left = available.left() + frame.left();
    const int top = available.top() + frame.top();
    const int x = std::max(left, std::min(inside.x(), available.right() - frame.right() - size.width() + 1));
    const int y = std::max(top, std::min(inside.y(), available.bottom() - frame.bottom() - size.height() + 1));
    return {QPoint(x, y), size};
}

namespace {

// The frame the window manager puts around the window: known once the window has been shown;
// before that, a title bar and edges as wide as the usual ones.
QMargins frameOf(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins known(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (known.top() > 0)
        return known;
    const int edge = 4;
    const int title =
        std::max(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), window->fontMetrics().height() + 12);
    return {edge, title + edge, edge, edge};
}

bool isPlaced(const QWidget *w)
{
    if (!w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Desktop)
        return false;
    // A maximized or full-screen window is placed by the window manager itself.
    return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

class Watcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            fit(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void fit(QWidget *window)
{
    if (!window || !isPlaced(window))
        return;
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect inside = window->geometry();
    const QRect wanted = placeWithin(inside, frameOf(window), window->minimumSize(), available);
    if (wanted == inside)
        return;
    if (!window->testAttribute(Qt::WA_Moved)) {
        // Not placed yet: a dialog centres itself over its owner as it shows, inside the screen,
        // and the window manager places the others. Only its size is made to fit.
        if (wanted.size() != inside.size())
            window->resize(wanted.size());
        return;
    }
    // The inside's geometry (move() would place the frame's corner there instead).
    window->setGeometry(wanted);
}

namespace {

QPointer<Watcher> g_watcher;

} // namespace

void install()
{
    if (g_watcher || !qApp)
        return;
    g_watcher = new Watcher(qApp);
    qApp->installEventFilter(g_watcher);
}

void remove()
{
    delete g_watcher.data();
}

} // namespace ScreenFit
