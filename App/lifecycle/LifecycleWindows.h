#pragma once

// Registers the dismissed list, its members and the dismissal and category-change dialogs with the
// main window's registry (WindowRegistry); registerAllWindows() calls it before the login.
void registerLifecycleWindows();
