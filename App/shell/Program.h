#pragma once

#include "Edition.h"

// The main procedure of both HR programs: sets the edition, shows the splash and runs the
// event loop; the login follows from the splash's timer.
int RunProgram(int argc, char **argv, Edition edition);

// Ends the program at once (a cancelled or failed start-up step): every event loop returns and
// the program exits with the code.
void EndProgram(int exitCode);
