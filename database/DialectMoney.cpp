/*
 * Binds an amount as PostgreSQL's decimal or as SQLite's real.
 */
#include "Dialect.h"
#include "Money.h"

namespace Db {

QVariant Dialect::moneyValue(const Money &amount) const
{
    return isPostgres() ? QVariant(amount.toDecimal()) : QVariant(amount.toReal());
}

} // namespace Db
