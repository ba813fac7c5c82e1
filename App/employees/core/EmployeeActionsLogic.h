#pragma once

#include "BasReport.h"
#include "Edition.h"
#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// What the employee list's bulk actions decide and write without a window.
namespace EmployeeActionsLogic {

// The history type of a transfer.
inline constexpr int TransferHistoryType = 5;

// A politine date as an operator types it: day first with slashes (05/03/2024 or 5/3/2024) or
// yyyy-MM-dd, blanks around ignored; nothing for any other text or a day that does not exist (31/02/2024).
std::optional<QDate> parsePolitineDate(const QString &text);

struct TransferResult {
    QList<int> moved;       // the employees moved, in list order
    QList<int> transferIds; // their new Transferancia rows, in the same order
};

// Moves each listed employee whose own branch is not the destination into it, in list order:
// his PontoID, a Transferancia row (FromPontoID his former branch, NULL when he had none; Date
// today) and a history entry of type 5 "TRASNFERANCIA DE <former> PARA <destination name>", where
// <former> is the former branch's name (Corlanth: its number, 0 for none). Employees already in
// the destination, and numbers without an employee, are left alone. The destination must be one
// of the operator's branches (User_Ponto of operatorId), as the move menu lists them, and the
// logged-in operator must hold Right::MoveToBranchAndTerminals (else the permission text). Runs inside
// the caller's transaction, of which it must be the first read: the employees' branches are read
// under the write lock (Db::queryForWrite), so that of two transfers of one employee at once the
// later starts from the earlier one's destination, or gives up after the wait and says so
// (BasData::EmployeeBusyText). A list that holds a dismissed employee (dismissed since it was
// shown, say) moves nobody (BasData::EmployeeDismissedText). False with a refusal's reason in
// error, or error empty when the engine failed (its text is in the log, BasData::EngineFailure);
// the caller then rolls everything back.
bool transferEmployees(const QList<int> &employees, int toPontoId, const QString &toPontoName, const QDate &today,
                       Edition edition, int operatorId, TransferResult &result, QString *error);
// transferEmployees in a transaction of its own, under the same rule for error.
bool transfer(const QList<int> &employees, int toPontoId, const QString &toPontoName, const QDate &today, Edition edition,
              int operatorId, TransferResult &result, QString *error);

// An employee's branch (0 for none, or for no such employee).
int branchOf(int employeeId);

// The bulk change of the selected employees' politine date.
Db::SqlText politineStatement(const QList<int> &employees, const QDate &date);
// Moves the employees into the work-time group, in one transaction of its own (or of the
// caller's). The logged-in operator must hold Right::MoveToGroup: else nothing is written and
// error takes the permission text. False with the reason in error: a refusal's text, the busy
// text when another operation held the employees past the wait, or empty when the engine failed
// (its text is in the log).
bool moveToGroup(const QList<int> &employees, int groupId, QString *error);

// The printouts that follow an action: the category-change note of one change (its
// VwModarCategoria row), the transfer notes of new transfers (their VwTransferancia rows in ID
// order) and the dismissal simulation's rows of this connection by branch, name and pass.
BasReport::ReportQuery categoryNoteReport(int changeId);
BasReport::ReportQuery transferNotesReport(const QList<int> &transferIds);
BasReport::ReportQuery dismissalSimulationReport();
// Refills this connection's dismissal simulation, for dismissalSimulationReport, with the
// employees' costs of a dismissal on date (Db::Procedures::UP_Do_Dismission_Simulation), inside
// the caller's transaction (or one of its own). False with the reason in error.
bool simulateDismissal(const QList<int> &employees, const QDate &date, QString *error);

} // namespace EmployeeActionsLogic
