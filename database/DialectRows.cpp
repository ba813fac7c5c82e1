#include "BulkInsert.h"
#include "Db.h"
#include "Dialect.h"
#include "Money.h"
#include "RowReader.h"
#include "SqliteApi.h"

#include <charconv>
#include <libpq-fe.h>
#include <vector>

namespace Db {

namespace {

// SQLite: the statement prepared on the connection's session, stepped row by row; each value is
// read with the storage class it has, as SQLite's Qt driver reads it.
class SqliteCursor final : public RowCursor {
public:
    SqliteCursor(sqlite3 *session, sqlite3_stmt *statement) : m_session(session), m_statement(statement) {}
    ~SqliteCursor() override { sqlite3_finalize(m_statement); }

    int step() override
    {
        const int r = sqlite3_step(m_statement);
        if (r == SQLITE_ROW)
            return 1;
        if (r == SQLITE_DONE)
            return 0;
        m_error = QString::fromUtf8(sqlite3_errmsg(m_session));
        return -1;
    }
    // Binds the query's values, which the cursor keeps (and their texts) while it is stepped.
    bool bind(const QVariantList &params)
    {
        m_values.reserve(params.size()); // no reallocation: blobs are bound in place
        m_texts.resize(params.size());
        for (int i = 0; i < params.size(); ++i) {
            m_values << toDbValue(params.at(i));
            if (bindSqliteValue(m_statement, i + 1, m_values.last(), m_texts[i]) != SQLITE_OK)
                return false;
        }
        return true;
    }
    QString error() const override { return m_error; }
    bool isNull(int c) const override { return sqlite3_column_type(m_statement, c) == SQLITE_NULL; }
    qint64 integer(int c) const override { return sqlite3_column_int64(m_statement, c); }
    double real(int c) const override { return sqlite3_column_double(m_statement, c); }
    Money money(int c, bool *ok) const override
    {
        if (ok)
            *ok = true;
        switch (sqlite3_column_type(m_statement, c)) {
        case SQLITE_NULL:
            return Money();
        case SQLITE_INTEGER:
            return Money::fromUnits(sqlite3_column_int64(m_statement, c));
        default:
            return Money::fromDb(value(c), ok);
        }
    }
    QVariant value(int c) const override
    {
        switch (sqlite3_column_type(m_statement, c)) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_statement, c)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_statement, c));
        default:
            return QVariant(QString::fromUtf8(bytes(c)));
        }
    }
    QByteArrayView bytes(int c) const override
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, c));
        return text ? QByteArrayView(text, sqlite3_column_bytes(m_statement, c)) : QByteArrayView();
    }

private:
    sqlite3 *m_session;
    sqlite3_stmt *m_statement;
    QString m_error;
    QVariantList m_values;
    QList<QByteArray> m_texts;
};

// PostgreSQL: the whole result in the text format, read through libpq as the Qt driver reads it
// (which also takes the whole result), each value parsed from its text.
class PostgresCursor final : public RowCursor {
public:
    explicit PostgresCursor(PGresult *result) : m_result(result), m_rows(PQntuples(result)) {}
    ~PostgresCursor() override { PQclear(m_result); }

    int step() override { return ++m_row < m_rows ? 1 : 0; }
    QString error() const override { return {}; }
    bool isNull(int c) const override { return PQgetisnull(m_result, m_row, c); }
    qint64 integer(int c) const override
    {
        const QByteArrayView t = bytes(c);
        qint64 v = 0;
        if (std::from_chars(t.data(), t.data() + t.size(), v).ec == std::errc())
            return v;
        if (t == "t" || t == "f") // a boolean, as the Qt driver's bool gives it
            return t == "t" ? 1 : 0;
        return qint64(real(c)); // a number with a fraction, as the Qt driver's double gives it
    }
    double real(int c) const override
    {
        const QByteArrayView t = bytes(c);
        double v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        return v;
    }
    Money money(int c, bool *ok) const override
    {
        if (ok)
            *ok = true;
        return isNull(c) ? Money() : Money::fromDb(value(c), ok);
    }
    QVariant value(int c) const override { return isNull(c) ? QVariant() : QVariant(QString::fromUtf8(bytes(c))); }
    QByteArrayView bytes(int c) const override
    {
        return QByteArrayView(PQgetvalue(m_result, m_row, c), PQgetlength(m_result, m_row, c));
    }

private:
    PGresult *m_result;
    int m_rows;
    int m_row = -1;
};

// "?" placeholders as PostgreSQL's "$1", "$2" ..., outside quoted texts and names.
QByteArray numberedPlaceholders(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int n = 0;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
        } else if (ch == u'?') {
            out += u'$' + QString::number(++n);
            continue;
        }
        out += ch;
    }
    return out.toUtf8();
}

} // namespace

std::unique_ptr<RowCursor> Dialect::openRows(const QSqlDatabase &db, const SqlText &sql, QString *error) const
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why + QStringLiteral("\n  in: ") + sql.text;
        return std::unique_ptr<RowCursor>();
    };
    if (isPostgres()) {
        PGconn *conn = postgresHandle(db);
        if (!conn)
            return fail(QStringLiteral("the connection has no PostgreSQL session"));
        std::vector<QByteArray> texts;
        std::vector<const char *> values;
        texts.reserve(size_t(sql.params.size()));
        for (const QVariant &param : sql.params) {
            const QVariant v = toDbValue(param);
            const bool null = v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isNull());
            texts.push_back(null ? QByteArray() : v.toString().toUtf8());
            values.push_back(null ? nullptr : texts.back().constData());
        }
        PGresult *r = PQexecParams(conn, numberedPlaceholders(sql.text).constData(), int(values.size()), nullptr, values.data(),
                                   nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            const QString why = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
            PQclear(r);
            return fail(why);
        }
        return std::make_unique<PostgresCursor>(r);
    }
    sqlite3 *session = sqliteHandle(db);
    if (!session)
        return fail(QStringLiteral("the connection has no SQLite session"));
    const QByteArray text = sql.text.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(session, text.constData(), int(text.size()), 0, &statement, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(session));
        sqlite3_finalize(statement);
        return fail(why);
    }
    auto cursor = std::make_unique<SqliteCursor>(session, statement);
    if (!cursor->bind(sql.params))
        return fail(QString::fromUtf8(sqlite3_errmsg(session)));
    return cursor;
}

} // namespace Db
