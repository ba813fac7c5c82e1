// Harnloft: the server-list tool of the HR programs.
#include "HarnloftMain.h"
#include "NumericLocale.h"
#include "QtPrompter.h"
#include "WheelGuard.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    installQtPrompter();
    installWheelGuard();
    QApplication::setApplicationName(QStringLiteral("Harnloft"));
    QApplication::setOrganizationName(QStringLiteral("hr-office"));
    Harnloft::FrmMain window;
    window.LoadList();
    window.show();
    return QApplication::exec();
}
