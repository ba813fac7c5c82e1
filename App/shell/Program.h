#pragma once

#include "Edition.h"

// The main procedure of both HR programs: sets the edition, shows the splash and runs the
// event loop; the login follows from the splash's timer.
int RunProgram(int argc, char **argv, Edition edition);
