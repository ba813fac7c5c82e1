// The frame driven with the keyboard alone: the toolbar's keys in the Tab chain, the branch list
// dropped down from its key, and Tab leaving the active child window for the frame's own controls.
#include "FrmMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

QWidget *deepestProxy(QWidget *w)
{
    while (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

// Whether Tab stops at a control inside a child window: shown, enabled, taking the focus by Tab,
// and not standing in for another control (that control is the stop).
bool tabStop(QWidget *w, const QWidget *child)
{
    return w != child && child->isAncestorOf(w) && !w->focusProxy() && w->isVisibleTo(child) && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The first (or last) control of a child window that Tab stops at, in the order Tab walks them.
QWidget *edgeStop(QMdiSubWindow *child, bool first)
{
    QWidget *found = nullptr;
    for (QWidget *w = child->nextInFocusChain(); w && w != child; w = w->nextInFocusChain())
        if (tabStop(w, child)) {
            found = w;
            if (first)
                break;
        }
    return found;
}

// Whether Tab (or Shift+Tab) from the focus would come round to the child window's own start
// again, without another control of the child on the way.
bool comesRound(QMdiSubWindow *child, bool next)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !child->isAncestorOf(focus))
        return false;
    const QWidget *self = deepestProxy(focus);
    for (QWidget *w = next ? focus->nextInFocusChain() : focus->previousInFocusChain(); w && w != focus;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w == child)
            return true;
        if (w != self && tabStop(w, child))
            return false;
    }
    return true;
}

} // namespace

// A child window of the frame. Qt keeps Tab inside a child window for ever; here Tab past the
// child's last control goes on to the frame's search box, and Shift+Tab before its first control
// back to the toolbar.
class FrameSubWindow : public QMdiSubWindow {
public:
    FrameSubWindow(FrmMain *frame, QWidget *area) : QMdiSubWindow(area), m_frame(frame) {}

protected:
    bool focusNextPrevChild(bool next) override
    {
        if (m_frame && comesRound(this, next)) {
            m_frame->leaveChild(next);
            return true;
        }
        return QMdiSubWindow::focusNextPrevChild(next);
    }

private:
    FrmMain *m_frame;
};

QMdiSubWindow *FrmMain::newSubWindow()
{
    return new FrameSubWindow(this, MDI->viewport());
}

void FrmMain::reachKeysByKeyboard()
{
    // The bar's own buttons take no focus; every key here does, by Tab, with the style's focus
    // frame. Hidden and disabled keys stay out of the chain.
    for (QAction *a : m_positions) {
        auto *b = qobject_cast<QToolButton *>(TB->widgetForAction(a));
        if (!b)
            continue; // the separator
        b->setFocusPolicy(Qt::TabFocus);
        b->installEventFilter(this);
        m_keyButtons.append({a, b});
    }
    // Keys that do not fit a narrow frame wait behind the bar's extension button: it is the last
    // stop of the bar, and Space or Enter on it shows them.
    if (auto *more = TB->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setFocusPolicy(Qt::TabFocus);
        more->installEventFilter(this);
        m_keyButtons.append({nullptr, more});
    }
    QWidget *previous = TXT;
    for (const auto &[action, button] : m_keyButtons) {
        setTabOrder(previous, button);
        previous = button;
    }
    // Dropped down from the keyboard, the branch list shows the branch chosen now, as a combo box
    // does (the tooltip that names it is out of reach of the keyboard).
    connect(m_pontoMenu, &QMenu::aboutToShow, this, [this] {
        if (!m_dropByKeys)
            return;
        for (QAction *a : m_pontoMenu->actions())
            if (a->data().toInt() == m_pontoTag) {
                m_pontoMenu->setActiveAction(a);
                break;
            }
    });
}

bool FrmMain::keyReachable(int index) const
{
    const auto &[action, button] = m_keyButtons[index];
    return (!action || (action->isVisible() && action->isEnabled())) && button->isVisible() && button->isEnabled();
}

void FrmMain::dropBranchList()
{
    // The same drop-down as the key's arrow opens: a choice runs the drop-down handler, Escape
    // closes it unchanged.
    m_dropByKeys = true;
    m_pontoButton->showMenu();
    m_dropByKeys = false;
}

bool FrmMain::toolKeyPressed(QToolButton *button, QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (button == m_pontoButton &&
        ((key == Qt::Key_Down && (mods == Qt::NoModifier || mods == Qt::AltModifier)) ||
         (key == Qt::Key_Up && mods == Qt::AltModifier) || (key == Qt::Key_F4 && mods == Qt::NoModifier))) {
        dropBranchList();
        return true;
    }
    if (mods != Qt::NoModifier)
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter presses the key as Space does (and as a click does).
        if (!event->isAutoRepeat())
            button->click();
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // The arrows walk the bar's shown keys, round from one end to the other.
        int at = -1;
        for (int i = 0; i < m_keyButtons.size(); ++i)
            if (m_keyButtons[i].second == button)
                at = i;
        const int n = int(m_keyButtons.size());
        for (int step = 1; at >= 0 && step < n; ++step) {
            const int i = ((at + (key == Qt::Key_Right ? step : -step)) % n + n) % n;
            if (keyReachable(i)) {
                m_keyButtons[i].second->setFocus(key == Qt::Key_Right ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                break;
            }
        }
        return true;
    }
    return false;
}

bool FrmMain::focusNextPrevChild(bool next)
{
    // The frame's stops in order: the search box, the keys of the bar, the active child window.
    // A key that has just been hidden or disabled with the focus on it still counts as its place.
    QWidget *focus = focusWidget();
    int stop = -1;
    if (focus == TXT)
        stop = 0;
    for (int i = 0; i < m_keyButtons.size(); ++i)
        if (m_keyButtons[i].second == focus)
            stop = 1 + i;
    if (stop < 0 || !focusFrom(stop, next))
        return QMainWindow::focusNextPrevChild(next);
    return true;
}

void FrmMain::leaveChild(bool next)
{
    if (!focusFrom(int(m_keyButtons.size()) + 1, next))
        TXT->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool FrmMain::focusFrom(int stop, bool next)
{
    const int n = int(m_keyButtons.size()) + 2;
    for (int step = 1; step < n; ++step)
        if (focusStop(((stop + (next ? step : -step)) % n + n) % n, next))
            return true;
    return false;
}

bool FrmMain::focusStop(int stop, bool next)
{
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    if (stop == 0) {
        if (!TXT->isVisible() || !TXT->isEnabled())
            return false;
        TXT->setFocus(reason);
        return true;
    }
    if (stop <= m_keyButtons.size()) {
        if (!keyReachable(stop - 1))
            return false;
        m_keyButtons[stop - 1].second->setFocus(reason);
        return true;
    }
    // The active child window (the one last active while a dialog is over the frame): its first
    // control forward, its last one backward.
    QMdiSubWindow *child = MDI->currentSubWindow();
    if (!child || !child->isVisible())
        return false;
    QWidget *w = edgeStop(child, next);
    if (!w)
        return false;
    w->setFocus(reason);
    return true;
}
