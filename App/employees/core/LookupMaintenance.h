#pragma once

#include "EmployeeEditorLogic.h"

#include <QString>
#include <optional>

// F11 and F12 on the editor's lookup boxes: a new entry of the box's table, a new name for one.
// The table comes from the box's fixed entry, never from a widget; names are bound values.
namespace LookupMaintenance {

// Inserts the name in upper case and gives the key the database gave it; nothing (with the
// engine's text) when the table refuses it, a name that exists in any letter case among them,
// and nothing (with the permission text) to an operator without Right::EditLookupTables.
std::optional<int> addEntry(const EmpEdit::LookupBox &box, const QString &typed, QString *error);
// Renames an entry to the typed text in upper case, one bound statement in one transaction; false
// (with the permission text) to an operator without Right::EditLookupTables, as addEntry.
bool renameEntry(const EmpEdit::LookupBox &box, int id, const QString &typed, QString *error);

} // namespace LookupMaintenance
