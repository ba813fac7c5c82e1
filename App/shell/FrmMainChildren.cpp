// The frame's child windows: shown inside it, activated, listed and arranged.
#include "FrameRequests.h"
#include "FrmMain.h"
#include "ListWindow.h"
#include "QuietStep.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>
#include <QTimer>

void FrmMain::ShowChild(QWidget *widget)
{
    if (!widget)
        return;
    if (!isVisible()) {
        showMaximized();
        if (centralWidget()->layout())
            centralWidget()->layout()->activate();
    }
    QMdiSubWindow *sub = nullptr;
    for (QMdiSubWindow *s : MDI->subWindowList())
        if (s->widget() == widget)
            sub = s;
    // While the active child is maximized, every child shown joins it maximized (as the area
    // itself would show it), over the whole area.
    const QMdiSubWindow *active = MDI->activeSubWindow();
    const bool maximized = active && active != sub && active->isVisible() && active->isMaximized();
    const QRect area = MDI->viewport()->rect();
    const bool added = !sub;
    if (added) {
        // Every child keeps a size that shows its controls, whatever the arrangement asks.
        widget->setMinimumSize(FrmMainLogic::childMinimum(widget->minimumSize(), widget->minimumSizeHint()));
        // A child window that Tab leaves for the frame's controls past its last one; the control
        // the window gave the focus to keeps it.
        QWidget *const childFocus = widget->focusWidget();
        sub = newSubWindow();
        sub->setWidget(widget);
        MDI->addSubWindow(sub);
        if (childFocus)
            childFocus->setFocus();
        // List windows stay loaded until the program ends: closing one only hides it.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->setWindowIcon(windowIcon());
    }
    if (maximized) {
        // Restored later, it takes the placement it would have had. Maximized before its window
        // shows, which would show it at that placement first.
        if (added) {
            sub->setMinimumSize(childMinimumSize(sub));
            sub->setGeometry(firstPlacement(sub, area));
        }
        forgetFirstPlacement(sub);
        sub->showMaximized();
        widget->show();
    } else {
        widget->show();
        sub->show();
        sub->setMinimumSize(childMinimumSize(sub));
        // Where the area placed it, at its first placement's size.
        if (added)
            sub->setGeometry(firstPlacement(sub, area));
    }
    // It opens inside the visible area, wherever the area placed it or however the frame shrank.
    if (!sub->isMaximized() && !sub->isMinimized()) {
        sub->setGeometry(FrmMainLogic::placeInside(sub->geometry(), sub->minimumSize(), area));
        if (added)
            m_firstPlaced.append({sub, sub->geometry()});
    }
    MDI->setActiveSubWindow(sub);
    sub->raise();
}

QRect FrmMain::firstPlacement(QMdiSubWindow *sub, const QRect &area) const
{
    // A window opens at its own size, and never smaller than most of the frame's area.
    const QSize size = sub->sizeHint()
                           .expandedTo(QSize(area.width() * 3 / 4, area.height() * 3 / 4))
                           .boundedTo(area.size())
                           .expandedTo(sub->minimumSize());
    return FrmMainLogic::placeInside(QRect(sub->pos(), size), sub->minimumSize(), area);
}

void FrmMain::forgetFirstPlacement(QMdiSubWindow *sub)
{
    m_firstPlaced.removeIf([sub](const auto &p) { return !p.first || p.first == sub; });
}

void FrmMain::onAreaResized()
{
    // A child placed before the frame had its final size (the window manager maximizes the frame
    // a moment after it is shown, and the first list opens at once) takes its placement again in
    // the area as it is now, until the operator moves or resizes it.
    const QRect area = MDI->viewport()->rect();
    m_firstPlaced.removeIf([](const auto &p) {
        const QMdiSubWindow *sub = p.first;
        return !sub || !sub->isVisible() || sub->isMaximized() || sub->isMinimized() || sub->geometry() != p.second;
    });
    for (auto &[sub, placed] : m_firstPlaced) {
        sub->setGeometry(firstPlacement(sub, area));
        placed = sub->geometry();
    }
}

