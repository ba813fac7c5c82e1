#pragma once

#include <QString>

class QLineEdit;

// A "'" cannot be part of a password. Called with the box's text as the operator typed or pasted
// it: drops every "'" from the box, keeping the cursor where the operator left it. True when
// there was one to drop.
bool DropQuotes(QLineEdit *box, const QString &text);
