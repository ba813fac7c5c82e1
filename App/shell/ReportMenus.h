#pragma once

#include "ReportMenuTable.h"

// The report commands of the main window's Finance "Imprimir" and Reports menus: each asks its
// pickers (the table of commands, ReportMenuTable.h, builds the condition from the choice) and
// prints its template through the report runner.
namespace ReportMenus {

// Asks the command's pickers; false (and nothing printed) when one of them was left empty.
bool ask(const Menu &m, Choice &choice);
// Asks, then prints. False when a picker was left empty.
bool run(const Menu &m);

// Registers the ten commands under their keys.
void registerReportMenus();

} // namespace ReportMenus