QSize FrmMain::childMinimumSize(QMdiSubWindow *sub)
{
    // The child's own minimum with the window's frame and title bar around it.
    const QStyle *style = sub->style();
    const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const QMargins margins = sub->contentsMargins();
    const QSize decoration =
        QSize(2 * frame, title + 2 * frame).expandedTo(QSize(margins.left() + margins.right(), margins.top() + margins.bottom()));
    return (sub->widget()->minimumSize() + decoration).expandedTo(sub->minimumSizeHint());
}

void FrmMain::ShowInFrame(QWidget *widget)
{
    shared().ShowChild(widget);
}

void FrmMain::bringToFront(QWidget *widget)
{
    for (QMdiSubWindow *s : MDI->subWindowList())
        if (s->widget() == widget) {
            MDI->setActiveSubWindow(s);
            s->raise();
        }
}

void FrmMain::showFromKey(ListWindow *w)
{
    QMdiSubWindow *const wasActive = m_activeSub;
    w->ShowDialog();
    bringToFront(w->widget());
    // The area reports no activation for the child that is its active one already (shown again by
    // its key, or closed and shown again without another child activated between): it is
    // activated here, so that the frame is as its activation leaves it (the toolbar click before
    // disabled NEW, which the employee list enables again).
    if (wasActive && wasActive == m_activeSub && wasActive->widget() == w->widget() && MDI->activeSubWindow() == wasActive)
        activateChild(wasActive);
}

void FrmMain::onSubWindowActivated(QMdiSubWindow *sub)
{
    // A modal dialog or a preview over the frame takes the activation from the active child. That
    // child stays the active one: it is activated again when the frame gets the activation back
    // (changeEvent), so that what it set on the toolbar and the menus holds after the dialog.
    if (!sub && m_activeSub && m_activeSub->isVisible() && !isActiveWindow())
        return;
    if (sub == m_activeSub)
        return;
    if (m_activeSub) {
        if (ListWindow *old = WindowRegistry::listWindowOf(m_activeSub->widget()))
            quietly("deactivate", [old] { old->Deactivated(); });
    }
    m_activeSub = sub;
    activateChild(sub);
}

void FrmMain::activateChild(QMdiSubWindow *sub)
{
    if (!sub)
        return;
    // Only list windows take part: another child (the salary browser) leaves the active list as it was.
    if (ListWindow *w = WindowRegistry::listWindowOf(sub->widget()))
        quietly("activate", [w] { w->Activated(); });
}

void FrmMain::listenToWindows()
{
    FrameRequests &r = FrameRequests::instance();
    FrameRequests::setFrameWindow(this);
    connect(&r, &FrameRequests::listActivated, this, &FrmMain::onListActivated);
    connect(&r, &FrameRequests::listDeactivated, this, &FrmMain::onListDeactivated);
    connect(&r, &FrameRequests::listNeedsChanged, this, &FrmMain::onListNeedsChanged);
    connect(&r, &FrameRequests::searchAnswered, this, &FrmMain::onSearchAnswered);
    connect(&r, &FrameRequests::menuRequested, this, &FrmMain::onMenuRequested);
    connect(&r, &FrameRequests::menusOutOfDate, this, &FrmMain::LoadMenus);
    connect(&r, &FrameRequests::languageMarked, this, [this](int languageId) {
        for (int i = 0; i < MnuLanguage.size(); ++i) {
            MnuLanguage[i]->setCheckable(true);
            MnuLanguage[i]->setChecked(i == languageId);
        }
    });
}

