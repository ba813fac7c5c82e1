// The frame's child windows: shown inside it, activated, listed and arranged.
#include "BasMain.h"
#include "FrmMain.h"
#include "ListWindow.h"
#include "QuietStep.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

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
    if (!sub) {
        sub = MDI->addSubWindow(widget);
        // List windows stay loaded until the program ends: closing one only hides it.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->setWindowIcon(windowIcon());
        // A window opens at its own size, and never smaller than most of the frame's area.
        const QSize area = MDI->viewport()->size();
        sub->resize(sub->sizeHint().expandedTo(QSize(area.width() * 3 / 4, area.height() * 3 / 4)).boundedTo(area));
    }
    widget->show();
    sub->show();
    MDI->setActiveSubWindow(sub);
    sub->raise();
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

void FrmMain::onSubWindowActivated(QMdiSubWindow *sub)
{
    if (sub == m_activeSub)
        return;
    if (m_activeSub) {
        if (ListWindow *old = WindowRegistry::listWindowOf(m_activeSub->widget()))
            quietly("deactivate", [old] { old->Deactivated(); });
    }
    m_activeSub = sub;
    if (!sub)
        return;
    // Only list windows take part: another child (the salary browser) leaves the active list as it was.
    if (ListWindow *w = WindowRegistry::listWindowOf(sub->widget())) {
        BasMain::ActiveViewName = w->windowName();
        quietly("activate", [w] { w->Activated(); });
    }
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

void FrmMain::Cascade()
{
    MDI->cascadeSubWindows();
}

void FrmMain::arrange(bool sideBySide)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *s : MDI->subWindowList(QMdiArea::StackingOrder))
        if (s->isVisible() && !s->isMinimized())
            windows << s;
    const QList<QRect> rects =
        FrmMainLogic::tileRects(MDI->viewport()->rect(), int(windows.size()),
                                sideBySide ? FrmMainLogic::TileMode::SideBySide : FrmMainLogic::TileMode::Stacked);
    for (int i = 0; i < windows.size(); ++i) {
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(rects[i]);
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
