#pragma once

// Registers the payroll windows with the main window's registry (WindowRegistry);
// registerAllWindows() calls it before the login.
void registerPayrollWindows();
