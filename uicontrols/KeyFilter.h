#pragma once

#include "Veltrix.h"

#include <QList>
#include <QString>

namespace Veltrix {

class DateSupervisor;

// The filtering text box's rules for one typed character, without a widget. A character code
// is the 16-bit value the host sees in KeyPress: the UTF-16 code of the character, 1 to 26 for
// Ctrl+A to Ctrl+Z, 8 for Backspace, 13 for Enter; 0 means the character is refused.

// The value of the leading decimal digits of a text; 0 when it does not begin with a digit.
int leadingNumber(const QString &s);

// Whether the date mask lets character d in at caret p of text T (day/month/year, typed from
// the left). A full or longer text takes nothing more.
bool dateMaskAccepts(const QString &T, int p, QChar d, const DateSupervisor &months);

// The filter of a typed character by mode: the code itself or 0. Enter and Backspace pass in
// every mode; any mode outside the enumeration accepts everything.
qint16 filterKey(CharacterType::Value mode, const QString &text, int caret, qint16 k, const DateSupervisor &months);

// The case conversion of a typed character (0 stays 0).
qint16 convertKeyCase(CaseType::Value mode, qint16 k);

// The case conversion of a whole text.
QString convertTextCase(CaseType::Value mode, const QString &text);

// A text without the halves of characters outside the basic plane that lost their other half
// (cut by a length limit, or typed as one 16-bit code): never half a character in the field.
QString withoutHalfCharacters(const QString &text);

// How many characters a reader sees in a text: a letter with its combining marks, a flag, an emoji
// sequence each count one (grapheme clusters).
int graphemeCount(const QString &text);

// Where each of those characters ends in the text, in order (the last is the text's length).
QList<qsizetype> graphemeEnds(const QString &text);

// The field's converted text and where its caret goes: after the converted form of what stood
// before the caret, so a conversion that changes the length ("ß" to "SS") keeps the caret
// after the character it converted.
struct ConvertedText {
    QString text;
    int caret = 0;
};
ConvertedText convertFieldText(CaseType::Value mode, const QString &text, int caret);

} // namespace Veltrix
