#pragma once

// Makes Qt's message box, input dialog and file dialogs (over the active window) the default
// prompter; each program calls it once it has its QApplication.
void installQtPrompter();
