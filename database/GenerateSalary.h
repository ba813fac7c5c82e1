#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace Db::Procedures {

struct SalaryRunOptions {
    int userId = 0;        // the operator, kept in each row's UserID
    QDateTime generatedAt; // kept in each row's GeneratedAt; invalid: now
    // Called after each block of rows written, with the rows written so far and the rows the run
    // writes in all; false abandons the run (it then fails and the caller rolls back).
    std::function<bool(int written, int total)> progress;
};

// The salary run of a month (1 to 12) of a year for the employees in the connection's TblIDs
// (Db::Scratch; numbers not in Employee are left out), inside the caller's transaction:
// unmarks the instalments that this month's rows of these employees paid, deletes those rows,
// computes each employee's month (PayrollRules::computeSalary), writes one Salary row each with
// the employee's branch, category, bank and account, and marks the instalments it deducted paid by
// that row. Nothing else changes. Runs of one month wait for each other. False on failure, with
// the reason in error; the caller then rolls back.
bool GenerateSalary(int month, int year, const SalaryRunOptions &options = {}, QString *error = nullptr);

// The same for a list of employee numbers, in one transaction of its own (or of the caller's).
bool GenerateSalary(const QList<int> &employees, int month, int year, const SalaryRunOptions &options = {},
                    QString *error = nullptr);

} // namespace Db::Procedures
