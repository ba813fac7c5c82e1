#include "FrameRequests.h"
#include "BasMain.h"

#include <QWidget>

FrameRequests &FrameRequests::instance()
{
    // Made once and kept to the end: frames and windows disconnect from it as they go.
    static auto *requests = new FrameRequests;
    return *requests;
}

QWidget *FrameRequests::frameWindow()
{
    return instance().m_frame.data();
}

void FrameRequests::setFrameWindow(QWidget *frame)
{
    instance().m_frame = frame;
}

void FrameRequests::reloadMenus()
{
    emit instance().menusOutOfDate();
}

void FrameRequests::markLanguage(int languageId)
{
    emit instance().languageMarked(languageId);
}

// The list windows' side of the protocol (ListWindow.h).

void ListWindow::Activated()
{
    BasMain::ActiveViewName = windowName();
    onActivated();
    emit FrameRequests::instance().listActivated(this);
}

void ListWindow::Deactivated()
{
    onDeactivated();
    emit FrameRequests::instance().listDeactivated(this);
}

void ListWindow::frameNeedsChanged()
{
    emit FrameRequests::instance().listNeedsChanged(this);
}

void ListWindow::showSearchAnswer(const QString &text)
{
    emit FrameRequests::instance().searchAnswered(text);
}

void ListWindow::popUpFrameMenu(const FrameMenu &menu, const QPoint &globalPos)
{
    emit FrameRequests::instance().menuRequested(menu, globalPos);
}
