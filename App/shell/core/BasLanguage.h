#pragma once

#include <QString>

// Start-up message texts in the operator's language, set once by the main procedure.
namespace BasLanguage {

extern QString MsgCannotConnect;
extern QString MsgCheckValues;    // the employee editor's save
extern QString MsgLanguageFailed; // the main window's language command

// Portuguese texts when CurrentLanguageID is 0, English ones otherwise.
void SetLanguageMessages();

} // namespace BasLanguage
