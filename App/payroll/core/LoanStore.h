#pragma once

#include "BasReport.h"
#include "LoanPlan.h"
#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// The loan editor's and the debts list's database work, without a window: their reads, checking a
// debt before it is saved, saving its header and unpaid instalments with the history entry,
// deleting a debt; and what the debit note and the pending-loans printout hand the report runner.
namespace LoanStore {

// The employee's debts as the debts list shows them (VwFalta): ID, Date, Type, Periodo, Valor,
// PaidValue, by number.
Db::SqlText debtsQuery(int employeeId);
// One debt as the editor loads it: every column of VwFalta.
Db::SqlText debtQuery(int faltaId);
// The debt's instalments as the editor lists them (VwFaltaDetail): ID, Month, DueYearID, Valor,
// Paid, by number.
Db::SqlText instalmentsQuery(int faltaId);

// The debit note: every column of the debt's instalments (VwFaltaDetail), in plan order.
BasReport::ReportQuery debitNoteReport(int faltaId);

// The pending-loans printout: the instalments dated from..to (both bound) of the debt types,
// summed per employee and type, ordered by type, branch and name.
BasReport::ReportQuery pendingLoansReport(const QDate &from, const QDate &to, const QList<int> &typeIds);

// What the editor holds when Save is pressed.
struct DebtForm {
    int faltaId = 0; // the debt edited; after saving a new one, its new number
    bool isNew = true;
    int employeeId = 0;
    int typeId = 0; // 0: no type chosen
    QString typeName;
    QString amountText;
    QDate date;
    QString note;
    QString noterText; // the authoriser's employee number, as text
    QString periodsText;
    int startMonthId = 0; // the start month chosen before Save (the first of the list when none was)
    QList<LoanPlan::PlanRow> plan;
};

// The first of the checks that fails: 0 when the debt may be saved, else 1 no type, 2 the amount
// reads 0 or is refused as a box of money refuses it (TypedNumber::checkedAmount: "1.234,56",
// "1e3", "12abc", beyond TypedNumber::MaxAmount), 5 the periods are refused the same way ("2,5",
// "٣"), negative or above LoanPlan::MaxInstalments (0 periods pass: the debt gets no
// instalments), 3 nobody authorised it, 4 the paid instalments add up to more than the amount.
int ValidateDebt(const DebtForm &form);

// The history type of a debt type (1 → 11, 2 → 9, 3 → 10); 0 for a type that writes none.
int historyTypeFor(int typeId);

// Saves the debt in one transaction: the header (one INSERT with every column for a new debt,
// whose number goes into faltaId, else one UPDATE), the delete of its unpaid instalments, one row
// per unpaid plan row (Seq = the row's position in the plan, paid rows counted) and the history
// entry ("nova lancamento" or "Editar" followed by the number). On failure nothing is kept, error
// holds the engine's text and a new debt's faltaId goes back to 0. Refused, with the permission
// text in error, to an operator without the debts right (Right::DebtsAndSalaryEffect).
bool SaveDebt(DebtForm &form, QString *error);

// The history note of a deleted debt.
QString deleteNote(const QString &tipo, int faltaId, const QString &valor);
// Deletes every instalment of the debt, paid ones included, and its header, with the history entry
// (type 4) in the same transaction. False with the engine's text when nothing was deleted, or with
// the permission text to an operator without Right::DeleteDebt.
bool DeleteDebt(int faltaId, int employeeId, const QString &note, QString *error);
// Whether the debt has paid instalments; error set when the read failed.
bool HasPaidInstalments(int faltaId, QString *error);

// Tests: called before each instalment row is written with its Seq; false makes the save fail there.
void setBeforeInstalment(std::function<bool(int seq)> hook);

} // namespace LoanStore
