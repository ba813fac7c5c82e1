#include "PayrollWindows.h"
#include "EmpDevidas.h"
#include "EmployeeDialogs.h"
#include "FrmPrintEmprestimo.h"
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
    // The pending-loans printout ("Modelo - C"), one shared dialog.
    WindowRegistry::registerCommand(QString(Cmd::PrintEmprestimoRun), [](const QVariantList &) {
        static QPointer<FrmPrintEmprestimo> window;
        if (!window)
            window = new FrmPrintEmprestimo(QApplication::activeWindow());
        window->Run();
    });
    // The employee list's debts window, one per list.
    EmployeeDialogs::registerDialog<FrmEmpDevidas>([](QWidget *owner) { return new EmpDevidasDialog(owner); });
}
