#pragma once

#include "DemoOptions.h"
#include "Random.h"

#include <QString>

// The payroll and career part of the demonstration data: tax brackets, social security and the
// family allowance, loans and shortages with instalment plans, bonuses, premiums, leave, the
// salaries of the month before the work month, branch sales, category changes, dismissals and
// subsidies, with their history entries. Runs inside generate()'s transaction, after the
// employees, branches and categories exist, drawing on the same random source; does nothing on a
// database that has debts or salaries already.
namespace Db::Demo {

bool generatePayroll(const Options &options, Random &random, QString *error);

} // namespace Db::Demo
