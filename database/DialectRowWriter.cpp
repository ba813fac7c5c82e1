#include "Db.h"
#include "Dialect.h"
#include "DialectBulkLoad.h"
#include "RowWriter.h"
#include "SqliteApi.h"

#include <QLocale>
#include <libpq-fe.h>

namespace Db {

namespace {

// SQLite: an INSERT of many rows prepared once, its values bound straight from the chunk (texts in
// place: the chunk lives until the statement has run); a last, shorter chunk gets a statement of
// its own. The storage classes are those BulkInsert binds: whole numbers, reals, texts.
class SqliteSink final : public RowSink {
public:
    SqliteSink(sqlite3 *session, QByteArray insert, int columns, int rowsPerChunk)
        : m_session(session), m_insert(std::move(insert)), m_columns(columns), m_rowsPerChunk(rowsPerChunk)
    {
    }
    ~SqliteSink() override { sqlite3_finalize(m_full); }
    int rowsPerChunk() const override { return m_rowsPerChunk; }
    bool write(const std::vector<WrittenValue> &values, const QByteArray &texts, int rows, QString *error) override
    {
        sqlite3_stmt *statement = nullptr;
        if (rows == m_rowsPerChunk) {
            if (!m_full && !prepare(rows, &m_full, SQLITE_PREPARE_PERSISTENT, error))
                return false;
            statement = m_full;
        } else if (!prepare(rows, &statement, 0, error)) {
            return false;
        }
        bool ok = true;
        for (size_t i = 0; ok && i < values.size(); ++i) {
            const WrittenValue &v = values[i];
            const int at = int(i) + 1;
            int r = SQLITE_OK;
            switch (v.kind) {
            case WrittenValue::Null:
                r = sqlite3_bind_null(statement, at);
                break;
            case WrittenValue::Integer:
                r = sqlite3_bind_int64(statement, at, v.integer);
                break;
            case WrittenValue::Real:
                r = sqlite3_bind_double(statement, at, v.real);
                break;
            case WrittenValue::Text:
                r = sqlite3_bind_text(statement, at, texts.constData() + v.offset, int(v.size), SQLITE_STATIC);
                break;
            }
            ok = r == SQLITE_OK;
        }
        if (ok)
            ok = sqlite3_step(statement) == SQLITE_DONE;
        // The message is read before the reset, which keeps the error but may word it otherwise.
        if (!ok && error)
            *error = QString::fromUtf8(sqlite3_errmsg(m_session));
        if (statement == m_full) {
            sqlite3_reset(m_full);
            sqlite3_clear_bindings(m_full); // no pointer into the chunk outlives it
        } else {
            sqlite3_finalize(statement);
        }
        return ok;
    }

private:
    bool prepare(int rows, sqlite3_stmt **statement, unsigned flags, QString *error)
    {
        QByteArray sql = m_insert;
        QByteArray one = "(?";
        for (int c = 1; c < m_columns; ++c)
            one += ",?";
        one += ')';
        sql.reserve(sql.size() + rows * (one.size() + 1));
        for (int r = 0; r < rows; ++r) {
            if (r > 0)
                sql += ',';
            sql += one;
        }
        if (sqlite3_prepare_v3(m_session, sql.constData(), int(sql.size()), flags, statement, nullptr) == SQLITE_OK)
            return true;
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(m_session));
        sqlite3_finalize(*statement);
        *statement = nullptr;
        return false;
    }

    sqlite3 *m_session;
    QByteArray m_insert;
    int m_columns;
    int m_rowsPerChunk;
    sqlite3_stmt *m_full = nullptr;
};

// PostgreSQL: each chunk one COPY ... FROM STDIN on the connection's own session, its rows in the
// copy format as Dialect::appendCopyRow writes them.
class PostgresSink final : public RowSink {
public:
    PostgresSink(const Dialect &dialect, PGconn *conn, QString copy) : m_dialect(dialect), m_conn(conn), m_copy(std::move(copy))
    {
    }
    int rowsPerChunk() const override { return 20000; }
    bool write(const std::vector<WrittenValue> &values, const QByteArray &texts, int rows, QString *error) override
    {
        const size_t columns = rows > 0 ? values.size() / size_t(rows) : 0;
        m_data.clear();
        for (size_t i = 0; i < values.size(); ++i) {
            const WrittenValue &v = values[i];
            switch (v.kind) {
            case WrittenValue::Null:
                m_data += "\\N";
                break;
            case WrittenValue::Integer:
                m_data += QByteArray::number(v.integer);
                break;
            case WrittenValue::Real:
                m_data += QString::number(v.real, 'g', QLocale::FloatingPointShortest).toLatin1();
                break;
            case WrittenValue::Text:
                m_dialect.appendCopyText(m_data, QByteArray::fromRawData(texts.constData() + v.offset, v.size));
                break;
            }
            m_data += (i + 1) % columns == 0 ? '\n' : '\t';
        }
        QString why;
        if (!startCopy(m_conn, m_copy, &why)) {
            if (error)
                *error = why;
            return false;
        }
        // A failed send ends the copy as failed, which the engine drops.
        bool ok = sendCopyData(m_conn, m_data, &why);
        QString ending;
        const bool ended = endCopy(m_conn, ok ? nullptr : "the rows were not all sent", &ending);
        if (ok && !ended)
            why = ending;
        ok = ok && ended;
        if (!ok && error)
            *error = why;
        return ok;
    }

private:
    const Dialect m_dialect;
    PGconn *m_conn;
    QString m_copy;
    QByteArray m_data;
};

} // namespace

std::unique_ptr<RowSink> Dialect::openInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                                             QString *error) const
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return std::unique_ptr<RowSink>();
    };
    if (columns.isEmpty())
        return fail(QStringLiteral("no column to write"));
    if (isPostgres()) {
        PGconn *conn = postgresHandle(db);
        if (!conn)
            return fail(QStringLiteral("the connection has no PostgreSQL session"));
        return std::make_unique<PostgresSink>(*this, conn, copyFromStdin(table, columns));
    }
    sqlite3 *session = sqliteHandle(db);
    if (!session)
        return fail(QStringLiteral("the connection has no SQLite session"));
    // As many rows a statement as its placeholders allow, up to 64: beyond that a statement's rows
    // gain nothing more.
    const int placeholders = sqlite3_limit(session, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    const int rows = std::clamp(placeholders / int(columns.size()), 1, 64);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QLatin1Char(',')));
    return std::make_unique<SqliteSink>(session, insert.toUtf8(), int(columns.size()), rows);
}

} // namespace Db
