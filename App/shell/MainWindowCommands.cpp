/*
 * Registers the report menu commands, then the administrative commands, in that order.
 */
#include "MainWindowCommands.h"
#include "AdminCommands.h"
#include "ReportMenus.h"

void registerMainWindowCommands()
{
    ReportMenus::registerReportMenus();
    AdminCommands::registerAdminCommands();
}
