/*
 * Reads, validates, saves and deletes an employee's debts and their instalments. ValidateDebt
 * turns the editor's texts into a numeric refusal code. SaveDebt then writes the Falta header,
 * replaces its unpaid FaltaDetails with the plan's unpaid rows and adds a history entry, all in
 * one transaction. DeleteDebt removes the details and the header and logs history in the same way.
 * A hook set with setBeforeInstalment runs before each instalment insert and can make the save
 * fail.
 */
#include "LoanStore.h"
#include "BasDate.h"
#include "BasGlobals.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "TypedNumber.h"

namespace LoanStore {

namespace {

std::function<bool(int)> &beforeInstalment()
{
    // The hook is a function-local static, so it lasts for the whole program and stays empty until
    // set.
    static std::function<bool(int)> hook;
    return hook;
}

bool fail(const Db::Result &r, QString *error)
{
    // Copies the error only on failure and returns whether the statement succeeded, so calls can
    // be chained with &&.
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace

Db::SqlText debtsQuery(int employeeId)
{
    return Db::SqlText(QStringLiteral("SELECT ID, Date, Type, Periodo, Valor, PaidValue FROM VwFalta "
                                      "WHERE EmployeeID = ? ORDER BY ID"),
                       {employeeId});
}

Db::SqlText debtQuery(int faltaId)
{
    return Db::SqlText(QStringLiteral("SELECT * FROM VwFalta WHERE ID = ?"), {faltaId});
}

Db::SqlText instalmentsQuery(int faltaId)
{
    return Db::SqlText(QStringLiteral("SELECT ID, Month, DueYearID, Valor, Paid FROM VwFaltaDetail "
                                      "WHERE FaltaID = ? ORDER BY ID"),
                       {faltaId});
}

BasReport::ReportQuery debitNoteReport(int faltaId)
{
    // The query is split into select, source and where parts for BasReport; only the where part
    // carries a bound parameter.
    return {QStringLiteral("SELECT * "), QStringLiteral(" VwFaltaDetail "),
            Db::SqlText(QStringLiteral(" WHERE FaltaID = ? ORDER BY Seq, ID"), {faltaId})};
}

BasReport::ReportQuery pendingLoansReport(const QDate &from, const QDate &to, const QList<int> &typeIds)
{
    return {QStringLiteral("SELECT ID, Name, Ponto, FaltaTypeID, FaltaTypeName, SUM(PortionAmount) AS FaltaAmount, "
                           "CategoryName "),
            QStringLiteral(" VwEmployeesWithPendingLoan_B "),
            Db::SqlText(QStringLiteral(" WHERE Date BETWEEN ? AND ? AND FaltaTypeID IN %1"
                                       " GROUP BY ID, Name, Ponto, FaltaTypeID, FaltaTypeName, CategoryName"
                                       " ORDER BY FaltaTypeID, Ponto, Name")
                            .arg(Db::intList(typeIds)),
                        {from, to})};
}

void setBeforeInstalment(std::function<bool(int seq)> hook)
{
    beforeInstalment() = std::move(hook);
}

// The checks run in a fixed order, and the first one that fails sets the code. The codes are: 1
// for no type; 2 for an amount that is unreadable or zero; 5 for periods that are unreadable,
// negative or above MaxInstalments; 3 for a zero noter; 4 for paid instalments exceeding the
// amount; and 0 when all pass. A form with no type and no amount returns 1.
int ValidateDebt(const DebtForm &form)
{
    if (form.typeId == 0)
        return 1;
    const std::optional<Money> amount = TypedNumber::checkedAmount(form.amountText);
    if (!amount || amount->isZero())
        return 2;
    // Periods the plan cannot be built with would save a debt that is never deducted.
    const std::optional<Decimal> periods = TypedNumber::checkedNumber(form.periodsText);
    if (!periods || *periods < Decimal(0) || *periods > Decimal(LoanPlan::MaxInstalments))
        return 5;
    if (TypedNumber::number(form.noterText).isZero())
        return 3;
    if (LoanPlan::paidSum(form.plan) > *amount)
        return 4;
    return 0;
}

// Debt types 1, 2 and 3 map to history types 11, 9 and 10. Any other type gives 0, which SaveDebt
// reads as "write no history entry".
int historyTypeFor(int typeId)
{
    switch (typeId) {
    case 1:
        return 11;
    case 2:
        return 9;
    case 3:
        return 10;
    default:
        return 0;
    }
}

bool SaveDebt(DebtForm &form, QString *error)
{
    if (!BasSecurity::requireRight(Right::DebtsAndSalaryEffect, error, QStringLiteral("debts")))
        return false;
    // A zero faltaId is treated as new even when isNew is false.
    const bool isNew = form.isNew || form.faltaId == 0;
    // A start month of 0 or less, like a noter of 0, is stored as NULL.
    const QVariant startMonth = form.startMonthId > 0 ? QVariant(form.startMonthId) : QVariant();
    const qint64 noter = TypedNumber::number(form.noterText).roundedToWhole();
    const QVariant noterId = noter != 0 ? QVariant(noter) : QVariant();
    const QVariantList header{form.employeeId,
                              form.typeId,
                              TypedNumber::amount(form.amountText),
                              form.date,
                              form.note,
                              BasSecurity::CurrentUserID,
                              noterId,
                              TypedNumber::number(form.periodsText).toDouble(),
                              startMonth};
    const bool saved = Db::inTransaction(error, [&] {
        auto failed = [&](const QString &text) {
            if (error)
                *error = text;
            return false;
        };
        if (isNew) {
            const Db::Result r = Db::insert(
                Db::SqlText(QStringLiteral("INSERT INTO Falta (EmployeeID, FaltaTypeID, Valor, Date, Note, UserID, NoterID, "
                                           "Periodo, DiscountStartMonthID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            header));
            if (!r.ok)
                return failed(r.error);
            // The new id is written into the form at once, because the instalments and the history
            // note below need it. It is reset to 0 after the transaction if the save fails.
            form.faltaId = r.newId.toInt();
        } else {
            QVariantList params = header;
            params << form.faltaId;
            const Db::Result r =
                Db::exec(Db::SqlText(QStringLiteral("UPDATE Falta SET EmployeeID = ?, FaltaTypeID = ?, Valor = ?, Date = ?, "
                                                    "Note = ?, UserID = ?, NoterID = ?, Periodo = ?, "
                                                    "DiscountStartMonthID = ? WHERE ID = ?"),
                                     params));
            if (!r.ok)
                return failed(r.error);
        }
        // Paid instalments stay in the table; only unpaid ones are replaced by the plan's unpaid
        // rows.
        const Db::Result del =
            Db::exec(Db::SqlText(QStringLiteral("DELETE FROM FaltaDetails WHERE FaltaID = ? AND Paid = 0"), {form.faltaId}));
        if (!del.ok)
            return failed(del.error);
        for (int i = 0; i < form.plan.size(); ++i) {
            const LoanPlan::PlanRow &row = form.plan.at(i);
            if (row.paid)
                continue; // its database row was not deleted
            // Seq is the row's position in the whole plan, paid rows included. With two paid rows
            // first, the first new instalment gets Seq 3.
            const int seq = i + 1;
            if (beforeInstalment() && !beforeInstalment()(seq))
                return failed(QStringLiteral("Instalment %1 could not be written.").arg(seq));
            const Db::Result r =
                Db::exec(Db::SqlText(QStringLiteral("INSERT INTO FaltaDetails (FaltaID, Seq, DueMonthID, DueYearID, Paid, Valor) "
                                                    "VALUES (?, ?, ?, ?, 0, ?)"),
                                     {form.faltaId, seq, BasDate::GetMonthID(row.month),
                                      int(TypedNumber::number(row.year).roundedToWhole()), TypedNumber::amount(row.amount)}));
            if (!r.ok)
                return failed(r.error);
        }
        if (const int historyType = historyTypeFor(form.typeId)) {
            // The id follows the word directly: a new debt 42 gets "nova lancamento42".
            const QString note =
                (isNew ? QStringLiteral("nova lancamento") : QStringLiteral("Editar")) + QString::number(form.faltaId);
            QString e;
            if (!BasMain::AddHistory(form.employeeId, BasMain::WorkDate, historyType, note, &e))
                return failed(e);
        }
        return true;
    });
    // A failed new save leaves the form without an id, so a retry inserts again.
    if (!saved && isNew)
        form.faltaId = 0;
    return saved;
}

QString deleteNote(const QString &tipo, int faltaId, const QString &valor)
{
    return QStringLiteral("APAGAR ") + tipo + QStringLiteral(" COM REFERANCIA ") + QString::number(faltaId) +
           QStringLiteral(" E VALOR ") + valor;
}

bool DeleteDebt(int faltaId, int employeeId, const QString &note, QString *error)
{
    if (!BasSecurity::requireRight(Right::DeleteDebt, error, QStringLiteral("debts")))
        return false;
    return Db::inTransaction(error, [&] {
        // The details are deleted before the header, then a history entry of type 4 is added. &&
        // stops at the first failure, and the transaction is not kept.
        return fail(Db::exec(Db::SqlText(QStringLiteral("DELETE FROM FaltaDetails WHERE FaltaID = ?"), {faltaId})), error) &&
               fail(Db::exec(Db::SqlText(QStringLiteral("DELETE FROM Falta WHERE ID = ?"), {faltaId})), error) &&
               BasMain::AddHistory(employeeId, BasMain::WorkDate, 4, note, error);
    });
}

bool HasPaidInstalments(int faltaId, QString *error)
{
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT ID FROM FaltaDetails WHERE Paid = 1 AND FaltaID = ?"), {faltaId}), rs,
                   error))
        return false;
    // A false return covers both "no paid rows" and a failed query; the caller tells them apart by
    // error.
    return rs.rowCount() > 0;
}

} // namespace LoanStore
