/*
 * Registers every window before the program runs as the edition passed to RunProgram.
 */
#include "AllWindows.h"
#include "Program.h"

int main(int argc, char **argv)
{
    registerAllWindows();
    return RunProgram(argc, argv, Edition::Pelmora);
}
