#include "MainWindowCommands.h"
#include "FrmEmployee.h"
#include "AttendanceWindows.h"
#include "Program.h"

int main(int argc, char **argv)
{
    registerMainWindowCommands();
    registerEmployeeWindows();
    registerAttendanceWindows();
    return RunProgram(argc, argv, Edition::Pelmora);
}
