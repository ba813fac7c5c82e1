/*
 * Binds the employee list's bulk-action commands to the registry's command keys. Each command
 * looks up the existing employee list window at the moment it runs. It then calls one member of
 * that window's EmployeeActions with the command's argument list. When there is no such window, or
 * it has no actions, the command does nothing.
 */
#include "EmployeeActions.h"
#include "FrmEmployee.h"
#include "ShellCommands.h"
#include "WindowRegistry.h"

namespace {

// A member of the actions of the list's shared instance, when the list exists.
void onActions(Cmd::Key key, std::function<void(EmployeeActions &, const QVariantList &)> member)
{
    WindowRegistry::registerCommand(QString(key), [member = std::move(member)](const QVariantList &args) {
        // The window is looked up on each call, not at registration, so a list opened or closed
        // later is found or skipped as it stands then.
        auto *w = dynamic_cast<FrmEmployee *>(WindowRegistry::existingListWindow(QString(Cmd::FrmEmployee)));
        if (w && w->actions())
            member(*w->actions(), args);
    });
}

} // namespace

void registerEmployeeActions()
{
    using A = EmployeeActions;
    using Args = QVariantList;
    onActions(Cmd::EmployeeMoveToCategory, [](A &a, const Args &) { a.MoveToCategory(); });
    onActions(Cmd::EmployeeEditPremio, [](A &a, const Args &) { a.EditPremio(); });
    onActions(Cmd::EmployeeEditBonus, [](A &a, const Args &) { a.EditBonus(); });
    onActions(Cmd::EmployeeManageFinance, [](A &a, const Args &) { a.ManageFinance(); });
    onActions(Cmd::EmployeeShowFerias, [](A &a, const Args &) { a.ShowFerias(); });
    onActions(Cmd::EmployeeShowHistory, [](A &a, const Args &) { a.ShowHistory(); });
    onActions(Cmd::EmployeeDespedir, [](A &a, const Args &) { a.Despedir(); });
    onActions(Cmd::EmployeeUpdatePolitine, [](A &a, const Args &) { a.UpdatePolitine(); });
    onActions(Cmd::EmployeeDoDismissSamulation, [](A &a, const Args &) { a.Do_Dismiss_Samulation(); });
    // Missing arguments fall back to QVariant's defaults: 0 for the group and an empty string for
    // its name.
    onActions(Cmd::EmployeeMoveToGroup, [](A &a, const Args &v) { a.MoveToGroup(v.value(0).toInt(), v.value(1).toString()); });
    // Pelmora sends the branch button's branch too; Corlanth only the destination.
    onActions(Cmd::EmployeeMoveToPonto, [](A &a, const Args &v) {
        // Four or more arguments take the four-argument MoveToPonto; any fewer take the
        // two-argument form, with the same defaults for missing values.
        if (v.size() >= 4)
            a.MoveToPonto(v.value(0).toInt(), v.value(1).toString(), v.value(2).toInt(), v.value(3).toString());
        else
            a.MoveToPonto(v.value(0).toInt(), v.value(1).toString());
    });
}
