#pragma once

#include <QDate>
#include <QList>

// How the main window's commands ask for branches, categories, a month or a date range: through
// the shared picker dialogs, or through a test's script.
class Pickers {
public:
    virtual ~Pickers() = default;
    // The chosen branch IDs in list order; empty when nothing was chosen. newPicker: a picker made
    // for this use alone instead of the shared one.
    virtual QList<int> branches(bool newPicker) = 0;
    virtual QList<int> categories() = 0;
    // The chosen month and year; false when either is missing (cancelled).
    virtual bool monthYear(int &month, int &year) = 0;
    // The chosen period, the dates as they stand; false when cancelled.
    virtual bool dates(QDate &from, QDate &to) = 0;
};

// The pickers in force: the dialogs unless a test has set its own.
Pickers &pickers();
void setPickers(Pickers *p); // nullptr restores the dialogs
