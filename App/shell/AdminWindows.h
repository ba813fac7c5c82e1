#pragma once

// Registers the shell's administration windows with the window registry: the operators and
// rights window, the direct SQL window and the company information. registerAllWindows() calls
// it before the login.
void registerAdminWindows();
