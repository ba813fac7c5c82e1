/*
 * Starts the Corlanth edition: each group of windows registers its commands, the report designer
 * is installed, and RunProgram then runs the program as Corlanth. Every registration happens
 * before RunProgram is called.
 */
#include "AdminWindows.h"
#include "AttendanceWindows.h"
#include "EditionWindows.h"
#include "FrmDespedidosViewer.h"
#include "FrmEmployee.h"
#include "MainWindowCommands.h"
#include "PayrollWindows.h"
#include "Program.h"
#include "ScheduleWindows.h"
#include "TemplateDesigner.h"

int main(int argc, char **argv)
{
    registerMainWindowCommands();
    registerAdminWindows();
    registerEmployeeWindows();
    registerLifecycleWindows();
    registerAttendanceWindows();
    registerScheduleWindows();
    registerPayrollWindows();
    registerEditionWindows();
    Reports::installTemplateDesigner();
    return RunProgram(argc, argv, Edition::Corlanth);
}
