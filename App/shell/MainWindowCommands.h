#pragma once

// Registers the main window's own commands (report menus and administrative commands) with the
// window registry. Both programs call it at their start, before the login.
void registerMainWindowCommands();
