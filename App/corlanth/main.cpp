#include "AdminWindows.h"
#include "AttendanceWindows.h"
#include "FrmEmployee.h"
#include "MainWindowCommands.h"
#include "PayrollWindows.h"
#include "Program.h"
#include "ScheduleWindows.h"

int main(int argc, char **argv)
{
    registerMainWindowCommands();
    registerAdminWindows();
    registerEmployeeWindows();
    registerAttendanceWindows();
    registerScheduleWindows();
    registerPayrollWindows();
    return RunProgram(argc, argv, Edition::Corlanth);
}
