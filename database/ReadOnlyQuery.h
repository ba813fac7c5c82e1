#pragma once

#include "Recordset.h"

#include <QString>

namespace Db {

// Runs a report's query: exactly one statement that the engine itself says only reads (SQLite:
// the prepared statement's own answer, on a connection in query-only mode; PostgreSQL: one
// statement of the extended protocol, inside a read-only transaction that is rolled back).
// Anything else is refused before it runs, with the reason in error. Given columns, only the
// result's columns of those names are kept (as Db::query keeps them).
bool readOnlyQuery(const QString &sql, Recordset &rs, QString *error = nullptr, const QStringList &columns = {});

} // namespace Db
