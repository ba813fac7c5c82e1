// A report's query, held to what it claims to be: one statement that only reads. The engine
// itself answers whether the text is one statement and whether it writes, so no guess is made
// from the text's words; on PostgreSQL the server also names what the statement calls, and the
// functions that reach beyond reading are refused by name.
#include "ReadOnlyQuery.h"
#include "Db.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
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

// The words of a text (names and keywords), in lower case.
void addWords(const QString &text, QSet<QString> &words)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}_][\\p{L}\\p{N}_$]*"));
    for (auto it = word.globalMatch(text); it.hasNext();)
        words.insert(it.next().captured().toLower());
}

// The words of every text of a JSON value (EXPLAIN's plan: expressions, function and relation
// names), its keys left out.
void addPlanWords(const QJsonValue &v, QSet<QString> &words)
{
    if (v.isString()) {
        addWords(v.toString(), words);
    } else if (v.isArray()) {
        for (const QJsonValue &e : v.toArray())
            addPlanWords(e, words);
    } else if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            addPlanWords(it.value(), words);
    }
}

// The first of the words that the Dialect's list refuses; empty when none.
QString refusedFunction(const QSet<QString> &words, const QStringList &refusedNames)
{
    QStringList found;
    for (const QString &w : words)
        for (const QString &name : refusedNames)
            if (name.endsWith(QLatin1Char('*')) ? w.startsWith(QStringView(name).chopped(1)) : w == name)
                found << w;
    found.sort();
    return found.value(0);
}

// PostgreSQL: refuses a statement that reaches one of the server functions of the Dialect's
// reportRefusedFunctions (see ReadOnlyQuery.h). Nothing of it runs: the plan is only described,
// and the function bodies are read from the catalog.
bool checkFunctions(PGconn *c, const QString &sql, QString *error)
{
    const QStringList refusedNames = dialect().reportRefusedFunctions();
    if (refusedNames.isEmpty())
        return true;
    const auto refuse = [&](const QString &function) {
        *error = refused(QStringLiteral("this statement calls %1, which reaches beyond reading.").arg(function));
        return false;
    };
    // A name written with Unicode escapes would hide from the words of the text.
    if (sql.contains(QLatin1String("u&\""), Qt::CaseInsensitive)) {
        *error = refused(QStringLiteral("this statement writes a name with Unicode escapes (U&\"...\"), which hides what "
                                        "it calls."));
        return false;
    }
    QSet<QString> words;
    // The text's own words: what the plan does not show (the rows of a VALUES list) is there.
    addWords(sql, words);
    if (const QString function = refusedFunction(words, refusedNames); !function.isEmpty())
        return refuse(function);
    const QByteArray explain = "EXPLAIN (VERBOSE, FORMAT JSON) " + sql.toUtf8();
    const PgResult plan(PQexecParams(c, explain.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0), PQclear);
    if (!plan || PQresultStatus(plan.get()) != PGRES_TUPLES_OK) {
        *error = refused(QStringLiteral("the server cannot show what this statement calls (%1).").arg(pgError(plan.get(), c)));
        return false;
    }
    for (int r = 0; r < PQntuples(plan.get()); ++r)
        addPlanWords(QJsonDocument::fromJson(QByteArray(PQgetvalue(plan.get(), r, 0))).array(), words);

    // The bodies of the SQL and PL/pgSQL functions named, and of those they name, to the end.
    QSet<QString> asked;
    for (;;) {
        if (const QString function = refusedFunction(words, refusedNames); !function.isEmpty())
            return refuse(function);
        QStringList fresh;
        for (const QString &w : std::as_const(words))
            if (!asked.contains(w))
                fresh << QLatin1Char('"') + w + QLatin1Char('"'); // words hold no quote or backslash
        if (fresh.isEmpty())
            return true;
        for (const QString &w : std::as_const(words))
            asked.insert(w);
        const QByteArray names = '{' + fresh.join(QLatin1Char(',')).toUtf8() + '}';
        const char *values[] = {names.constData()};
        const PgResult bodies(PQexecParams(c,
                                           "SELECT pg_catalog.pg_get_functiondef(p.oid) FROM pg_catalog.pg_proc p "
                                           "JOIN pg_catalog.pg_language l ON l.oid = p.prolang WHERE p.prokind = 'f' "
                                           "AND l.lanname NOT IN ('internal', 'c') AND lower(p.proname::text) = ANY ($1::text[])",
                                           1, nullptr, values, nullptr, nullptr, 0),
                              PQclear);
        if (!bodies || PQresultStatus(bodies.get()) != PGRES_TUPLES_OK) {
            *error = pgError(bodies.get(), c);
            return false;
        }
        for (int r = 0; r < PQntuples(bodies.get()); ++r)
            addWords(QString::fromUtf8(PQgetvalue(bodies.get(), r, 0)), words);
    }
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
        QString statement;
        const bool ok =
            checkSqlite(s, sql, &statement, &err) && query(statement, rs, &err, Numbers::AsDouble, columns, limits.maxBytes);
        sqlite3_progress_handler(s, 0, nullptr, nullptr);
        if (!target().readOnly)
            exec(QStringLiteral("PRAGMA query_only = OFF"));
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
    ok = ok && checkPostgres(c, sql, &err) && checkFunctions(c, sql, &err) &&
         query(sql, rs, &err, Numbers::AsDouble, columns, limits.maxBytes);
    exec(QStringLiteral("ROLLBACK")); // the query changed nothing, and keeps nothing
    if (!ok) {
        rs.close();
        return fail(late() ? tooLongText(limits.timeoutMs) : err);
    }
    return true;
}

} // namespace Db
