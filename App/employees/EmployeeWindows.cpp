#include "EmployeeWindows.h"
#include "EmployeeActions.h"
#include "FrmEmpEdit.h"
#include "FrmEmpFilter.h"
#include "FrmEmployee.h"
#include "ShellCommands.h"
#include "WindowRegistry.h"

namespace {

FrmEmployee *employeeList()
{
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

// The list's editor: a new employee reuses the editor the list keeps, an existing one gets a new
// editor. Its saves go to the list; its closing has the frame apply the list's needs again.
void showEditor(FrmEmployee &list, bool isNew, int employeeId)
{
    if (!isNew)
        delete list.ObjEdit.data();
    if (!list.ObjEdit) {
        list.ObjEdit = new FrmEmpEdit(&list);
        QObject::connect(list.ObjEdit, &FrmEmpEdit::SaveComplete, &list, &FrmEmployee::ObjEdit_SaveComplete);
        QObject::connect(list.ObjEdit, &QDialog::finished, &list, &FrmEmployee::ObjEdit_Closed);
    }
    list.ObjEdit->setIsNew(isNew);
    if (!isNew)
        list.ObjEdit->setRecordID(employeeId);
    list.ObjEdit->ShowDialog(QString());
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
    WindowRegistry::registerCommand(QString(Cmd::EmpEditShowDialog), [](const QVariantList &args) {
        if (auto *list = qobject_cast<FrmEmployee *>(args.value(0).value<QObject *>()))
            showEditor(*list, args.value(1).toBool(), args.value(2).toInt());
    });
    WindowRegistry::registerClauseDialog(QString(Cmd::EmpFilterGetFilter), [] { return FrmEmpFilter::GetFilter(); });
    registerEmployeeActions();
}
