#pragma once

// Registers the employee list, its members and the filter dialog with the main window's registry
// (WindowRegistry); registerAllWindows() calls it before the login.
void registerEmployeeWindows();
