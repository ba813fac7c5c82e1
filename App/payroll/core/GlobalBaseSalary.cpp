/*
 * Multiplies or divides every category's base salary by one factor. operationOf reads the dialog's
 * choice, check validates that choice and the factor text, and apply rewrites the rows in one
 * transaction using newBaseSalary.
 */
#include "GlobalBaseSalary.h"
#include "BasSecurity.h"
#include "BulkInsert.h"
#include "Db.h"
#include "TypedNumber.h"

namespace GlobalBaseSalary {

std::optional<Operation> operationOf(const QString &item)
{
    // Only an exact match counts: a lowercase "x" or any other text gives no operation.
    if (item == QLatin1String("X"))
        return Operation::Multiply;
    if (item == QLatin1String("/"))
        return Operation::Divide;
    return std::nullopt;
}

Money newBaseSalary(Money base, Operation op, Decimal factor)
{
    return op == Operation::Multiply ? base.times(factor) : base.dividedBy(factor);
}

std::optional<Refusal> check(const std::optional<Operation> &op, const QString &factorText, Decimal &factor)
{
    if (!op)
        return Refusal{QStringLiteral("Seleciona opcao."), MsgIcon::Information};
    // "1,1" would otherwise be read as 1: nothing changes, and "Ja esta." says it did.
    const std::optional<Decimal> typed = TypedNumber::checkedNumber(factorText);
    // factor is written even when the check refuses. An unreadable text falls back to Decimal()
    // and then meets the same zero test.
    factor = typed.value_or(Decimal());
    if (factor.isZero())
        return Refusal{QStringLiteral("Valor invalido."), MsgIcon::Information};
    return std::nullopt;
}

bool apply(Operation op, Decimal factor, QString *error)
{
    if (!BasSecurity::requireRight(Right::MoneyAndSalaryEffect, error, QStringLiteral("base salaries")))
        return false;
    return Db::inTransaction(error, [&] {
        // The new values are computed here from the ones read, so a concurrent change must wait
        // until this one commits and then start from its result (two × 1.1 give × 1.21).
        const Db::Dialect &dialect = Db::dialect();
        // A dialect with no lock statement gives empty text, and this step is skipped. A failing
        // lock aborts before any read.
        if (const Db::SqlText lock = dialect.lockForWrite(QStringLiteral("Category")); !lock.text.isEmpty()) {
            const Db::Result r = Db::exec(lock);
            if (!r.ok) {
                if (error)
                    *error = r.error;
                return false;
            }
        }
        Db::Recordset rs;
        // Rows with a NULL base salary are never read, so they stay NULL. forUpdate appends the
        // dialect's row-locking clause.
        if (!Db::query(
                Db::SqlText(QStringLiteral("SELECT ID, BaseSalary FROM Category WHERE BaseSalary IS NOT NULL ORDER BY ID") +
                            dialect.forUpdate()),
                rs, error, Db::Numbers::Exact))
            return false;
        Db::Statement update;
        // The update is prepared once and run for each category. The first failed run ends the
        // transaction without keeping its changes.
        if (!update.prepare(QStringLiteral("UPDATE Category SET BaseSalary = ? WHERE ID = ?"), error))
            return false;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const Money base = Money::fromDb(rs.value(r, 1));
            if (!update.run({QVariant(newBaseSalary(base, op, factor)), rs.value(r, 0)}, error))
                return false;
        }
        return true;
    });
}

} // namespace GlobalBaseSalary
