#pragma once

#include "Edition.h"

// The main procedure of both HR programs: sets the edition and runs the start-up.
int RunProgram(int argc, char **argv, Edition edition);
