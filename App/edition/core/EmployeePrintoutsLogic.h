#pragma once

#include "BasReport.h"

#include <QDate>
#include <QList>
#include <QString>

// The rows of Corlanth's printouts of the employee list, without a window.
namespace EmployeePrintoutsLogic {

// The profile: the Vw_Emp_Pass rows of the employees.
BasReport::ReportQuery profileReport(const QList<int> &employees);
// The work certificate: the VwEmp rows of the employees, each with its ID also as EmployeeID.
BasReport::ReportQuery declarationReport(const QList<int> &employees);

// Refills this connection's dismissal simulation for the summary, for a dismissal on date, with the
// employees of the chosen branches who are not dismissed, within the logged-in operator's
// branches (Db::Procedures::UP_Do_Dismission_Simulation), inside the caller's transaction (or one
// of its own). False with the reason in error.
bool simulateBranches(const QList<int> &branches, const QDate &date, QString *error);
// The summary's rows: one per branch name of this connection's simulation, with FromDate (the
// simulation's date), ToDate (NULL), Ponto, Count and Dismission_Amount.
BasReport::ReportQuery simulationSummaryReport();

} // namespace EmployeePrintoutsLogic
