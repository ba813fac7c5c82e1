#pragma once

#include "Demo.h"

#include <QString>
#include <random>

// The payroll and career part of the demonstration data: tax brackets, social security, loans,
// bonuses, premiums, leave, a dismissal and a category change. Runs inside generate()'s
// transaction, after the employees, branches and categories exist.
namespace Db::Demo {

bool generatePayroll(const Options &options, std::mt19937 &rng, QString *error);

} // namespace Db::Demo
