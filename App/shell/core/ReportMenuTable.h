#pragma once

#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// The report commands of the main window's Finance "Imprimir" and Reports menus as data: what each
// asks, its template and its rows, the condition built from the choice (numbers and dates bound,
// branch and category lists from the chosen IDs). The windows' half (ReportMenus.h) asks the
// pickers and prints.
namespace ReportMenus {

// What a command asks, in this order: branches or categories, then a month and year, then dates.
enum Ask : unsigned {
    AskNothing = 0,
    AskBranches = 1,
    AskNewBranchPicker = 2, // with AskBranches: a picker made for this use alone
    AskCategories = 4,
    AskMonthYear = 8,
    AskDates = 16,
};

struct Choice {
    QList<int> branches;
    QList<int> categories;
    int month = 0;
    int year = 0;
    QDate from;
    QDate to;
};

struct Menu {
    QString key; // the menu item's name, the command's key
    unsigned asks = AskNothing;
    QString templ;
    QString selectList;
    QString source;
    std::function<Db::SqlText(const Choice &)> condition;
};

// The ten commands, for the current database's engine.
QList<Menu> menus();
// The command of that key; nullptr-like (empty key) when there is none.
Menu menu(const QString &key);

} // namespace ReportMenus
