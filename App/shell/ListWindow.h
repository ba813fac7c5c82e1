#pragma once

#include "SqlText.h"

#include <QString>

class QWidget;

// What every list window that opens inside the main window offers the frame: the employee list,
// the attendance viewer, the dismissed-employees, transfers and history lists and the branch
// sales list. The frame drives the active one from its toolbar, its branch button and its search
// box.
//
// The frame records windowName() in BasMain::ActiveViewName whenever the window's frame becomes
// the active child, then calls Activated(); the window that stops being active gets Deactivated().
// After every load a window writes its row count into the status bar (FrmMain::ShowListedCount).
// The object lives as long as its widget (usually it is the widget): deleting the widget ends it.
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

    // Marks the rows matching the search text (windows that search in place).
    virtual bool hasFindData() const { return false; }
    virtual void FindData(const QString &) {}

    // Toolbar and menu changes the window makes while it is active.
    virtual void Activated() {}
    virtual void Deactivated() {}
};
