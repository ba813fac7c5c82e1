/*
 * Inserts and renames entries of the lookup table named by an EmpEdit::LookupBox. Both calls check
 * Right::EditLookupTables before any transaction opens, store the typed text in upper case as a
 * bound value, and quote the table name through the database dialect.
 */
#include "LookupMaintenance.h"
#include "BasSecurity.h"
#include "Db.h"

namespace LookupMaintenance {

std::optional<int> addEntry(const EmpEdit::LookupBox &box, const QString &typed, QString *error)
{
    if (!BasSecurity::requireRight(Right::EditLookupTables, error, QStringLiteral("employee editor")))
        return std::nullopt;
    // Declared outside the transaction so the new key can still be read after inTransaction
    // returns.
    Db::Result r;
    const bool added = Db::inTransaction(error, [&] {
        r = Db::insert(
            Db::SqlText(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(Db::dialect().quote(QLatin1String(box.table))),
                        {typed.toUpper()}));
        // A key that is missing or NULL counts as a failure and rolls the insert back.
        if (!r.ok || !r.newId.isValid() || r.newId.isNull()) {
            if (error)
                *error = r.error;
            return false;
        }
        return true;
    });
    if (!added)
        return std::nullopt;
    return r.newId.toInt();
}

bool renameEntry(const EmpEdit::LookupBox &box, int id, const QString &typed, QString *error)
{
    if (!BasSecurity::requireRight(Right::EditLookupTables, error, QStringLiteral("employee editor")))
        return false;
    return Db::inTransaction(error, [&] {
        const Db::Result r = Db::exec(Db::SqlText(
            QStringLiteral("UPDATE %1 SET Name = ? WHERE ID = ?").arg(Db::dialect().quote(QLatin1String(box.table))),
            {typed.toUpper(), id}));
        if (!r.ok && error)
            *error = r.error;
        return r.ok;
    });
}

} // namespace LookupMaintenance
