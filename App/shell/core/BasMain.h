#pragma once

#include "BasGlobals.h"
#include "Recordset.h"

#include <QDate>
#include <QString>

class QTreeWidgetItem;

namespace BasMain {

extern Db::Recordset SharedRecordset;
extern QTreeWidgetItem *SharedListItem;

// Appends one EmployeeHistory row: the employee, today's date on the workstation, the type,
// the current operator and the note. It joins the caller's transaction when one is open.
// HistoryDate is not stored (the row always takes today's date). False with error on failure.
bool AddHistory(int employeeId, const QDate &historyDate, int historyTypeId, const QString &note,
                QString *error = nullptr);

// A date as the system's date literal 'yyyy-m-d' (no leading zeros, quotes included), for
// texts that are shown or logged; SQL takes dates as bound values.
QString SqlDate(const QDate &value);

// Picks the Portuguese text when CurrentLanguageID is 0, the English one otherwise.
QString LangText(const QString &portuguese, const QString &english);

} // namespace BasMain
