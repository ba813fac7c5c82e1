// Harnloft: the server-list tool of the HR programs.
#include "HarnloftMain.h"
#include "QtPrompter.h"
#include "WheelGuard.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installQtPrompter();
    installWheelGuard();
    QApplication::setApplicationName(QStringLiteral("Harnloft"));
    QApplication::setOrganizationName(QStringLiteral("hr-office"));
    Harnloft::FrmMain window;
    window.LoadList();
    window.show();
    return QApplication::exec();
}
