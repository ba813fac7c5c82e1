/*
 * Builds the queries behind the employee printouts, each made of a select part, a source and a
 * tail. The employee lists are written in through Db::intList. The dismissal summary needs
 * simulateBranches first: it lists the branches' active employees and runs the simulation
 * procedure, whose table simulationSummaryReport then groups by branch.
 */
#include "EmployeePrintoutsLogic.h"
#include "Db.h"
#include "Dialect.h"
#include "DismissalSimulation.h"
#include "ListFilters.h"

namespace EmployeePrintoutsLogic {

BasReport::ReportQuery profileReport(const QList<int> &employees)
{
    return {QStringLiteral("SELECT * "), QStringLiteral("Vw_Emp_Pass"),
            Db::SqlText(QStringLiteral(" WHERE ID IN ") + Db::intList(employees))};
}

BasReport::ReportQuery declarationReport(const QList<int> &employees)
{
    // The ID is also given as EmployeeID.
    return {QStringLiteral("SELECT *, ID AS EmployeeID "), QStringLiteral("VwEmp"),
            Db::SqlText(QStringLiteral(" WHERE ID IN ") + Db::intList(employees))};
}

namespace {

// The employees the summary simulates, by number.
bool simulatedEmployees(const QList<int> &branches, QList<int> &employees, QString *error)
{
    Db::Recordset rs;
    // Active employees of the chosen branches, narrowed again by the branch condition for
    // AllSitesTag; the trailing AND joins the two.
    const Db::SqlText query = Db::SqlText(QStringLiteral("SELECT ID FROM Employee WHERE Despedido = 0 AND PontoID IN ") +
                                          Db::intList(branches) + QStringLiteral(" AND")) +
                              ListFilters::BranchCondition(ListFilters::BranchColumns::Employee, ListFilters::AllSitesTag) +
                              QStringLiteral(" ORDER BY ID");
    if (!Db::query(query, rs, error))
        return false;
    employees.clear();
    for (int r = 0; r < rs.rowCount(); ++r)
        employees << rs.value(r, 0).toInt();
    return true;
}

} // namespace

bool simulateBranches(const QList<int> &branches, const QDate &date, QString *error)
{
    QList<int> employees;
    // The procedure runs only if the employee list was read; an empty list is still passed on.
    return simulatedEmployees(branches, employees, error) && Db::Procedures::UP_Do_Dismission_Simulation(employees, date, error);
}

BasReport::ReportQuery simulationSummaryReport()
{
    // Every simulated row carries the chosen date as SimulationDate.
    return {QStringLiteral("SELECT MIN(SimulationDate) AS FromDate, NULL AS ToDate, Ponto, COUNT(Pass) AS ") +
                Db::dialect().quote(QStringLiteral("Count")) + QStringLiteral(", SUM(Total) AS Dismission_Amount "),
            QStringLiteral("Tmp_Dismission_Simulation"), Db::SqlText(QStringLiteral(" GROUP BY Ponto ORDER BY Ponto"))};
}

} // namespace EmployeePrintoutsLogic
