#pragma once

// Registers the main window's own commands (report menus and administrative commands) with the
// window registry. registerAllWindows() calls it first, before the login.
void registerMainWindowCommands();
