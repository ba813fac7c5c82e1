/*
 * Registers the employee list window and the commands that act on it, the filter dialog's clause
 * provider and then the bulk-action commands. List commands reach the window through employeeList
 * at call time and do nothing when no list window exists.
 */
#include "EmployeeActions.h"
#include "FrmEmpFilter.h"
#include "FrmEmployee.h"
#include "ShellCommands.h"
#include "WindowRegistry.h"

namespace {

FrmEmployee *employeeList()
{
    // This is null when no list window exists or when the registered window is not a FrmEmployee.
    return dynamic_cast<FrmEmployee *>(WindowRegistry::existingListWindow(QString(Cmd::FrmEmployee)));
}

// A member of the list's shared instance, when the list exists.
void onList(const QString &key, std::function<void(FrmEmployee &, const QVariantList &)> member)
{
    WindowRegistry::registerCommand(key, [member = std::move(member)](const QVariantList &args) {
        if (FrmEmployee *w = employeeList())
            member(*w, args);
    });
}

} // namespace

void registerEmployeeWindows()
{
    WindowRegistry::registerListWindow(QString(Cmd::FrmEmployee), [] { return new FrmEmployee; });
    onList(QString(Cmd::EmployeeAddNew), [](FrmEmployee &w, const QVariantList &) { w.AddNew(); });
    onList(QString(Cmd::EmployeeEditEmp), [](FrmEmployee &w, const QVariantList &) { w.EditEmp(); });
    onList(QString(Cmd::EmployeeSelectAll), [](FrmEmployee &w, const QVariantList &) { w.SelectAll(); });
    onList(QString(Cmd::EmployeeBackGround), [](FrmEmployee &w, const QVariantList &) { w.BackGround(); });
    onList(QString(Cmd::EmployeeSetFontSize),
           [](FrmEmployee &w, const QVariantList &a) { w.SetFontSize(a.value(0).toInt(), a.value(1).toBool()); });
    onList(QString(Cmd::EmployeePrintPass), [](FrmEmployee &w, const QVariantList &) { w.PrintPass(); });
    WindowRegistry::registerClauseDialog(QString(Cmd::EmpFilterGetFilter), [] { return FrmEmpFilter::GetFilter(); });
    // The bulk actions are registered after the list window's key, and they look the window up the
    // same way.
    registerEmployeeActions();
}
