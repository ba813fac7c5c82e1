#include "MainWindowCommands.h"
#include "Program.h"

int main(int argc, char **argv)
{
    registerMainWindowCommands();
    return RunProgram(argc, argv, Edition::Pelmora);
}
