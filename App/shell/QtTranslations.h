#pragma once

// Corlanth speaks Portuguese in Qt's own texts too: the standard buttons of message boxes
// ("Sim", "Não", "Cancelar"), the file dialogs, the print preview and the context menus of text
// boxes. Loads Qt's Portuguese translations (qtbase_pt*.qm from Qt's translations folder, the
// Debian package qt6-translations-l10n) into the running application, with the program's own
// Portuguese for the words its libraries below the windows say (the report preview's "Save as
// PDF", the progress window's "page 420 of 577" and "Cancel", the file dialogs' messages) and for
// the few texts Qt's file lacks (the file dialogs' "Folder"); the file dialogs show the files'
// dates and sizes in Portuguese. Pelmora keeps Qt's English. The windows' own texts never pass
// through these translations: each says its edition's text where it is written.
//
// True when Qt's translation was installed; false for Pelmora and when no Portuguese file is
// there (Qt's English texts stay, and the reason goes to standard error). Calling it again
// replaces the translations installed before.
bool installQtTranslations();
// Takes the installed translations away again (tests switch editions).
void removeQtTranslations();
