/*
 * Binds the Corlanth-only commands to the window registry. Each handler checks the edition each
 * time it runs, so in another edition the command is registered but does nothing. The subsidy list
 * is one window kept between uses. The profile and certificate printouts take the selection of the
 * employee list that is already open.
 */
#include "EditionWindows.h"
#include "Edition.h"
#include "EmployeePrintouts.h"
#include "FrameRequests.h"
#include "FrmEmployee.h"
#include "FrmSubsidoViewer.h"
#include "ShellCommands.h"
#include "WindowRegistry.h"

#include <QList>
#include <QPointer>
#include <optional>

namespace {

// The selection of the employee list's shared instance; nothing when the list is not open.
std::optional<QList<int>> selectedEmployees()
{
    // Only an open list is looked up and none is created, so these printouts do nothing while the
    // list is closed.
    auto *list = dynamic_cast<FrmEmployee *>(WindowRegistry::existingListWindow(QString(Cmd::FrmEmployee)));
    if (!list)
        return std::nullopt;
    return list->SelectedEmp();
}

void onCorlanth(Cmd::Key key, std::function<void()> action)
{
    // The command's arguments are ignored.
    WindowRegistry::registerCommand(QString(key), [action = std::move(action)](const QVariantList &) {
        if (isCorlanth())
            action();
    });
}

} // namespace

void registerEditionWindows()
{
    // One shared subsidy list, made on first use.
    onCorlanth(Cmd::SubsidoViewerRun, [] {
        // QPointer clears itself when the window is destroyed, so a deleted window is made again
        // on the next use.
        static QPointer<FrmSubsidoViewer> window;
        if (!window)
            window = new FrmSubsidoViewer(FrameRequests::frameWindow());
        window->Run();
    });
    onCorlanth(Cmd::EmployeePrintProfile, [] {
        if (const std::optional<QList<int>> ids = selectedEmployees())
            EmployeePrintouts::PrintProfile(*ids);
    });
    onCorlanth(Cmd::EmployeePrintDeclaration, [] {
        if (const std::optional<QList<int>> ids = selectedEmployees())
            EmployeePrintouts::PrintDeclaration(*ids);
    });
    // The summary needs no selection: it asks for its own branches and date.
    onCorlanth(Cmd::EmployeePrintDismissSamulationSummary, [] { EmployeePrintouts::PrintDismissSamulationSummary(); });
}
