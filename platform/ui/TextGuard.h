#pragma once

#include <QString>
#include <functional>

// Text boxes refuse the control characters TypedText::refused names, for every window, before
// any window reads the text: one filter on the application. A one-line box (QLineEdit, also the
// one of an editable combo box) refuses the whole change that would bring one in (a paste, a
// drop, an input method's text): the box keeps what it held. A box of several lines
// (QPlainTextEdit, QTextEdit) takes line breaks and drops the other characters from what came
// in. Either way the operator is then told `message()` once (information icon). Text a window
// sets itself (setText) is not checked: it comes from the database or the window.
//
// Installed once by each program right after its QApplication; calling it again does nothing.
void installTextGuard(std::function<QString()> message);
// Whether the guard is installed on the running application.
bool textGuardInstalled();
