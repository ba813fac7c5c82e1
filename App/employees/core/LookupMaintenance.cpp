#include "LookupMaintenance.h"
#include "Db.h"

namespace LookupMaintenance {

std::optional<int> addEntry(const EmpEdit::LookupBox &box, const QString &typed, QString *error)
{
    Db::Transaction tx;
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return std::nullopt;
    }
    const Db::Result r = Db::insert(
        Db::SqlText(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(Db::dialect().quote(QLatin1String(box.table))),
                    {typed.toUpper()}));
    if (!r.ok || !r.newId.isValid() || r.newId.isNull()) {
        if (error)
            *error = r.error;
        tx.rollback();
        return std::nullopt;
    }
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return std::nullopt;
    }
    return r.newId.toInt();
}

Db::SqlText renameSql(const EmpEdit::LookupBox &box, int id, const QString &typed)
{
    return Db::SqlText(QStringLiteral("UPDATE %1 SET Name = ? WHERE ID = ?").arg(Db::dialect().quote(QLatin1String(box.table))),
                       {typed.toUpper(), id});
}

} // namespace LookupMaintenance
