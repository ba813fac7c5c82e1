#pragma once

#include <QList>
#include <QString>

// The employee list's two printouts for the selected employees (in list order).
namespace EmployeePrint {

// "Employees main list.fr3" through the report runner over the VwEmp rows of the employees.
// An empty selection only shows "Please select at least one employee.". In Corlanth an
// operator without the money right gets the five money columns empty.
void PrintData(const QList<int> &employeeIds);

// The pass cards: "Pass.FR4" from the report folder, its data component "DB" given the
// Vw_Emp_Pass rows of the employees (in list order), then the preview. An empty selection is
// refused as the list printout refuses it; a failing step shows "Errro line : " (Corlanth
// "Linha de erro : "), the step's number and the reason, and prints nothing. False when
// nothing was shown.
bool PrintPass(const QList<int> &employeeIds);

// The message of an empty selection, in the running edition.
QString NothingSelectedText();

} // namespace EmployeePrint
