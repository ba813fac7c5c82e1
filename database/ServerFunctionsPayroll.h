#pragma once

struct sqlite3;

namespace Db::ServerFunctions {

// Registers on one SQLite connection the functions of the payroll and lifecycle views and
// callers (the PostgreSQL twins are SQL functions created by the migrations):
//   fn_MonthIndex(date)          year * 12 + month of a date, NULL for NULL or no date;
//   fn_MonthStart(year, month)   the first day of that month as "yyyy-MM-01", NULL outside 1..12;
//   fn_Emp_Base_2(employee)      the employee's base salary (his category's, 0 without one),
//                                NULL when there is no such employee.
// SQLITE_OK, or the code of the first failure.
int registerPayrollFunctions(sqlite3 *db);

} // namespace Db::ServerFunctions
