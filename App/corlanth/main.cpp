#include "MainWindowCommands.h"
#include "FrmEmployee.h"
#include "Program.h"

int main(int argc, char **argv)
{
    registerMainWindowCommands();
    registerEmployeeWindows();
    return RunProgram(argc, argv, Edition::Corlanth);
}
