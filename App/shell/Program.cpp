#include "Program.h"
#include "BasData.h"
#include "BasLanguage.h"
#include "BasSecurity.h"
#include "CaptionFit.h"
#include "ColumnFit.h"
#include "FrmStartUp.h"
#include "NumericLocale.h"
#include "PrintMemory.h"
#include "QtPrompter.h"
#include "QtTranslations.h"
#include "ScreenFit.h"
#include "TextGuard.h"
#include "WheelGuard.h"

#include <QApplication>

int RunProgram(int argc, char **argv, Edition e)
{
    // Freed memory stays with the process from one printed page to the next (PrintMemory.h).
    Reports::keepMemoryBetweenPages();
    BasData::InstallServerObjects();
    setEdition(e);
    QApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    installQtPrompter();
    ColumnFit::install();
    CaptionFit::install();
    ScreenFit::install();
    installQtTranslations();
    // The wheel scrolls; it changes a box only while the operator works in it.
    installWheelGuard();
    // Text boxes take no control characters (a NUL pasted into a name), before any window reads them.
    installTextGuard(&BasSecurity::ControlCharacterText);
    QApplication::setApplicationName(appTitle());
    QApplication::setOrganizationName(QStringLiteral("hr-office"));
    // Between the splash and the main window no window may be open for a moment (after the
    // login, before the main window shows); that must not end the program. The start-up turns
    // this back on once the main window is open.
    QApplication::setQuitOnLastWindowClosed(false);

    FrmStartUp splash;
    splash.ShowDialog();
    BasLanguage::SetLanguageMessages();
    return QApplication::exec();
}
