#include "PayrollWindows.h"
#include "Program.h"

int main(int argc, char **argv)
{
    registerPayrollWindows();
    return RunProgram(argc, argv, Edition::Pelmora);
}
