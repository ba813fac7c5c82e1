#include "Program.h"

#include <QApplication>

int RunProgram(int argc, char **argv, Edition e)
{
    setEdition(e);
    QApplication app(argc, argv);
    QApplication::setApplicationName(appTitle());
    QApplication::setOrganizationName(QStringLiteral("hr-office"));
    return 0;
}
