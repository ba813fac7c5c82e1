#pragma once

#include "ListWindow.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// How the windows of the programs ask the main window (the frame) for what it offers without
// knowing it: the list windows' needs, search answers and context menus (sent by ListWindow's
// members), the owner of the shared dialogs and the rereading of the frame's group and branch
// menus. The frame listens while it exists; without a frame the requests change nothing.
class FrameRequests : public QObject {
    Q_OBJECT
public:
    static FrameRequests &instance();

    // The frame, as the parent of the shared dialogs the other windows keep; nullptr while there
    // is none.
    static QWidget *frameWindow();
    static void setFrameWindow(QWidget *frame);
    // The groups or the branches changed: the frame reads its group and branch menus again.
    static void reloadMenus();
    // The operator chose a language: the frame's language menu marks it.
    static void markLanguage(int languageId);

signals:
    void listActivated(ListWindow *window);
    void listDeactivated(ListWindow *window);
    void listNeedsChanged(ListWindow *window);
    void searchAnswered(const QString &text);
    void menuRequested(const FrameMenu &menu, const QPoint &globalPos);
    void menusOutOfDate();
    void languageMarked(int languageId);

private:
    QPointer<QWidget> m_frame;
};
