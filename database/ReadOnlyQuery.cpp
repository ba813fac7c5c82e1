// A report's query, held to what it claims to be: one statement that only reads. The engine
// itself answers whether the text is one statement and whether it writes, so no guess is made
// from the text's words; on PostgreSQL what the statement can reach is also read from the
// catalog before anything of it is planned (QueryReach.h).
#include "ReadOnlyQuery.h"
#include "Db.h"
#include "QueryReach.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <algorithm>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace Db {

namespace {

using PgResult = std::unique_ptr<PGresult, void (*)(PGresult *)>;

QString refused(const QString &why)
{
    return QStringLiteral("refused: a report runs one read-only query, and %1").arg(why);
}

// SQLite: prepares the text and asks the statement; nothing of it runs. statement receives the
// text of the one statement, without what follows it (blanks, comments), which Qt's driver refuses.
bool checkSqlite(sqlite3 *s, const QString &sql, QString *statement, QString *error)
{
    const QByteArray text = sql.toUtf8();
    const char *end = text.constData() + text.size();
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(s, text.constData(), int(text.size()), &raw, &tail) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(s));
        sqlite3_finalize(raw);
        return false;
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> stmt(raw, sqlite3_finalize);
    if (!stmt) {
        *error = refused(QStringLiteral("the text holds no statement."));
        return false;
    }
    // Whatever follows the first statement must be blanks or comments.
    sqlite3_stmt *next = nullptr;
    const int rc = sqlite3_prepare_v2(s, tail, int(end - tail), &next, nullptr);
    sqlite3_finalize(next);
    if (rc != SQLITE_OK || next) {
        *error = refused(QStringLiteral("the text holds more than one statement."));
        return false;
    }
    if (!sqlite3_stmt_readonly(stmt.get())) {
        *error = refused(QStringLiteral("this statement writes."));
        return false;
    }
    if (sqlite3_column_count(stmt.get()) == 0) {
        *error = refused(QStringLiteral("this statement returns no rows."));
        return false;
    }
    *statement = QString::fromUtf8(text.constData(), int(tail - text.constData()));
    return true;
}

QString pgError(PGresult *r, PGconn *c)
{
    QString t = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(c)).trimmed();
    if (t.startsWith(QLatin1String("ERROR:")))
        t = t.mid(6).trimmed();
    return t.isEmpty() ? QStringLiteral("Unknown database error.") : t;
}

// PostgreSQL: parses the text as one statement of the extended protocol (which refuses a text of
// several) and describes it; nothing of it runs.
bool checkPostgres(PGconn *c, const QString &sql, QString *error)
{
    const QByteArray text = sql.toUtf8();
    const PgResult prep(PQprepare(c, "", text.constData(), 0, nullptr), PQclear);
    if (!prep || PQresultStatus(prep.get()) != PGRES_COMMAND_OK) {
        const QString why = pgError(prep.get(), c);
        *error = why.contains(QLatin1String("multiple commands"))
                     ? refused(QStringLiteral("the text holds more than one statement (%1).").arg(why))
                     : why;
        return false;
    }
    const PgResult desc(PQdescribePrepared(c, ""), PQclear);
    if (!desc || PQresultStatus(desc.get()) != PGRES_COMMAND_OK) {
        *error = pgError(desc.get(), c);
        return false;
    }
    if (PQnfields(desc.get()) == 0) {
        *error = refused(QStringLiteral("this statement returns no rows."));
        return false;
    }
    return true;
}

// SQLite's progress handler: stops the statement once its time has run out.
int stopWhenLate(void *deadline)
{
    return static_cast<const QDeadlineTimer *>(deadline)->hasExpired() ? 1 : 0;
}

QString tooLongText(int timeoutMs)
{
    return QStringLiteral("the query was stopped: it ran longer than %1 s, the time a report's query may take; nothing "
                          "was read.")
        .arg(timeoutMs / 1000.0);
}

QString tooBigText(qint64 maxBytes)
{
    return QStringLiteral("the query was stopped: one of its values is larger than %1 MB, the memory a report's rows may "
                          "take; nothing was read.")
        .arg(maxBytes / (1024 * 1024));
}

} // namespace

