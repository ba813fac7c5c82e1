#pragma once

// Registers the windows and commands of every subsystem with the window registry, and the report
// designer with the report engine: what both programs do before the login, in this order (the
// main window's own commands first, the edition's windows last, so that a later registration
// under the same name wins as it always has).
void registerAllWindows();
