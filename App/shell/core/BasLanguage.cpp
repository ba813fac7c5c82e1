/*
 * Fills the three start-up message texts, choosing the Portuguese or the English wording through
 * chooseText.
 */
#include "BasLanguage.h"
#include "BasMain.h"
#include "TextChoice.h"

namespace BasLanguage {

QString MsgCannotConnect;
QString MsgCheckValues;
QString MsgLanguageFailed;

// Copies the texts at call time, so a later change of CurrentLanguageID needs another call.
void SetLanguageMessages()
{
    MsgCannotConnect = chooseText({.portuguese = "Noa pode connectar o servador", .english = "Can not connect to the server."});
    MsgCheckValues = chooseText({.portuguese = "Por favor confirma cada valor", .english = "Please check eache value."});
    MsgLanguageFailed = chooseText(
        {.portuguese = "Noa pode installar o lingua selecionada.", .english = "Can not install the selected language."});
}

} // namespace BasLanguage
