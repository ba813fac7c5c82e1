#include "Program.h"
#include "ScheduleWindows.h"

int main(int argc, char **argv)
{
    registerScheduleWindows();
    return RunProgram(argc, argv, Edition::Corlanth);
}
