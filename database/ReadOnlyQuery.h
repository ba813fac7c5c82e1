#pragma once

#include "Recordset.h"

#include <QString>
#include <QStringList>

namespace Db {

// What a report's query may take: time (0: none) and the memory of its rows (0: none).
struct ReadLimits {
    int timeoutMs = 0;
    qint64 maxBytes = 0;
};

// Runs a report's query: exactly one statement that the engine itself says only reads (SQLite:
// the prepared statement's own answer, on a connection in query-only mode; PostgreSQL: one
// statement of the extended protocol, inside a read-only transaction that is rolled back).
// Anything else is refused before it runs, with the reason in error. Given columns, only the
// result's columns of those names are kept (as Db::query keeps them).
//
// A read-only transaction still lets PostgreSQL's statement reach beyond reading: signal or end
// other sessions, open connections of its own, read the server's files, change settings. Such a
// statement is refused before it runs when it reaches a function of the Dialect's
// reportRefusedFunctions, by name: the names of the statement's own text, of its plan (EXPLAIN
// VERBOSE: the server has resolved every name, whatever its quoting or schema, and opened every
// view; nothing runs) and of the bodies of the SQL and PL/pgSQL functions these name, which no plan
// shows, followed to the end. Names are taken as words wherever they stand, in a text literal
// too, so that the check errs on the side of refusing. This, rather than a login without such
// rights, because the rights to signal one's own sessions, to use dblink and to set settings
// belong to every login (PUBLIC) and only a superuser may take them away, and a role the
// statement ran under could be left again with set_config('role', ...).
//
// limits.timeoutMs stops the statement when it runs longer (PostgreSQL: statement_timeout for the
// transaction; SQLite: a progress handler), limits.maxBytes when its rows take more memory (the
// server is told to stop); each with a message that says so.
bool readOnlyQuery(const QString &sql, Recordset &rs, QString *error = nullptr, const QStringList &columns = {},
                   const ReadLimits &limits = {});

} // namespace Db
