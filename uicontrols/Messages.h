#pragma once

#include "Prompter.h"

#include <QString>

namespace Veltrix {

// A message box of the library (information icon, OK, the library's title): through the host's
// message handler (Factory.h) when one is set, else through the Prompter (Qt's message box).
void showMessage(const QString &text);

// The same with its own icon and title (OK only).
void showMessage(const QString &text, MsgIcon icon, const QString &title);

} // namespace Veltrix
