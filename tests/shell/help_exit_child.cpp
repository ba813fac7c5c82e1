// The program the HelpExit test runs: it asks for the help page, as Help › Help topics does, and
// quits while the desktop's launcher is still looking for a program, as File › Exit does. The
// real message boxes are in place, as in the programs. Argument: "corlanth" for that edition.
#include "AdminCommands.h"
#include "Edition.h"
#include "QtPrompter.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    setEdition(argc > 1 && QByteArray(argv[1]) == "corlanth" ? Edition::Corlanth : Edition::Pelmora);
    QApplication app(argc, argv);
    installQtPrompter();
    AdminCommands::HelpTopics();
    QTimer::singleShot(300, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
