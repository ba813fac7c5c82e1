/*
 * Prints Corlanth's employee reports. The profile and the certificate take the given employee IDs
 * and show a message instead when there are none. The dismissal summary checks the admin flag,
 * asks for branches and a date, runs the simulation and only then the report. The date question is
 * a replaceable function held in a function-local static; while it is empty, the shared date
 * dialog asks instead.
 */
#include "EmployeePrintouts.h"
#include "BasData.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "EmployeePrintoutsLogic.h"
#include "FrmSelectDate_B.h"
#include "Pickers.h"
#include "Prompter.h"

namespace EmployeePrintouts {

namespace {

std::function<std::optional<QDate>()> &dateQuestion()
{
    // The static lives inside a function, so the hook exists on its first use whatever the order
    // of static initialisation.
    static std::function<std::optional<QDate>()> question;
    return question;
}

std::optional<QDate> askDate()
{
    if (dateQuestion())
        return dateQuestion()();
    QDate d;
    // GetDate sets cancel from the way the dialog was closed, so this starting value is always
    // replaced.
    bool cancel = true;
    FrmSelectDate_B::shared().GetDate(d, cancel);
    if (cancel)
        return std::nullopt;
    return d;
}

bool refuseEmpty(const QList<int> &employeeIds)
{
    if (!employeeIds.isEmpty())
        return false;
    // The message is shown here, and true tells the caller to stop.
    MsgBox(QStringLiteral("Por favor, selecione pelo menos um empregado."), MsgIcon::Information);
    return true;
}

} // namespace

void setDateQuestion(std::function<std::optional<QDate>()> question)
{
    dateQuestion() = std::move(question);
}

void PrintProfile(const QList<int> &employeeIds)
{
    if (refuseEmpty(employeeIds))
        return;
    BasReport::RunReport(QStringLiteral("Profile.fr3"), EmployeePrintoutsLogic::profileReport(employeeIds));
}

void PrintDeclaration(const QList<int> &employeeIds)
{
    if (refuseEmpty(employeeIds))
        return;
    BasReport::RunReport(QStringLiteral("CERTIFICADO DE TRABALHO.fr3"), EmployeePrintoutsLogic::declarationReport(employeeIds));
}

void PrintDismissSamulationSummary()
{
    if (!BasSecurity::CurrentUserIsAdmin) {
        MsgBox(QStringLiteral("Acesso negado"), MsgIcon::Critical);
        return;
    }
    const QList<int> branches = pickers().branches(false);
    // With no branch chosen, the summary ends without a message.
    if (branches.isEmpty())
        return;
    const std::optional<QDate> date = askDate();
    if (!date)
        return;

    // The employees of the chosen branches who are not dismissed, within the operator's branches,
    // and their simulation, in one transaction; the simulation's table belongs to this
    // connection, on which the report reads it.
    const auto simulate = [&](QString *error) { return EmployeePrintoutsLogic::simulateBranches(branches, *date, error); };
    if (!BasData::ExecuteProcedure(simulate, true)) {
        MsgBox(QStringLiteral("Não é possível gerar dados solicitados."), MsgIcon::Information);
        return;
    }
    // This runs only after a successful simulation. It reads the table that the simulation filled
    // on this connection.
    BasReport::RunReport(QStringLiteral("Resumo_Deminisacao.fr3"), EmployeePrintoutsLogic::simulationSummaryReport());
}

} // namespace EmployeePrintouts
