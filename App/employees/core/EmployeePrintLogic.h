#pragma once

#include "BasReport.h"
#include "Recordset.h"

#include <QList>
#include <QString>

// The rows of the employee list's two printouts, without a window.
namespace EmployeePrintLogic {

// The list printout's rows: the VwEmp rows of the employees, every column; without moneyShown the
// five money columns (BaseSalary, Premio, Bonus, Transport, DebitValue) come as NULL, the other
// columns being read from the view first. False with the reason in error when that read fails.
bool mainListReport(const QList<int> &employees, bool moneyShown, BasReport::ReportQuery &rows, QString *error);

// The pass cards' rows: the Vw_Emp_Pass rows of the employees, in the order of the list given.
// False with the reason in error when they cannot be read or the view has no column ID.
bool passCardRows(const QList<int> &employees, Db::Recordset &rows, QString *error);

} // namespace EmployeePrintLogic
