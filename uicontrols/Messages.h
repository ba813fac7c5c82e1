#pragma once

#include "Prompter.h"

#include <QString>

namespace Veltrix {

// A message box of the library (information icon, OK, the library's title), shown through the
// Prompter so that tests answer it.
void showMessage(const QString &text);

// The same with its own icon and title (OK only).
void showMessage(const QString &text, MsgIcon icon, const QString &title);

} // namespace Veltrix
