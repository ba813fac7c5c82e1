#pragma once

#include "GenerateSalary.h"

#include <QList>
#include <QString>

// The salary run as the payroll offers it to an operator: the right it needs, then the run.
namespace SalaryRun {

// The salary run of the employees for a month (1 to 12) of a year (Db::Procedures::GenerateSalary),
// in one transaction of its own (or of the caller's). The logged-in operator must hold
// Right::FinanceReports, the salary window's right, whoever calls: without it nothing is written
// and error takes the permission text. False with the reason in error.
bool run(const QList<int> &employees, int month, int year, const Db::Procedures::SalaryRunOptions &options, QString *error);

} // namespace SalaryRun
