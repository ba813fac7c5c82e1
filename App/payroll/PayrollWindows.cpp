#include "PayrollWindows.h"
#include "BonusEditor.h"
#include "EmpDevidas.h"
#include "EmployeeDialogs.h"
#include "FrameRequests.h"
#include "FrmFinanceEffect.h"
#include "FrmPontoSale.h"
#include "FrmPrintEmprestimo.h"
#include "FrmRptSalary.h"
#include "FrmSalary.h"
#include "PremioEditor.h"
#include "ShellCommands.h"
#include "WindowRegistry.h"

#include <QPointer>

void registerPayrollWindows()
{
    // One shared salary printing window, made on first use.
    WindowRegistry::registerCommand(QString(Cmd::RptSalaryShowDialog), [](const QVariantList &) {
        static QPointer<FrmRptSalary> window;
        if (!window)
            window = new FrmRptSalary(FrameRequests::frameWindow());
        window->ShowDialog();
    });
    // One shared salary browser inside the main window (closing it only hides it).
    WindowRegistry::registerCommand(QString(Cmd::SalaryShowDialog), [](const QVariantList &) {
        static QPointer<FrmSalary> window;
        if (!window)
            window = new FrmSalary;
        window->ShowDialog();
    });
    WindowRegistry::registerListWindow(QString(Cmd::FrmPontoSale), [] { return new FrmPontoSale; });
    // One shared payroll settings window, made on first use.
    WindowRegistry::registerCommand(QString(Cmd::FinanceEffectShowDilaog), [](const QVariantList &) {
        static QPointer<FrmFinanceEffect> window;
        if (!window)
            window = new FrmFinanceEffect(FrameRequests::frameWindow());
        window->ShowDilaog();
    });
    // The employee list's bonus and premium editors: one of each per list, made on first use.
    EmployeeDialogs::registerDialog<FrmBonus>([](QWidget *owner) { return new BonusEditor(owner); });
    EmployeeDialogs::registerDialog<FrmPremio>([](QWidget *owner) { return new PremioEditor(owner); });
    // The pending-loans printout ("Modelo - C"), one shared dialog.
    WindowRegistry::registerCommand(QString(Cmd::PrintEmprestimoRun), [](const QVariantList &) {
        static QPointer<FrmPrintEmprestimo> window;
        if (!window)
            window = new FrmPrintEmprestimo(FrameRequests::frameWindow());
        window->Run();
    });
    // The employee list's debts window, one per list.
    EmployeeDialogs::registerDialog<FrmEmpDevidas>([](QWidget *owner) { return new EmpDevidasDialog(owner); });
}
