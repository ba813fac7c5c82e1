#include "BasLanguage.h"
#include "BasMain.h"

namespace BasLanguage {

QString MsgCannotConnect;
QString MsgCheckValues;
QString MsgLanguageFailed;

void SetLanguageMessages()
{
    MsgCannotConnect = BasMain::LangText(QStringLiteral("Noa pode connectar o servador"), QStringLiteral("Can not connect to the server."));
    MsgCheckValues = BasMain::LangText(QStringLiteral("Por favor confirma cada valor"), QStringLiteral("Please check eache value."));
    MsgLanguageFailed = BasMain::LangText(QStringLiteral("Noa pode installar o lingua selecionada."),
                                          QStringLiteral("Can not install the selected language."));
}

} // namespace BasLanguage
