#pragma once

#include "BasReport.h"
#include "SqlText.h"

#include <QList>

// What the salary printing window reads for its lists and hands the report runner: the branches
// and the employees of the ticked ones, the count of a month's salaries of some branches and the
// conditions over VwSalary of the salary map, the payslips and the list of employees paid through
// a bank. Branch lists are numbers (Db::intList), every other value bound.
namespace SalaryPrintouts {

// Every branch, whoever the operator: ID, Name, by number, or by name (then number) for Corlanth.
Db::SqlText branchesQuery(bool byName);
// Every employee of the branches as VwEmp shows them, dismissed ones too: ID, Name, Category, by
// name (then number).
Db::SqlText employeesQuery(const QList<int> &branches);

// The window's payment option: every salary, those paid in cash (no bank) or through a bank.
enum class Payment { All, Cash, Banco };

inline constexpr char MapTemplate[] = "Salary.fr3";
inline constexpr char PayslipTemplate[] = "Recibo de salario.fr3";
inline constexpr char BankListTemplate[] = "EmpBankAccNum.fr3";

// The salary rows of the month in the branches, whatever the payment: SELECT Count(ID) AS MyRecords ...
Db::SqlText countQuery(const QList<int> &branches, int month, int year);

// " AND BancoID = 0" for cash, " AND BancoID <> 0" for a bank, nothing for all.
QString paymentFilter(Payment payment);

// The salary map's and the payslips' condition: the branches, the month and the payment.
Db::SqlText mapCondition(const QList<int> &branches, int month, int year, Payment payment);

// The bank list's condition: the rows of the month whose bank name is neither NULL nor empty,
// whatever the payment option; Corlanth orders them by bank and name.
Db::SqlText bankListCondition(const QList<int> &branches, int month, int year, bool byBankAndName);

// What the report runner reads for the salary map and the payslips (the same rows), and for the
// bank list: every column of VwSalary under the conditions above.
BasReport::ReportQuery mapReport(const QList<int> &branches, int month, int year, Payment payment);
BasReport::ReportQuery bankListReport(const QList<int> &branches, int month, int year, bool byBankAndName);

} // namespace SalaryPrintouts
