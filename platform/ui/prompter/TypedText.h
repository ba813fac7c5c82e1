#pragma once

#include <QString>

// What a text box takes from the operator, for every box alike.
namespace TypedText {

// Whether the text holds a control character a box refuses: every one of C0 (U+0000 to U+001F),
// DEL and C1 (U+007F to U+009F) but the tab, and the line breaks (LF, CR) where the box takes
// several lines. A NUL would end the text early in one engine's driver and be stored whole by
// the other; the others are never meant in a name, a number or a note.
bool refused(const QString &text, bool lineBreaks);

// The text without those characters.
QString withoutRefused(const QString &text, bool lineBreaks);

} // namespace TypedText
