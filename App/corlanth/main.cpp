#include "AttendanceWindows.h"
#include "Program.h"

int main(int argc, char **argv)
{
    registerAttendanceWindows();
    return RunProgram(argc, argv, Edition::Corlanth);
}
