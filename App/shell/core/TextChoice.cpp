/*
 * Picks one of a TextChoice's versions: the edition's first, then the language's, then the common
 * text.
 */
#include "TextChoice.h"
#include "BasMain.h"

QString TextChoice::in(Edition e, int languageId) const
{
    const char *chosen = all;
    if (pelmora || corlanth)
        chosen = e == Edition::Corlanth ? corlanth : pelmora;
    else if (portuguese || english)
        chosen = languageId == 0 ? portuguese : english;
    // When the edition pair lacks the running edition's side, the common text is used.
    return QString::fromUtf8(chosen ? chosen : all);
}

QString chooseText(const TextChoice &text)
{
    return text.in(edition(), BasMain::CurrentLanguageID);
}
