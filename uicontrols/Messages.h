#pragma once

#include <QString>

namespace Veltrix {

// A message box of the library (information icon, OK, the library's title), shown through the
// Prompter so that tests answer it.
void showMessage(const QString &text);

} // namespace Veltrix
