/*
 * Wires the lifecycle windows into WindowRegistry: three list windows by command name, the history
 * and leave windows through their own registrars, four commands that act on the dismissed list,
 * and the dismissal and category-change dialogs through EmployeeDialogs. The four commands reach
 * the list only through the registry's existing window, so they depend on that window being there
 * when they run.
 */
#include "LifecycleWindows.h"
#include "ChangeCategoryDialog.h"
#include "DespedirDialog.h"
#include "EmployeeDialogs.h"
#include "FrmDespedidosViewer.h"
#include "FrmEmpFeria.h"
#include "FrmEmpHistory.h"
#include "HistoryViewers.h"
#include "ShellCommands.h"
#include "WindowRegistry.h"

namespace {

// The dynamic_cast gives null both for a null registry result and for a window of another class,
// so callers test one pointer.
FrmDespedidosViewer *viewer()
{
    return dynamic_cast<FrmDespedidosViewer *>(WindowRegistry::existingListWindow(QString(Cmd::FrmDespedidosViewer)));
}

void onViewer(void (FrmDespedidosViewer::*member)())
{
    // When viewer() gives null the command does nothing and shows no message.
    if (FrmDespedidosViewer *v = viewer())
        (v->*member)();
}

} // namespace

void registerLifecycleWindows()
{
    WindowRegistry::registerListWindow(QString(Cmd::FrmDespedidosViewer), [] { return new FrmDespedidosViewer; });
    WindowRegistry::registerListWindow(QString(Cmd::FrmHistoryViewer), [] { return new FrmHistoryViewer; });
    WindowRegistry::registerListWindow(QString(Cmd::FrmTransferancia), [] { return new FrmTransferancia; });
    registerHistoryDialog();
    registerLeaveWindows();
    // The command arguments are ignored; each command only calls a parameterless member of the
    // dismissed list.
    WindowRegistry::registerCommand(QString(Cmd::DespedidosEditDespensa),
                                    [](const QVariantList &) { onViewer(&FrmDespedidosViewer::EditDespensa); });
    WindowRegistry::registerCommand(QString(Cmd::DespedidosShowHistory),
                                    [](const QVariantList &) { onViewer(&FrmDespedidosViewer::ShowHistory); });
    WindowRegistry::registerCommand(QString(Cmd::DespedidosSendBack),
                                    [](const QVariantList &) { onViewer(&FrmDespedidosViewer::SendBack); });
    WindowRegistry::registerCommand(QString(Cmd::DespedidosImprimirDespensa),
                                    [](const QVariantList &) { onViewer(&FrmDespedidosViewer::ImprimirDespensa); });
    EmployeeDialogs::registerDialog<FrmDespedir>([](QWidget *owner) { return new DespedirDialog(owner); });
    EmployeeDialogs::registerDialog<FrmChangeCategory>([](QWidget *owner) { return new ChangeCategoryDialog(owner); });
}
