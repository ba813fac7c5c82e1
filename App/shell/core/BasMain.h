#pragma once

#include "BasGlobals.h"

#include <QDate>
#include <QString>

namespace BasMain {

// Appends one EmployeeHistory row: the employee, today's date on the workstation, the type,
// the current operator and the note. It joins the caller's transaction when one is open.
// HistoryDate is not stored (the row always takes today's date). False with error on failure.
bool AddHistory(int employeeId, const QDate &historyDate, int historyTypeId, const QString &note, QString *error = nullptr);

} // namespace BasMain
