#pragma once

#include "SqlText.h"

#include <QHash>
#include <QString>

class QPoint;
class QWidget;

// States of the frame's toolbar keys (by their ToolKey) and menu entries (by their names in the
// menu table; a menu by its own name) that a window asks the frame for.
struct FrameStates {
    QHash<QString, bool> keysShown{};
    QHash<QString, bool> keysEnabled{};
    QHash<QString, bool> menusShown{};
    QHash<QString, bool> menusEnabled{};
};

// What a list window needs of the frame: the states the frame gives its toolbar and menus while
// the window is the active one, and the states it gives them when the window stops being active
// (an entry not named afterwards keeps the state it had while the window was active).
struct FrameNeeds {
    FrameStates whileActive;
    FrameStates afterwards;
};

// One of the frame's context menus as a list window pops it up: the menu's name, its entries'
// states and the entry shown as the default one (none when empty).
struct FrameMenu {
    QString menu;
    FrameStates states;
    QString defaultEntry;
};

// What every list window that opens inside the main window offers the frame: the employee list,
// the attendance viewer, the dismissed-employees, transfers and history lists and the branch
// sales list. The frame drives the active one from its toolbar, its branch button and its search
// box.
//
// The frame calls Activated() whenever the window's frame becomes the active child (which records
// windowName() in BasMain::ActiveViewName); the window that stops being active gets Deactivated().
// The window never writes the frame's controls: it describes what it needs (frameNeeds()), and
// the frame applies it on each activation, again whenever the window says its needs changed, and
// gives the named entries their states afterwards on deactivation (FrameRequests.h carries the
// requests). After every load a window writes its row count into the status bar
// (FrmMain::ShowListedCount). The object lives as long as its widget (usually it is the widget):
// deleting the widget ends it.
class ListWindow {
public:
    virtual ~ListWindow() = default;

    // The window's name as the frame compares it ("FrmEmployee", "FrmTransferancia" ...).
    virtual QString windowName() const = 0;
    // The widget the frame shows as a child window.
    virtual QWidget *widget() = 0;

    // Loads the window when needed and shows it inside the frame without blocking
    // (FrmMain::ShowChild).
    virtual void ShowDialog() = 0;

    // Windows with a WHERE clause. Setting it stores the clause and reloads the list at once;
    // an empty clause stands for all of the operator's branches (the window puts its own branch
    // condition in its place). A clause from the frame is empty or begins with " WHERE " and
    // carries its values as bound parameters.
    virtual bool hasFilter() const { return false; }
    virtual Db::SqlText Filter() const { return {}; }
    virtual void setFilter(const Db::SqlText &) {}

    // The window's printout; it asks for what it needs and reports its own failures.
    virtual bool hasPrintData() const { return false; }
    virtual void PrintData() {}

    // Marks the rows matching the search text (windows that search in place); a window that
    // found rows says so in the search box (showSearchAnswer).
    virtual bool hasFindData() const { return false; }
    virtual void FindData(const QString &) {}

    // The window became the active one, or stopped being it: the window's own step
    // (onActivated, onDeactivated), then the frame applies frameNeeds().
    void Activated();
    void Deactivated();
    // What the window needs of the frame's toolbar and menus; read at every activation, so that
    // it follows the operator's rights.
    virtual FrameNeeds frameNeeds() const { return {}; }

protected:
    virtual void onActivated() {}
    virtual void onDeactivated() {}
    // The window's needs changed: the frame applies them again while the window is active.
    void frameNeedsChanged();
    // After a search that found rows: the text the frame's search box shows, selected.
    void showSearchAnswer(const QString &text);
    // Pops up one of the frame's context menus at a global position.
    void popUpFrameMenu(const FrameMenu &menu, const QPoint &globalPos);
};
