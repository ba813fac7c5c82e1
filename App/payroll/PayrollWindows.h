#pragma once

// Registers the payroll windows with the main window's registry (WindowRegistry); each program
// calls it once at its start.
void registerPayrollWindows();
