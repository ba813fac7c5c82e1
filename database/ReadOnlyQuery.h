#pragma once

#include "Recordset.h"

#include <QString>

namespace Db {

// Runs a report's query: exactly one statement that the engine itself says only reads (SQLite:
// the prepared statement's own answer, on a connection in query-only mode; PostgreSQL: one
// statement of the extended protocol, inside a read-only transaction that is rolled back).
// Anything else is refused before it runs, with the reason in error.
bool readOnlyQuery(const QString &sql, Recordset &rs, QString *error = nullptr);

} // namespace Db
