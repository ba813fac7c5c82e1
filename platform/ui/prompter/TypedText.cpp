/*
 * Checks and filters typed text by one per-character rule. The C0 controls, DEL and the C1
 * controls are refused. A tab always passes, and LF or CR pass only when lineBreaks is true.
 * refused stops at the first refused character, and withoutRefused keeps the rest in order.
 */
#include "TypedText.h"

namespace TypedText {

namespace {

bool refusedChar(QChar c, bool lineBreaks)
{
    const char16_t u = c.unicode();
    if (u == u'\t')
        return false;
    if (u == u'\n' || u == u'\r')
        return !lineBreaks;
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

} // namespace

bool refused(const QString &text, bool lineBreaks)
{
    for (const QChar c : text)
        if (refusedChar(c, lineBreaks))
            return true;
    return false;
}

QString withoutRefused(const QString &text, bool lineBreaks)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!refusedChar(c, lineBreaks))
            out += c;
    return out;
}

} // namespace TypedText
