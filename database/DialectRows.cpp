#include "Db.h"
#include "Dialect.h"
#include "DialectBulkLoad.h"
#include "Money.h"
#include "RowReader.h"
#include "SqliteApi.h"

#include <array>
#include <charconv>
#include <libpq-fe.h>
#include <vector>

namespace Db {

namespace {

// The decimal text of an amount (ASCII) as the QStringView Money's parsing reads, without a
// QString per value: longer texts than any amount are left to a QString.
Money moneyFromText(QByteArrayView t, bool *ok)
{
    std::array<char16_t, 64> buffer;
    if (t.size() > qsizetype(buffer.size())) {
        const auto parsed = Money::fromDecimal(QString::fromLatin1(t));
        if (ok)
            *ok = parsed.has_value();
        return parsed.value_or(Money());
    }
    for (qsizetype i = 0; i < t.size(); ++i)
        buffer[size_t(i)] = char16_t(uchar(t[i]));
    const auto parsed = Money::fromDecimal(QStringView(buffer.data(), t.size()));
    if (ok)
        *ok = parsed.has_value();
    return parsed.value_or(Money());
}

// SQLite: the statement prepared on the connection's session, stepped row by row; each value is
// read with the storage class it has, as SQLite's Qt driver reads it.
class SqliteCursor final : public RowCursor {
public:
    SqliteCursor(sqlite3 *session, sqlite3_stmt *statement) : m_session(session), m_statement(statement) {}
    ~SqliteCursor() override { sqlite3_finalize(m_statement); }

    int step() override
    {
        // Past the last row the statement is not stepped again: SQLite would run it anew.
        if (m_done)
            return 0;
        const int r = sqlite3_step(m_statement);
        if (r == SQLITE_ROW)
            return 1;
        if (r == SQLITE_DONE) {
            m_done = true;
            return 0;
        }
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
        case SQLITE_TEXT:
            return moneyFromText(bytes(c), ok);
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
    bool m_done = false;
    QString m_error;
    QVariantList m_values;
    QList<QByteArray> m_texts;
};

// PostgreSQL: the statement sent through libpq on the connection's own session in single-row
// mode, so that a read of a million rows holds one row at a time; each value is parsed from its
// text as the Qt driver reads it (the driver sets the ISO date style: dates and times arrive as
// the wall-clock text they hold, never converted through a time zone). A failure midway (the
// server may fail a row after sending others) ends the rows with step() == -1; whatever the
// server still sends is read off, in the destructor too, so that the session is free for the
// next statement.
class PostgresCursor final : public RowCursor {
public:
    explicit PostgresCursor(PGconn *conn) : m_conn(conn) {}
    ~PostgresCursor() override
    {
        PQclear(m_result);
        drain();
    }

    // Reads the first result: false (why set) when the statement fails before its first row.
    bool start(QString *why)
    {
        if (fetch() >= 0) {
            m_row = -1;
            return true;
        }
        *why = m_error;
        return false;
    }
    int step() override
    {
        if (m_done)
            return m_error.isEmpty() ? 0 : -1;
        if (m_result && ++m_row < PQntuples(m_result))
            return 1;
        const int r = fetch();
        if (r <= 0)
            return r;
        m_row = 0;
        return 1;
    }
    QString error() const override { return m_error; }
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
        if (isNull(c)) {
            if (ok)
                *ok = true;
            return Money();
        }
        return moneyFromText(bytes(c), ok);
    }
    QVariant value(int c) const override { return isNull(c) ? QVariant() : QVariant(QString::fromUtf8(bytes(c))); }
    QByteArrayView bytes(int c) const override
    {
        return QByteArrayView(PQgetvalue(m_result, m_row, c), PQgetlength(m_result, m_row, c));
    }

private:
    // The next result holding rows: 1 with its first row at 0, 0 past the last, -1 on failure.
    int fetch()
    {
        for (;;) {
            PQclear(m_result);
            m_result = PQgetResult(m_conn);
            if (!m_result) {
                m_done = true;
                // The rows end with a result of their own; a session idle before it has had the
                // rest read off by another statement, and the rows read are not all there are.
                if (m_error.isEmpty() && !m_complete)
                    m_error = QStringLiteral("The rows ended before the last of them: another statement ran on the "
                                             "connection while they were read.");
                return m_error.isEmpty() ? 0 : -1;
            }
            switch (PQresultStatus(m_result)) {
            case PGRES_SINGLE_TUPLE:
                return 1;
            case PGRES_TUPLES_OK: // the end of a single-row stream, or a whole result
                m_complete = true;
                if (PQntuples(m_result) > 0)
                    return 1;
                continue;
            default:
                if (m_error.isEmpty())
                    m_error = QString::fromUtf8(PQresultErrorMessage(m_result)).trimmed();
                if (m_error.isEmpty())
                    m_error = QStringLiteral("The server ended the rows with status %1.")
                                  .arg(QString::fromLatin1(PQresStatus(PQresultStatus(m_result))));
                PQclear(m_result);
                m_result = nullptr;
                drain();
                return -1;
            }
        }
    }
    // Reads off the results the server still sends, until the session is idle again.
    void drain()
    {
        if (m_done)
            return;
        while (PGresult *r = PQgetResult(m_conn))
            PQclear(r);
        m_done = true;
    }

    PGconn *m_conn;
    PGresult *m_result = nullptr;
    int m_row = -1;
    bool m_done = false;
    bool m_complete = false; // the result that ends the rows has come
    QString m_error;
};

// "?" placeholders as PostgreSQL's "$1", "$2" ..., outside quoted texts and names; count (when
// given) takes their number.
QByteArray numberedPlaceholders(const QString &sql, int *count = nullptr)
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
    if (count)
        *count = n;
    return out.toUtf8();
}

QString valueCountMismatch(int placeholders, qsizetype values)
{
    return QStringLiteral("the query has %1 placeholders but %2 values").arg(placeholders).arg(values);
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
        int placeholders = 0;
        const QByteArray text = numberedPlaceholders(sql.text, &placeholders);
        if (placeholders != sql.params.size())
            return fail(valueCountMismatch(placeholders, sql.params.size()));
        if (!PQsendQueryParams(conn, text.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0))
            return fail(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
        PQsetSingleRowMode(conn); // when refused, the rows arrive as one result, which the cursor reads as well
        auto cursor = std::make_unique<PostgresCursor>(conn);
        QString why;
        if (!cursor->start(&why))
            return fail(why);
        return cursor;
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
    // A placeholder without its value would be bound as NULL and read on without a word.
    if (const int placeholders = sqlite3_bind_parameter_count(statement); placeholders != sql.params.size())
        return fail(valueCountMismatch(placeholders, sql.params.size()));
    if (!cursor->bind(sql.params))
        return fail(QString::fromUtf8(sqlite3_errmsg(session)));
    return cursor;
}

} // namespace Db
