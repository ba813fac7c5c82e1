#pragma once

#include <QString>

class QLineEdit;

// A "'" cannot be part of a password. Called with the box's text as the operator typed or pasted
// it: drops every "'" from the box, keeping the cursor where the operator left it. True when
// there was one to drop.
bool DropQuotes(QLineEdit *box, const QString &text);

// A password box shows "*" for every character. The mask is a style hint: a window around the
// box with a style sheet of its own (the splash under the login) takes it back when the box's
// dialog is first polished, so a dialog calls this again when it is shown.
void MaskWithStars(QLineEdit *box);
