/*
 * Builds the unbound lookup queries from which payroll windows fill their month, year and
 * debt-type lists, each ordered by ID.
 */
#include "PayrollQueries.h"

namespace PayrollQueries {

Db::SqlText months()
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM Month ORDER BY ID"));
}

Db::SqlText years()
{
    return Db::SqlText(QStringLiteral("SELECT ID FROM Year ORDER BY ID"));
}

Db::SqlText debtTypes()
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM FaltaType ORDER BY ID"));
}

} // namespace PayrollQueries
