#include "LifecycleLogic.h"

#include "BasData.h"
#include "BasGlobals.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "DismissedData.h"
#include "Money.h"
#include "TextChoice.h"

namespace Lifecycle {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A key that may be missing: NULL for 0.
QVariant keyOrNull(int id)
{
    return id != 0 ? QVariant(id) : QVariant(QMetaType(QMetaType::Int));
}

// A refusal: its reason, in the operator's words, in error.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

const QString Context = QStringLiteral("working life");

// A failure of the engine: its text goes to the log, error is left empty.
bool engineFail(QString *error, const QString &engineText)
{
    return BasData::EngineFailure(Context, engineText, error);
}

// Reads the columns of the employee's row under the write lock (Db::queryForWrite), as the first
// read of the transaction. False when the wait ran out or he is gone (the reason in error) or the
// engine failed.
bool lockEmployee(int employeeId, const QString &columns, Db::Recordset &row, QString *error)
{
    const Db::Result r =
        Db::queryForWrite(QStringLiteral("Employee"),
                          Db::SqlText(QStringLiteral("SELECT %1 FROM Employee WHERE ID = ?").arg(columns), {employeeId}), row);
    if (!r.ok)
        return r.busy ? fail(error, BasData::EmployeeBusyText({employeeId})) : engineFail(error, r.error);
    if (row.isEmpty())
        return fail(error, QStringLiteral("The employee %1 no longer exists.").arg(employeeId));
    return true;
}

bool addHistory(int employeeId, int type, const QString &note, QString *error)
{
    QString why;
    return BasMain::AddHistory(employeeId, BasMain::WorkDate, type, note, &why) || engineFail(error, why);
}

} // namespace

QString dismissedAlreadyText(int employeeId)
{
    return chooseText({.pelmora = "The employee %1 is dismissed already; nothing was changed.",
                       .corlanth = "O funcionário %1 já está despedido; nada foi alterado."})
        .arg(employeeId);
}

QString notDismissedText(int employeeId)
{
    return chooseText({.pelmora = "The employee %1 is not dismissed; nothing was changed.",
                       .corlanth = "O funcionário %1 não está despedido; nada foi alterado."})
        .arg(employeeId);
}

bool loadDismissal(int recordId, Dismissal &d, QString *error)
{
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT EmployeeID, Date, ByAdminID, ByAdminName, Note, Law FROM VwDespedidos "
                                              "WHERE ID = ?"),
                               {recordId}),
                   rs, error))
        return false;
    if (rs.isEmpty())
        return fail(error, QStringLiteral("The dismissal %1 no longer exists.").arg(recordId));
    d.recordId = recordId;
    d.employeeId = rs.value(0, QStringLiteral("EmployeeID")).toInt();
    d.date = Db::toDate(rs.value(0, QStringLiteral("Date")));
    d.byAdminId = rs.value(0, QStringLiteral("ByAdminID")).toInt();
    d.byAdminName = rs.value(0, QStringLiteral("ByAdminName")).toString();
    d.note = rs.value(0, QStringLiteral("Note")).toString();
    d.law = rs.value(0, QStringLiteral("Law")).toString();
    return true;
}

QString dismissalHistoryNote(const Dismissal &d)
{
    return QStringLiteral("Despedir o funcionario:") + CrLf + d.law + CrLf + d.note + CrLf + d.byAdminName;
}

int saveDismissal(const Dismissal &d, bool isNew, QString *error)
{
    // Changing a stored dismissal (its date, its legal ground) weighs as much as making one.
    if (!BasSecurity::requireRight(Right::DismissEmployee, error, QStringLiteral("dismissal")))
        return 0;
    const QVariantList values{d.date, d.note, d.employeeId, d.byAdminId, d.law, BasSecurity::CurrentUserID};
    int id = d.recordId;
    const bool saved = BasData::WriteInTransaction(Context, error, [&] {
        // The employee is read under the write lock first, so that a dismissal of him at another
        // workstation waits for this one and then finds him dismissed.
        Db::Recordset employee;
        if (!lockEmployee(d.employeeId, QStringLiteral("Despedido"), employee, error))
            return false;
        if (isNew && employee.value(0, 0).toInt() == 1)
            return fail(error, dismissedAlreadyText(d.employeeId));
        if (isNew) {
            const Db::Result r =
                Db::insert(Db::SqlText(QStringLiteral("INSERT INTO Despedidos (Date, Note, EmployeeID, ByAdminID, "
                                                      "Law, UserID) VALUES (?, ?, ?, ?, ?, ?)"),
                                       values));
            if (!r.ok)
                return engineFail(error, r.error);
            id = r.newId.toInt();
        } else {
            const Db::Result r = Db::exec(Db::SqlText(QStringLiteral("UPDATE Despedidos SET Date = ?, Note = ?, EmployeeID = ?, "
                                                                     "ByAdminID = ?, Law = ?, UserID = ? WHERE ID = ?"),
                                                      values + QVariantList{id}));
            if (!r.ok)
                return engineFail(error, r.error);
            if (r.rowsAffected != 1)
                return fail(error, QStringLiteral("The dismissal %1 no longer exists.").arg(id));
        }
        const Db::Result marked =
            Db::exec(Db::SqlText(QStringLiteral("UPDATE Employee SET Despedido = 1, Active = 0 WHERE ID = ?"), {d.employeeId}));
        if (!marked.ok)
            return engineFail(error, marked.error);
        return addHistory(d.employeeId, HistDismissal, dismissalHistoryNote(d), error);
    });
    return saved ? id : 0;
}

