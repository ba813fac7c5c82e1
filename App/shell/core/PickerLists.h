#pragma once

#include "SqlText.h"

#include <QList>
#include <QString>

// What the shared pickers list, read afresh at each use, and the text of a choice of numbers.
namespace PickerLists {

struct Entry {
    int id = 0;
    QString text;
};

// Month rows in Month.ID order (text = Name) and years in Year.ID order (text = the year).
// A failing read gives the rows read so far (none) and is written to standard error.
QList<Entry> months();
QList<Entry> years();
// The Month rows (ID, Name) in ID order, for a caller that reads them itself.
Db::SqlText monthsQuery();
// The branches the operator holds through User_Ponto, by name; none for an operator without
// branch rights. A failing read shows the data layer's messages and gives none.
QList<Entry> branchesOf(int userId);
// Every category, by name, whatever branches the operator holds.
QList<Entry> categories();

// "(3,7,12)" for the IDs in their order; "" for none (the pickers' "nothing chosen").
QString idListText(const QList<int> &ids);

} // namespace PickerLists
