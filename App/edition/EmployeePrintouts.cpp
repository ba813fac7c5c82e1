#include "EmployeePrintouts.h"
#include "BasData.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Dialect.h"
#include "DismissalSimulation.h"
#include "FrmSelectDate_B.h"
#include "ListFilters.h"
#include "Pickers.h"
#include "Prompter.h"

namespace EmployeePrintouts {

namespace {

std::function<std::optional<QDate>()> &dateQuestion()
{
    static std::function<std::optional<QDate>()> question;
    return question;
}

std::optional<QDate> askDate()
{
    if (dateQuestion())
        return dateQuestion()();
    QDate d;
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
    BasReport::RunReport(QStringLiteral("Profile.fr3"), QStringLiteral("SELECT * "), QStringLiteral("Vw_Emp_Pass"),
                         Db::SqlText(QStringLiteral(" WHERE ID IN ") + Db::intList(employeeIds)));
}

void PrintDeclaration(const QList<int> &employeeIds)
{
    if (refuseEmpty(employeeIds))
        return;
    BasReport::RunReport(QStringLiteral("CERTIFICADO DE TRABALHO.fr3"), QStringLiteral("SELECT *, ID AS EmployeeID "),
                         QStringLiteral("VwEmp"), Db::SqlText(QStringLiteral(" WHERE ID IN ") + Db::intList(employeeIds)));
}

void PrintDismissSamulationSummary()
{
    if (!BasSecurity::CurrentUserIsAdmin) {
        MsgBox(QStringLiteral("Acesso negado"), MsgIcon::Critical);
        return;
    }
    const QList<int> branches = pickers().branches(false);
    if (branches.isEmpty())
        return;
    const std::optional<QDate> date = askDate();
    if (!date)
        return;

    // The employees of the chosen branches who are not dismissed, within the operator's branches,
    // and their simulation, in one transaction; the simulation's table belongs to this
    // connection, on which the report reads it.
    const auto simulate = [&](QString *error) {
        Db::Recordset rs;
        const Db::SqlText employees =
            Db::SqlText(QStringLiteral("SELECT ID FROM Employee WHERE Despedido = 0 AND PontoID IN ") + Db::intList(branches) +
                        QStringLiteral(" AND")) +
            ListFilters::BranchCondition(ListFilters::BranchColumns::Employee, ListFilters::AllSitesTag) +
            QStringLiteral(" ORDER BY ID");
        if (!Db::query(employees, rs, error))
            return false;
        QList<int> ids;
        for (int r = 0; r < rs.rowCount(); ++r)
            ids << rs.value(r, 0).toInt();
        return Db::Procedures::UP_Do_Dismission_Simulation(ids, *date, error);
    };
    if (!BasData::ExecuteProcedure(simulate, true)) {
        MsgBox(QStringLiteral("Não é possível gerar dados solicitados."), MsgIcon::Information);
        return;
    }
    // Every simulated row carries the chosen date as SimulationDate.
    const QString select = QStringLiteral("SELECT MIN(SimulationDate) AS FromDate, NULL AS ToDate, Ponto, COUNT(Pass) AS ") +
                           Db::dialect().quote(QStringLiteral("Count")) + QStringLiteral(", SUM(Total) AS Dismission_Amount ");
    BasReport::RunReport(QStringLiteral("Resumo_Deminisacao.fr3"), select, QStringLiteral("Tmp_Dismission_Simulation"),
                         Db::SqlText(QStringLiteral(" GROUP BY Ponto ORDER BY Ponto")));
}

} // namespace EmployeePrintouts
