#pragma once

#include "Edition.h"

#include <QString>

// The one way the programs choose between the versions of a text. Each version is named where
// the text is written, so that the versions cannot be swapped:
//     chooseText({.pelmora = "Exit", .corlanth = "Sair"})             by the running edition
//     chooseText({.portuguese = "Relatorio", .english = "Report"})    by the operator's language
//     {.all = "Admin"}                                                 the same everywhere (tables)
// Texts are UTF-8.
struct TextChoice {
    const char *all = nullptr;
    const char *pelmora = nullptr;
    const char *corlanth = nullptr;
    const char *portuguese = nullptr;
    const char *english = nullptr;

    // The text for an edition and a language (0 Portuguese, 1 English): the edition's version when
    // the text has them, else the language's, else the one for all.
    QString in(Edition e, int languageId) const;
};

// The text for the running edition and the operator's language (BasMain::CurrentLanguageID).
QString chooseText(const TextChoice &text);
