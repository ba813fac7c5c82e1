/*
 * Runs every subsystem's window and command registration in one fixed order and then installs the
 * report designer, so moving a call changes which registration comes later.
 */
#include "AllWindows.h"
#include "AdminWindows.h"
#include "AttendanceWindows.h"
#include "EditionWindows.h"
#include "EmployeeWindows.h"
#include "LifecycleWindows.h"
#include "MainWindowCommands.h"
#include "PayrollWindows.h"
#include "ScheduleWindows.h"
#include "TemplateDesigner.h"

void registerAllWindows()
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
}
