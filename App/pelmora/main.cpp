#include "FrmEmployee.h"
#include "Program.h"

int main(int argc, char **argv)
{
    registerEmployeeWindows();
    return RunProgram(argc, argv, Edition::Pelmora);
}
