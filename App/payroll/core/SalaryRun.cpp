/*
 * Checks the operator's right first, and only if it is held calls the generation procedure with
 * the caller's arguments unchanged.
 */
#include "SalaryRun.h"
#include "BasSecurity.h"

namespace SalaryRun {

bool run(const QList<int> &employees, int month, int year, const Options &options, QString *error)
{
    if (!BasSecurity::requireRight(Right::FinanceReports, error, QStringLiteral("salary run")))
        return false;
    return Db::Procedures::GenerateSalary(employees, month, year, options, error);
}

} // namespace SalaryRun
