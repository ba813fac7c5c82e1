#include "EmployeeActionsLogic.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "ListFilters.h"

namespace EmployeeActionsLogic {

std::optional<QDate> parsePolitineDate(const QString &text)
{
    const QString t = text.trimmed();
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
    result = {};
    if (!BasSecurity::requireRight(Right::MoveToBranchAndTerminals, error, QStringLiteral("transfer")))
        return false;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QString why;
    const QVariant allowed = Db::scalar(ListFilters::UserHasSiteQuery(operatorId, toPontoId), &why);
    if (!allowed.isValid())
        return fail(why);
    if (allowed.toInt() == 0)
        return fail(QStringLiteral("Branch %1 is not one of the operator's branches.").arg(toPontoId));
    for (int id : employees) {
        Db::Recordset rs;
        if (!Db::query(Db::SqlText(QStringLiteral("SELECT e.PontoID, p.Name FROM Employee e "
                                                  "LEFT JOIN Ponto p ON p.ID = e.PontoID WHERE e.ID = ?"),
                                   {id}),
                       rs, &why))
            return fail(why);
        if (rs.isEmpty())
            continue;
        const QVariant from = rs.value(0, 0);
        const bool hasBranch = !from.isNull() && from.toInt() != 0;
        if (hasBranch && from.toInt() == toPontoId)
            continue;
        const QVariant fromValue = hasBranch ? QVariant(from.toInt()) : QVariant(QMetaType(QMetaType::Int));

        Db::Result r = Db::exec(Db::SqlText(QStringLiteral("UPDATE Employee SET PontoID = ? WHERE ID = ?"), {toPontoId, id}));
        if (!r.ok)
            return fail(r.error);
        r = Db::insert(Db::SqlText(QStringLiteral("INSERT INTO Transferancia (EmpID, Date, FromPontoID, ToPontoID) "
                                                  "VALUES (?, ?, ?, ?)"),
                                   {id, today, fromValue, toPontoId}));
        if (!r.ok)
            return fail(r.error);
        const QString former =
            edition == Edition::Corlanth ? QString::number(hasBranch ? from.toInt() : 0) : rs.value(0, 1).toString();
        if (!BasMain::AddHistory(id, today, TransferHistoryType,
                                 QStringLiteral("TRASNFERANCIA DE ") + former + QStringLiteral(" PARA ") + toPontoName, &why))
            return fail(why);
        result.moved << id;
        result.transferIds << r.newId.toInt();
    }
    return true;
}

int branchOf(int employeeId)
{
    return Db::scalar(Db::SqlText(QStringLiteral("SELECT COALESCE(PontoID, 0) FROM Employee WHERE ID = ?"), {employeeId}))
        .toInt();
}

} // namespace EmployeeActionsLogic