bool sendBack(int employeeId, const QString &ownerName, QString *error)
{
    // Undoing a dismissal weighs as much as making one.
    if (!BasSecurity::requireRight(Right::DismissEmployee, error, QStringLiteral("send back to work")))
        return false;
    return BasData::WriteInTransaction(Context, error, [&] {
        // Read under the write lock first: of two send-backs at once (two lists of the dismissed),
        // the later one waits for the earlier and then finds him back at work.
        Db::Recordset employee;
        if (!lockEmployee(employeeId, QStringLiteral("Despedido"), employee, error))
            return false;
        if (employee.value(0, 0).toInt() != 1)
            return fail(error, notDismissedText(employeeId));
        const Db::Result gone =
            Db::exec(Db::SqlText(QStringLiteral("DELETE FROM Despedidos WHERE EmployeeID = ?"), {employeeId}));
        if (!gone.ok)
            return engineFail(error, gone.error);
        const Db::Result back =
            Db::exec(Db::SqlText(QStringLiteral("UPDATE Employee SET Despedido = 0, Active = 0 WHERE ID = ?"), {employeeId}));
        if (!back.ok)
            return engineFail(error, back.error);
        return addHistory(employeeId, HistBackToWork, QStringLiteral("Voltar para trabalhar com ordrem de Sr.") + ownerName,
                          error);
    });
}

QString categoryItemText(const QString &name, const QVariant &baseSalary)
{
    const QString padded = name.leftJustified(30, QLatin1Char(' '), true);
    bool ok = false;
    const Money base = baseSalary.isNull() ? Money() : Money::fromDb(baseSalary, &ok);
    return padded + (ok ? base.toPlain() : QStringLiteral("0"));
}

QString categoryHistoryNote(const CategoryChange &c, const QString &fromCategoryName)
{
    return QStringLiteral("MODAR O CATEGORIA DE ") + c.employeeName + QStringLiteral(" : ") + fromCategoryName +
           QStringLiteral(" para ") + c.toItemText;
}

int saveCategoryChange(const CategoryChange &c, QString *error)
{
    if (!BasSecurity::requireRight(Right::ChangeCategory, error, QStringLiteral("category change")))
        return 0;
    int newId = 0;
    const bool saved = BasData::WriteInTransaction(Context, error, [&] {
        // The category and branch the change starts from are the employee's as they stand, read
        // under the write lock: a change of him at another workstation waits for this one, and the
        // later of the two starts from the earlier one's category.
        Db::Recordset employee;
        if (!lockEmployee(c.employeeId, QStringLiteral("CategoryID, PontoID, Despedido"), employee, error))
            return false;
        if (employee.value(0, 2).toInt() == 1)
            return fail(error, BasData::EmployeeDismissedText({c.employeeId}));
        const int fromCategoryId = employee.value(0, 0).toInt();
        const int pontoId = employee.value(0, 1).toInt();
        QString fromCategoryName;
        if (fromCategoryId != 0) {
            QString why;
            const QVariant name =
                Db::scalar(Db::SqlText(QStringLiteral("SELECT Name FROM Category WHERE ID = ?"), {fromCategoryId}), &why);
            if (!why.isEmpty())
                return engineFail(error, why);
            fromCategoryName = name.toString();
        }
        const Db::Result moved = Db::exec(
            Db::SqlText(QStringLiteral("UPDATE Employee SET CategoryID = ? WHERE ID = ?"), {c.toCategoryId, c.employeeId}));
        if (!moved.ok)
            return engineFail(error, moved.error);
        const Db::Result row = Db::insert(Db::SqlText(
            QStringLiteral("INSERT INTO ModarCategoria (Date, EmployeeID, PontoID, FromCategoryID, ToCategoryID, "
                           "OrderOf, Note) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {c.date, c.employeeId, keyOrNull(pontoId), keyOrNull(fromCategoryId), c.toCategoryId, keyOrNull(c.orderOf), c.note}));
        if (!row.ok)
            return engineFail(error, row.error);
        newId = row.newId.toInt();
        return addHistory(c.employeeId, HistCategoryChange, categoryHistoryNote(c, fromCategoryName), error);
    });
    return saved ? newId : 0;
}

BasReport::ReportQuery dismissalNoteReport(int recordId)
{
    return {QStringLiteral(" SELECT * "), QStringLiteral(" VwDespedidos  "),
            Db::SqlText(QStringLiteral(" WHERE ID = ?"), {recordId})};
}

BasReport::ReportQuery dismissedListReport()
{
    return {QStringLiteral(" select * "), QStringLiteral(" Tmp_Demitidos_Data "), {}};
}

bool fillDismissedList(const QList<int> &branches, const QDate &from, const QDate &to, QString *error)
{
    return Db::Procedures::UP_Fill_Dismissed_Data(branches, from, to, error);
}

bool readCategories(Db::Recordset &rs, QString *error)
{
    return Db::query(Db::SqlText(QStringLiteral("SELECT ID, Name, BaseSalary FROM Category ORDER BY Name")), rs, error,
                     Db::Numbers::Exact);
}

bool readCategoryEmployee(int employeeId, Db::Recordset &rs, QString *error)
{
    return Db::query(Db::SqlText(QStringLiteral("SELECT ID, Name, Category FROM VwEmp WHERE ID = ?"), {employeeId}), rs, error);
}

} // namespace Lifecycle
