#pragma once

// Corlanth speaks Portuguese in Qt's own texts too: the standard buttons of message boxes
// ("Sim", "Não", "Cancelar"), the file dialogs, the print preview and the context menus of text
// boxes. Loads Qt's Portuguese translations (qtbase_pt*.qm from Qt's translations folder, the
// Debian package qt6-translations-l10n) into the running application; Pelmora keeps Qt's
// English. Texts of the programs themselves never pass through these translations.
//
// True when a translation was installed; false for Pelmora and when no Portuguese file is
// there (Qt's English texts stay, and the reason goes to standard error). Calling it again
// replaces the translation installed before.
bool installQtTranslations();
// Takes the installed translation away again (tests switch editions).
void removeQtTranslations();
