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
// other sessions, open connections of its own, read the server's files, change settings, write
// the server's log of changes. The first defence is the login: reports run under a reader login
// that may only read (Admin::ensureReportReader). The second is this check, which holds for any
// login: the statement is refused before anything of it is planned or run when it can reach a
// function, aggregate or operator that is neither one of the server's own that only read nor one
// of this system's (checkReportReach, QueryReach.h).
//
// limits.timeoutMs stops the statement when it runs longer (PostgreSQL: statement_timeout for the
// transaction; SQLite: a progress handler), limits.maxBytes when its rows take more memory (the
// server is told to stop; SQLite makes no single value larger; PostgreSQL's temporary files are
// held to it where the login may set temp_file_limit); each with a message that says so.
bool readOnlyQuery(const QString &sql, Recordset &rs, QString *error = nullptr, const QStringList &columns = {},
                   const ReadLimits &limits = {});

} // namespace Db
