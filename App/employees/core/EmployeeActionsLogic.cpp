/*
 * Carries out the employee list's bulk actions against the database without any window. transfer
 * wraps transferEmployees in its own transaction. transferEmployees checks the operator's right,
 * reads the employees' branches under the write lock, and refuses dismissed employees or a
 * destination outside the operator's branches. For each employee it then updates the branch and
 * writes a Transferancia row and a history entry. moveToGroup changes the group in one
 * transaction, and the report functions return the queries that print the results.
 */
#include "EmployeeActionsLogic.h"
#include "BasData.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "DismissalSimulation.h"
#include "ListFilters.h"

#include <QHash>

namespace EmployeeActionsLogic {

namespace {
// This is the context name handed to BasData for transaction and engine failures of a transfer.
const QString TransferContext = QStringLiteral("transfer");
}

std::optional<QDate> parsePolitineDate(const QString &text)
{
    const QString t = text.trimmed();
    // The day-first format is tried before the ISO one; "5/3/2024" matches only the first.
    for (const QString &format : {QStringLiteral("d/M/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

bool transferEmployees(const QList<int> &employees, int toPontoId, const QString &toPontoName, const QDate &today,
                       Edition edition, int operatorId, TransferResult &result, QString *error)
{
    // result is cleared first, so a refusal before any move leaves it empty.
    result = {};
    // The right is checked before anything else, even for an empty list.
    if (!BasSecurity::requireRight(Right::MoveToBranchAndTerminals, error, QStringLiteral("transfer")))
        return false;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const auto engineFail = [&](const QString &why) { return BasData::EngineFailure(TransferContext, why, error); };
    // An empty list succeeds with nothing moved and nothing read.
    if (employees.isEmpty())
        return true;
    // Each employee's branch is read under the write lock before anything else, so that a
    // transfer of the same employee at another workstation waits until this one commits and then
    // starts from this one's destination (or gives up after the wait, changing nothing). A
    // dismissed employee (since the list was shown, say) is moved by nobody.
    Db::Recordset origins;
    const Db::Result locked =
        Db::queryForWrite(QStringLiteral("Employee"),
                          Db::SqlText(QStringLiteral("SELECT ID, PontoID, Despedido FROM Employee WHERE ID IN ") +
                                      Db::intList(employees) + QStringLiteral(" ORDER BY ID")),
                          origins);
    if (!locked.ok)
        return locked.busy ? fail(BasData::EmployeeBusyText(employees)) : engineFail(locked.error);
    QHash<int, int> originOf; // employee -> branch, 0 for none
    QList<int> dismissed;
    for (int r = 0; r < origins.rowCount(); ++r) {
        const int id = origins.value(r, 0).toInt();
        originOf.insert(id, origins.value(r, 1).toInt());
        // Despedido = 1 marks a dismissed employee, and any one of them refuses the whole list.
        if (origins.value(r, 2).toInt() == 1)
            dismissed << id;
    }
    if (!dismissed.isEmpty())
        return fail(BasData::EmployeeDismissedText(dismissed));

    QString why;
    // An invalid value means the query itself failed; a count of 0 means the destination is not
    // one of the operator's branches.
    const QVariant allowed = Db::scalar(ListFilters::UserHasSiteQuery(operatorId, toPontoId), &why);
    if (!allowed.isValid())
        return engineFail(why);
    if (allowed.toInt() == 0)
        return fail(QStringLiteral("Branch %1 is not one of the operator's branches.").arg(toPontoId));
    for (int id : employees) {
        // IDs that matched no employee were not read back, so they are skipped.
        if (!originOf.contains(id))
            continue;
        const int from = originOf.value(id);
        // An employee already in the destination gets no update, no Transferancia row and no
        // history entry.
        if (from == toPontoId)
            continue;
        // A former branch of 0 is written as a typed NULL, not as 0.
        const QVariant fromValue = from != 0 ? QVariant(from) : QVariant(QMetaType(QMetaType::Int));
        // Corlanth keeps the branch number as text, "0" for none; the other editions look up the
        // branch name and leave it blank for none.
        QString former = QString::number(from);
        if (edition != Edition::Corlanth) {
            former.clear();
            if (from != 0) {
                const QVariant name =
                    Db::scalar(Db::SqlText(QStringLiteral("SELECT Name FROM Ponto WHERE ID = ?"), {from}), &why);
                // Failure is judged by the error text, not the value, so a name that comes back
                // null simply leaves former empty.
                if (!why.isEmpty())
                    return engineFail(why);
                former = name.toString();
            }
        }

        Db::Result r = Db::exec(Db::SqlText(QStringLiteral("UPDATE Employee SET PontoID = ? WHERE ID = ?"), {toPontoId, id}));
        if (!r.ok)
            return engineFail(r.error);
        // r is reused, so r.newId below is the new Transferancia row's ID.
        r = Db::insert(Db::SqlText(QStringLiteral("INSERT INTO Transferancia (EmpID, Date, FromPontoID, ToPontoID) "
                                                  "VALUES (?, ?, ?, ?)"),
                                   {id, today, fromValue, toPontoId}));
        if (!r.ok)
            return engineFail(r.error);
        // For example, a move from branch 3, named Norte, to Sul writes "TRASNFERANCIA DE Norte
        // PARA Sul"; in Corlanth it writes "TRASNFERANCIA DE 3 PARA Sul".
        if (!BasMain::AddHistory(id, today, TransferHistoryType,
                                 QStringLiteral("TRASNFERANCIA DE ") + former + QStringLiteral(" PARA ") + toPontoName, &why))
            return engineFail(why);
        result.moved << id;
        // transferIds stays aligned with moved, because both are appended only after all three
        // writes for the employee have succeeded.
        result.transferIds << r.newId.toInt();
    }
    return true;
}

bool transfer(const QList<int> &employees, int toPontoId, const QString &toPontoName, const QDate &today, Edition edition,
              int operatorId, TransferResult &result, QString *error)
{
    // transferEmployees' result and error are passed back through WriteInTransaction, which opens
    // and ends the transaction around it.
    return BasData::WriteInTransaction(TransferContext, error, [&] {
        return transferEmployees(employees, toPontoId, toPontoName, today, edition, operatorId, result, error);
    });
}

int branchOf(int employeeId)
{
    // COALESCE maps a NULL branch to 0. A missing employee gives an empty value, whose toInt is
    // also 0.
    return Db::scalar(Db::SqlText(QStringLiteral("SELECT COALESCE(PontoID, 0) FROM Employee WHERE ID = ?"), {employeeId}))
        .toInt();
}

Db::SqlText politineStatement(const QList<int> &employees, const QDate &date)
{
    // The date is the only bound value; the IDs are written into the text by Db::intList.
    return Db::SqlText(QStringLiteral("UPDATE Employee SET Politine = ? WHERE ID IN ") + Db::intList(employees), {date});
}

bool moveToGroup(const QList<int> &employees, int groupId, QString *error)
{
    if (!BasSecurity::requireRight(Right::MoveToGroup, error, QStringLiteral("move to group")))
        return false;
    // The right is checked first; an empty list then succeeds without opening a transaction.
    if (employees.isEmpty())
        return true;
    return BasData::WriteInTransaction(QStringLiteral("move to group"), error, [&] {
        const Db::Result r = Db::exec(
            Db::SqlText(QStringLiteral("UPDATE Employee SET GroupID = ? WHERE ID IN ") + Db::intList(employees), {groupId}));
        // A lock wait that ran out is reported with the busy text naming the employees.
        if (!r.ok && r.busy && error) {
            *error = BasData::EmployeeBusyText(employees);
            return false;
        }
        // The result is success, or otherwise the engine failure reported through EngineFailure.
        return r.ok || BasData::EngineFailure(QStringLiteral("move to group"), r.error, error);
    });
}

BasReport::ReportQuery categoryNoteReport(int changeId)
{
    return {QStringLiteral("SELECT * "), QStringLiteral("VwModarCategoria"),
            Db::SqlText(QStringLiteral(" WHERE ID = ?"), {changeId})};
}

BasReport::ReportQuery transferNotesReport(const QList<int> &transferIds)
{
    // Ordering by ID prints the notes in the order the transfers were made.
    return {QStringLiteral(" SELECT * "), QStringLiteral(" VwTransferancia "),
            Db::SqlText(QStringLiteral(" WHERE ID IN ") + Db::intList(transferIds) + QStringLiteral(" ORDER BY ID"))};
}

BasReport::ReportQuery dismissalSimulationReport()
{
    // These rows are the ones simulateDismissal fills.
    return {QStringLiteral(" select * "), QStringLiteral(" Tmp_Dismission_Simulation "),
            Db::SqlText(QStringLiteral(" ORDER BY Ponto, Name, Pass"))};
}

bool simulateDismissal(const QList<int> &employees, const QDate &date, QString *error)
{
    // The work is passed to the stored procedure, which does all of it.
    return Db::Procedures::UP_Do_Dismission_Simulation(employees, date, error);
}

} // namespace EmployeeActionsLogic
