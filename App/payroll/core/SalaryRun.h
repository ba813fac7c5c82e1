#pragma once

#include "GenerateSalary.h"

#include <QList>
#include <QString>

// The salary run as the payroll offers it to an operator: the right it needs, then the run.
namespace SalaryRun {

// What a run keeps beside the rows: the operator, the time of the run and a progress callback.
using Options = Db::Procedures::SalaryRunOptions;

// The salary run of the employees for a month (1 to 12) of a year (Db::Procedures::GenerateSalary),
// in one transaction of its own (or of the caller's). The logged-in operator must hold
// Right::FinanceReports, the salary window's right, whoever calls: without it nothing is written
// and error takes the permission text. False with the reason in error.
bool run(const QList<int> &employees, int month, int year, const Options &options, QString *error);

} // namespace SalaryRun
