#pragma once

// Opens the main window after a successful login and runs its start of the application.
// Returns false when the main window could not start (the program then ends).
bool StartMainWindow();
