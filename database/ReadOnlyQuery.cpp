// A report's query, held to what it claims to be: one statement that only reads. The engine
// itself answers whether the text is one statement and whether it writes, so no guess is made
// from the text's words.
#include "ReadOnlyQuery.h"
#include "Db.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace Db {

namespace {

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
    const std::unique_ptr<PGresult, void (*)(PGresult *)> prep(PQprepare(c, "", text.constData(), 0, nullptr), PQclear);
    if (!prep || PQresultStatus(prep.get()) != PGRES_COMMAND_OK) {
        const QString why = pgError(prep.get(), c);
        *error = why.contains(QLatin1String("multiple commands"))
                     ? refused(QStringLiteral("the text holds more than one statement (%1).").arg(why))
                     : why;
        return false;
    }
    const std::unique_ptr<PGresult, void (*)(PGresult *)> desc(PQdescribePrepared(c, ""), PQclear);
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

template <typename T> T *driverHandle(const QSqlDatabase &db, const char *typeName)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<T *const *>(h.constData());
}

// The engine's own words where it gave any, as the data layer reports a failure.
QString errorOf(const QSqlError &e)
{
    const QString t = e.databaseText().trimmed();
    return !t.isEmpty() ? t : !e.text().trimmed().isEmpty() ? e.text().trimmed() : QStringLiteral("Unknown database error.");
}

// Runs the checked statement and takes its rows: all columns, or only those named in columns
// (without regard to case), in the result's order.
bool readRows(const QSqlDatabase &db, const QString &statement, const QStringList &columns, Recordset &rs, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(statement)) {
        *error = errorOf(q.lastError());
        return false;
    }
    const QSqlRecord rec = q.record();
    QStringList fields;
    QList<int> kept;
    for (int i = 0; i < rec.count(); ++i)
        if (columns.isEmpty() || columns.contains(rec.fieldName(i), Qt::CaseInsensitive)) {
            fields << rec.fieldName(i);
            kept << i;
        }
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(kept.size());
        for (int i : std::as_const(kept))
            row << q.value(i);
        rows << std::move(row);
    }
    // A failure while the rows are fetched is a failure, not the end of the rows.
    if (q.lastError().isValid()) {
        *error = errorOf(q.lastError());
        return false;
    }
    rs = Recordset(std::move(fields), std::move(rows));
    return true;
}

} // namespace

bool readOnlyQuery(const QString &sql, Recordset &rs, QString *error, const QStringList &columns)
{
    rs.close();
    QString err;
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QSqlDatabase db = connection(&err);
    if (!db.isValid())
        return fail(err);
    // The driver's own handle says whose parser checks the query: SQLite's, else PostgreSQL's.
    if (sqlite3 *s = driverHandle<sqlite3>(db, "sqlite3*")) {
        // While the query runs the connection refuses every write, whatever it is asked (a
        // read-only target keeps it so for good).
        QSqlQuery(db).exec(QStringLiteral("PRAGMA query_only = ON"));
        QString statement;
        const bool ok = checkSqlite(s, sql, &statement, &err) && readRows(db, statement, columns, rs, &err);
        if (!target().readOnly)
            QSqlQuery(db).exec(QStringLiteral("PRAGMA query_only = OFF"));
        return ok || fail(err);
    }
    PGconn *c = driverHandle<PGconn>(db, "PGconn*");
    if (!c)
        c = driverHandle<PGconn>(db, "pg_conn*");
    if (!c)
        return fail(QStringLiteral("The connection cannot be asked about the query."));
    {
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN READ ONLY")))
            return fail(begin.lastError().text());
    }
    bool ok = checkPostgres(c, sql, &err);
    if (ok)
        ok = readRows(db, sql, columns, rs, &err);
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); // the query changed nothing, and keeps nothing
    if (!ok) {
        rs.close();
        return fail(err);
    }
    return true;
}

} // namespace Db