bool readOnlyQuery(const QString &sql, Recordset &rs, QString *error, const QStringList &columns, const ReadLimits &limits)
{
    rs.close();
    QString err;
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // The driver's own handle says whose parser checks the query: SQLite's, else PostgreSQL's.
    sqlite3 *s = nullptr;
    PGconn *c = nullptr;
    {
        const QSqlDatabase db = connection(&err);
        if (!db.isValid())
            return fail(err);
        s = sqliteHandle(db);
        c = postgresHandle(db);
    }
    QElapsedTimer took;
    took.start();
    // A failure once the time has run out is the time limit.
    const auto late = [&] { return limits.timeoutMs > 0 && took.elapsed() >= limits.timeoutMs; };
    // Once checked, the query runs as every query of the data layer does (Db::query), on the same
    // connection: its failures, a failure while the rows are fetched included, are said alike.
    if (s) {
        // While the query runs the connection refuses every write, whatever it is asked (a
        // read-only target keeps it so for good).
        exec(QStringLiteral("PRAGMA query_only = ON"));
        QDeadlineTimer deadline(limits.timeoutMs > 0 ? qint64(limits.timeoutMs) : qint64(-1));
        if (limits.timeoutMs > 0)
            sqlite3_progress_handler(s, 1000, stopWhenLate, &deadline);
        // No single value (a text, a blob, a row) larger than the memory limit is made: one call
        // of a function (printf, zeroblob) would make it whole before any row is counted.
        const int lengthBefore = sqlite3_limit(s, SQLITE_LIMIT_LENGTH, -1);
        if (limits.maxBytes > 0)
            sqlite3_limit(s, SQLITE_LIMIT_LENGTH, int(std::min<qint64>(limits.maxBytes, lengthBefore)));
        QString statement;
        const bool ok =
            checkSqlite(s, sql, &statement, &err) && query(statement, rs, &err, Numbers::AsDouble, columns, limits.maxBytes);
        sqlite3_limit(s, SQLITE_LIMIT_LENGTH, lengthBefore);
        sqlite3_progress_handler(s, 0, nullptr, nullptr);
        if (!target().readOnly)
            exec(QStringLiteral("PRAGMA query_only = OFF"));
        if (!ok && (err.contains(QLatin1String("too big")) || err.contains(QLatin1String("too large"))))
            err = tooBigText(limits.maxBytes);
        return ok || fail(late() ? tooLongText(limits.timeoutMs) : err);
    }
    if (!c)
        return fail(QStringLiteral("The connection cannot be asked about the query."));
    const Result begin = exec(QStringLiteral("BEGIN READ ONLY"));
    if (!begin.ok)
        return fail(begin.error);
    bool ok = true;
    if (limits.timeoutMs > 0) {
        const Result timeout = exec(SqlText(QStringLiteral("SELECT set_config('statement_timeout', ?, true)"),
                                            {QStringLiteral("%1ms").arg(limits.timeoutMs)}));
        ok = timeout.ok;
        err = timeout.error;
    }
    // The temporary files of its sorts and function results are held to the memory limit too,
    // where the login may set that limit (a superuser); a reader login has one of its own.
    if (ok && limits.maxBytes > 0) {
        const Result temp = exec(SqlText(QStringLiteral("SELECT set_config('temp_file_limit', ?, true) "
                                                        "WHERE current_setting('is_superuser') = 'on'"),
                                         {QStringLiteral("%1kB").arg(std::max<qint64>(1, limits.maxBytes / 1024))}));
        ok = temp.ok;
        err = temp.error;
    }
    // What the statement reaches is decided from the catalog before it is parsed by the server, so
    // that nothing of a refused statement is planned or run.
    ok = ok && checkReportReach(c, sql, &err) && checkPostgres(c, sql, &err) &&
         query(sql, rs, &err, Numbers::AsDouble, columns, limits.maxBytes);
    exec(QStringLiteral("ROLLBACK")); // the query changed nothing, and keeps nothing
    if (!ok) {
        rs.close();
        return fail(late() ? tooLongText(limits.timeoutMs) : err);
    }
    return true;
}

} // namespace Db
