#include "PayrollWindows.h"
#include "FrmRptSalary.h"
#include "ShellCommands.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QPointer>

void registerPayrollWindows()
{
    // One shared salary printing window, made on first use.
    WindowRegistry::registerCommand(QString(Cmd::RptSalaryShowDialog), [](const QVariantList &) {
        static QPointer<FrmRptSalary> window;
        if (!window)
            window = new FrmRptSalary(QApplication::activeWindow());
        window->ShowDialog();
    });
}