void FrmMain::applyStates(const FrameStates &s)
{
    // Names the edition does not have are passed over.
    for (auto it = s.keysShown.cbegin(); it != s.keysShown.cend(); ++it)
        if (QAction *a = toolButton(it.key()))
            a->setVisible(it.value());
    for (auto it = s.keysEnabled.cbegin(); it != s.keysEnabled.cend(); ++it)
        if (QAction *a = toolButton(it.key()))
            a->setEnabled(it.value());
    for (auto it = s.menusShown.cbegin(); it != s.menusShown.cend(); ++it)
        if (QAction *a = item(it.key()))
            a->setVisible(it.value());
    for (auto it = s.menusEnabled.cbegin(); it != s.menusEnabled.cend(); ++it)
        if (QAction *a = item(it.key()))
            a->setEnabled(it.value());
}

void FrmMain::onListActivated(ListWindow *w)
{
    m_activeList = w->widget();
    applyStates(w->frameNeeds().whileActive);
}

void FrmMain::onListDeactivated(ListWindow *w)
{
    if (m_activeList == w->widget())
        m_activeList = nullptr;
    applyStates(w->frameNeeds().afterwards);
}

void FrmMain::onListNeedsChanged(ListWindow *w)
{
    if (m_activeList && m_activeList == w->widget())
        applyStates(w->frameNeeds().whileActive);
}

void FrmMain::onSearchAnswered(const QString &text)
{
    TXT->setText(text);
    TXT->selectAll();
}

void FrmMain::onMenuRequested(const FrameMenu &m, const QPoint &globalPos)
{
    QAction *menuAction = item(m.menu);
    QMenu *menu = menuAction ? menuAction->menu() : nullptr;
    if (!menu)
        return;
    applyStates(m.states);
    if (!m.defaultEntry.isEmpty())
        menu->setDefaultAction(item(m.defaultEntry));
    menu->popup(globalPos);
}

void FrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Back from a dialog: the child that was active is activated again, once the area has
    // settled which child that is.
    QTimer::singleShot(0, this, [this] {
        if (!m_activeSub || !isActiveWindow() || !m_activeSub->isVisible())
            return;
        if (!MDI->activeSubWindow())
            MDI->setActiveSubWindow(m_activeSub);
        if (MDI->activeSubWindow() == m_activeSub)
            activateChild(m_activeSub);
    });
}

void FrmMain::fillWindowList()
{
    m_windowListMenu->clear();
    for (QMdiSubWindow *s : MDI->subWindowList()) {
        if (!s->isVisible())
            continue;
        QAction *a = m_windowListMenu->addAction(s->windowTitle().isEmpty() ? s->widget()->objectName() : s->windowTitle());
        a->setCheckable(true);
        a->setChecked(s == MDI->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, s] {
            MDI->setActiveSubWindow(s);
            s->raise();
        });
    }
}

QList<QMdiSubWindow *> FrmMain::arrangedWindows() const
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *s : MDI->subWindowList(QMdiArea::StackingOrder))
        if (s->isVisible() && !s->isMinimized())
            windows << s;
    return windows;
}

void FrmMain::Cascade()
{
    const QList<QMdiSubWindow *> windows = arrangedWindows();
    QList<QSize> minimums;
    for (QMdiSubWindow *s : windows)
        minimums << s->minimumSize();
    const int step = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 20) + 4;
    const QList<QRect> rects = FrmMainLogic::cascadeRects(MDI->viewport()->rect(), minimums, step);
    for (int i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(rects[i]);
        windows[i]->raise();
    }
}

void FrmMain::arrange(bool sideBySide)
{
    const QList<QMdiSubWindow *> windows = arrangedWindows();
    const QList<QRect> rects =
        FrmMainLogic::tileRects(MDI->viewport()->rect(), int(windows.size()),
                                sideBySide ? FrmMainLogic::TileMode::SideBySide : FrmMainLogic::TileMode::Stacked);
    for (int i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        // A strip narrower than the window's minimum is widened: windows may overlap, they never
        // squash their controls.
        windows[i]->setGeometry(QRect(rects[i].topLeft(), rects[i].size().expandedTo(windows[i]->minimumSize())));
    }
}

void FrmMain::TileVertically()
{
    arrange(true);
}

void FrmMain::TileHorizontally()
{
    arrange(false);
}
