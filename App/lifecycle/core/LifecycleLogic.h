#pragma once

#include "BasReport.h"
#include "Recordset.h"
#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// The saves of the dismissal, the send-back and the category change, without a window: each is
// one transaction, so a failure leaves the database as it was.
namespace Lifecycle {

// History types these saves write.
inline constexpr int HistDismissal = 19;
inline constexpr int HistBackToWork = 21;
inline constexpr int HistCategoryChange = 6;

// Why a new dismissal, or a send-back, finds the employee already as it would leave him.
QString dismissedAlreadyText(int employeeId); // "The employee N is dismissed already; nothing was changed."
QString notDismissedText(int employeeId);     // "The employee N is not dismissed; nothing was changed."

// Each save below is one transaction. False (or 0) with a refusal's reason in error, in the
// operator's words, or with error empty when the engine failed (its text is in the log,
// BasData::EngineFailure): the window then shows its own failure message alone.

// One dismissal: a Despedidos row as the dialog shows it.
struct Dismissal {
    int recordId = 0;   // Despedidos.ID; 0 for a new one
    int employeeId = 0; // the dismissed employee
    QDate date;
    int byAdminId = 0; // who ordered it; 0 for nobody
    QString byAdminName;
    QString law;
    QString note;
};

// Reads the VwDespedidos row; false (error set) when it cannot be read or is gone.
bool loadDismissal(int recordId, Dismissal &d, QString *error);

// One dismissal's note: its VwDespedidos row. The dismissed list: this connection's
// Tmp_Demitidos_Data as UP_Fill_Dismissed_Data left it.
BasReport::ReportQuery dismissalNoteReport(int recordId);
BasReport::ReportQuery dismissedListReport();
// Fills this connection's Tmp_Demitidos_Data for dismissedListReport with the dismissals of the
// branches dated from `from` to `to`, both included (Db::Procedures::UP_Fill_Dismissed_Data).
// False with the reason in error.
bool fillDismissedList(const QList<int> &branches, const QDate &from, const QDate &to, QString *error);

// "Despedir o funcionario:" and the law, the note and who ordered it, each on its own line.
QString dismissalHistoryNote(const Dismissal &d);

// Stores the dismissal (a new row, its key read back, or the row recordId), marks the employee
// dismissed and inactive and writes the type-19 history entry, all in one transaction. The
// row's ID, or 0 with the reason in error (nothing written). A new one and a change of a stored
// one alike need the operator's right to dismiss. The employee is read first under the write lock
// (Db::queryForWrite): a new dismissal of an employee who is dismissed already (at another
// workstation a moment before, say) is refused, and one that waits longer than the wait says so
// (BasData::EmployeeBusyText).
int saveDismissal(const Dismissal &d, bool isNew, QString *error);

// Sends a dismissed employee back: deletes every dismissal row of his, clears Despedido (Active
// stays 0: the editor's "Activado" box reactivates) and writes the type-21 entry naming who
// ordered the return, in one transaction. Needs the operator's right to dismiss. The employee is
// read first under the write lock: one who is not dismissed (sent back from another list a moment
// before, say) is refused with notDismissedText. False with the reason in error (nothing changed).
bool sendBack(int employeeId, const QString &ownerName, QString *error);

// A destination category's list text: the name padded or cut to 30 characters, then the base
// salary in its shortest plain form ("185000.5", "2000"; "0" for none).
QString categoryItemText(const QString &name, const QVariant &baseSalary);

// The destination categories (ID, Name, BaseSalary; money exact) by name; the employee as the
// dialog shows him (ID, Name, Category of VwEmp; no row for a number without an employee). False
// with the engine's text in error when the rows cannot be read.
bool readCategories(Db::Recordset &rs, QString *error);
bool readCategoryEmployee(int employeeId, Db::Recordset &rs, QString *error);

// One category change, as the dialog asks for it. The branch and the category it starts from are
// not part of it: the save reads the employee's as they stand when it runs.
struct CategoryChange {
    int employeeId = 0;
    QString employeeName;
    int toCategoryId = 0;
    QString toItemText; // the chosen list item's text, as the history writes it
    int orderOf = 0;    // who ordered it; 0 for nobody
    QDate date;
    QString note;
};

// "MODAR O CATEGORIA DE " + name + " : " + old category + " para " + the item text.
QString categoryHistoryNote(const CategoryChange &c, const QString &fromCategoryName);

// Moves the employee to the category, writes the ModarCategoria row (NULL for a 0 branch, old
// category or orderer) and the type-6 history entry, in one transaction. The new row's ID, or
// 0 with the reason in error (nothing written). Needs the operator's right to change categories.
// The branch and the former category (its ID in the row, its name in the history) are the
// employee's, read first under the write lock (Db::queryForWrite): of two changes of one employee
// at once, the later starts from the earlier one's category, or gives up after the wait and says
// so (BasData::EmployeeBusyText). A dismissed employee is refused (BasData::EmployeeDismissedText).
int saveCategoryChange(const CategoryChange &c, QString *error);

} // namespace Lifecycle
