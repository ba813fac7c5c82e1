/*
 * Each BulkInsert picks one path for its rows at construction and keeps it: a PostgreSQL copy
 * stream (text or binary), SQLite's own single-row statement, one array per column, or VALUES
 * lists. add() buffers each row, or writes it at once on SQLite, and sends a chunk when it is
 * full. flush() writes what is pending and ends any open copy stream. m_inserted counts only rows
 * the engine took, and a copy's rows only once its stream ended well. Statement wraps one
 * forward-only prepared query run with one row of values at a time.
 */
#include "BulkInsert.h"
#include "Db.h"
#include "DialectBulkLoad.h"
#include "SqliteApi.h"

#include <QSqlError>
#include <algorithm>

namespace Db {

namespace {

// The copy stream runs through the connection's own PostgreSQL session, inside its open
// transaction. The driver is idle between statements, so the session is free for the copy; the
// copy is finished (or refused) before the driver is used again.
pg_conn *session(const QSqlDatabase &db, QString *why)
{
    // A null handle comes back with a reason set, so sendCopy tests it before starting the copy.
    pg_conn *conn = postgresHandle(db);
    if (!conn)
        *why = QStringLiteral("the connection has no copy stream");
    return conn;
}

} // namespace

BulkInsert::BulkInsert(QString table, QStringList columns, int rowsPerStatement, QStringList typeTokens)
    : m_table(std::move(table)), m_columns(std::move(columns)), m_chunk(rowsPerStatement), m_typeTokens(std::move(typeTokens))
{
    // An empty copy statement means the dialect has no copy stream; the chunk size then follows
    // the path: 20,000 for a copy, 5000 for arrays, else rowsPerStatement.
    m_copy = dialect().copyFromStdin(m_table, m_columns);
    if (!m_copy.isEmpty()) {
        m_chunk = 20000;
        // Binary only when every column's type token has a binary form; otherwise the rows go as
        // text.
        m_binary = binaryCopyFits(dialect(), m_columns, m_typeTokens);
        if (m_binary)
            m_copy = binaryCopyFromStdin(dialect(), m_table, m_columns);
    } else if (dialect().engine() == Engine::SQLite)
        m_own = true;
    else
        useArraysIfAny();
}

BulkInsert::~BulkInsert()
{
    // Ending a stream that is still open with an error message makes the engine refuse the whole
    // copy; the reason has nowhere to go from a destructor.
    if (m_stream) {
        QString why;
        endCopy(m_stream, "the rows were not finished", &why);
    }
    if (m_single)
        sqlite3_finalize(m_single);
}

void BulkInsert::useArraysIfAny()
{
    m_arrayInsert = dialect().insertFromArrays(m_table, m_columns, m_typeTokens);
    if (!m_arrayInsert.isEmpty()) {
        m_chunk = 5000;
        m_elements.resize(m_columns.size());
    }
}

void BulkInsert::skipConflicts()
{
    // The path may change here, so no row may have been taken by the old one.
    Q_ASSERT(m_rows == 0 && m_inserted == 0 && !m_single);
    m_skipConflicts = true;
    if (!m_copy.isEmpty()) {
        m_copy.clear(); // a copy stream cannot leave rows out
        m_binary = false;
        // Without the copy, conflicts are skipped through per-column arrays when the dialect
        // offers them, else through VALUES lists.
        useArraysIfAny();
    }
}

bool BulkInsert::add(const QVariantList &row, QString *error)
{
    Q_ASSERT(row.size() == m_columns.size());
    if (m_own)
        return addOwnRow(row, error);
    if (!m_copy.isEmpty()) {
        QVariantList values;
        values.reserve(row.size());
        for (const QVariant &v : row)
            values << toDbValue(v);
        // The text format cannot refuse a value, but the binary one can when a value does not fit
        // its column's type token.
        if (!m_binary) {
            dialect().appendCopyRow(m_copied, values);
        } else if (QString why; !appendBinaryCopyRow(dialect(), m_copied, values, m_typeTokens, &why)) {
            // The row is not taken: the rows before it still go at flush() or with the stream.
            return ownFailure(why, error);
        }
    } else if (!m_arrayInsert.isEmpty()) {
        const Dialect &d = dialect();
        for (qsizetype i = 0; i < row.size(); ++i)
            d.appendArrayElement(m_elements[i], toDbValue(row[i]));
    } else {
        for (const QVariant &v : row)
            m_pending << toDbValue(v);
    }
    // With a chunk of 200, rows 1 to 199 stay pending and the 200th sends all of them.
    if (++m_rows < m_chunk)
        return true;
    // With keepCopyOpen, a full chunk goes down the stream without ending it, and only flush()
    // ends it.
    if (!m_copy.isEmpty() && m_keepOpen)
        return sendCopy(false, error);
    return flush(error);
}

bool BulkInsert::flush(QString *error)
{
    if (m_own)
        return true; // every row went in at its add()
    // An open stream is ended even with no rows pending, since earlier chunks may have gone
    // through it.
    if (!m_copy.isEmpty() && (m_rows > 0 || m_stream))
        return sendCopy(true, error);
    if (m_rows == 0)
        return true;
    QSqlDatabase db = connection(error);
    if (!db.isValid())
        return false;
    const bool arrays = !m_arrayInsert.isEmpty();
    const QString conflicts = m_skipConflicts ? dialect().onConflictDoNothing() : QString();
    QSqlQuery rest(db);
    QSqlQuery *q = &rest;
    // The array statement fits any row count, while a VALUES statement fits only m_chunk rows, so
    // only these are kept in m_full; a shorter rest gets its own statement.
    if (arrays || m_rows == m_chunk) {
        if (!m_full) {
            m_full = std::make_unique<QSqlQuery>(db);
            if (!m_full->prepare((arrays ? m_arrayInsert : valuesStatement(m_rows)) + conflicts))
                return failed(*m_full, error);
        }
        q = m_full.get();
    } else if (!rest.prepare(valuesStatement(m_rows) + conflicts)) {
        return failed(rest, error);
    }
    if (arrays) {
        const Dialect &d = dialect();
        // Each column's whole array goes as one bound value, and its text is cleared for the next
        // chunk.
        for (QString &e : m_elements) {
            q->addBindValue(d.arrayValue(e));
            e.clear();
        }
    } else {
        for (const QVariant &v : std::as_const(m_pending))
            q->addBindValue(v);
        m_pending.clear();
    }
    const int rows = m_rows;
    // Pending rows are cleared before the exec, so a failed chunk's rows are not sent again by a
    // later flush().
    m_rows = 0;
    if (!q->exec())
        return failed(*q, error);
    // With conflicts skipped, the affected count is what went in, where a negative count (unknown)
    // counts as 0; otherwise every bound row counts.
    m_inserted += m_skipConflicts ? std::max(0, q->numRowsAffected()) : rows;
    return true;
}

// Sends the pending rows through the copy stream, opening it first when needed; end closes it.
bool BulkInsert::sendCopy(bool end, QString *error)
{
    QString why;
    bool ok = true;
    if (!m_stream) {
        QSqlDatabase db = connection(error);
        if (!db.isValid())
            return false;
        pg_conn *conn = session(db, &why);
        ok = conn && startCopy(conn, m_copy, &why);
        if (ok)
            m_stream = conn;
        // The binary format needs its header once, before the first row of the stream.
        if (ok && m_binary)
            ok = sendCopyData(m_stream, binaryCopyHeader(dialect()), &why);
    }
    if (ok && !m_copied.isEmpty())
        ok = sendCopyData(m_stream, m_copied, &why);
    // Rows count as sent only after their bytes went, and as inserted only when the stream ends
    // well.
    if (ok) {
        m_sent += m_rows;
        m_rows = 0;
        m_copied.clear();
    }
    if (ok && end && m_binary)
        ok = sendCopyData(m_stream, binaryCopyTrailer(dialect()), &why);
    // The stream ends at flush() or on any failure, and a failure ends it with a message so the
    // engine drops the copy.
    if (m_stream && (end || !ok)) {
        QString ending;
        const bool ended = endCopy(m_stream, ok ? nullptr : "the rows could not be sent", &ending);
        if (ok && !ended)
            why = ending;
        ok = ok && ended;
        m_stream = nullptr;
        // The engine may refuse the copy only at its end: its rows count once it took them all.
        if (ok)
            m_inserted += m_sent;
        m_sent = 0;
    }
    if (!ok && error)
        *error = m_table + QStringLiteral(": ") + why;
    return ok;
}

// Prepares the single-row INSERT on the connection's session at the first row, then binds the
// row's values by position and steps the statement: the row is in the table (or, with conflicts
// skipped, left out) when add() returns.
bool BulkInsert::addOwnRow(const QVariantList &row, QString *error)
{
    if (!m_single) {
        QSqlDatabase db = connection(error);
        if (!db.isValid())
            return false;
        m_session = sqliteHandle(db);
        if (!m_session)
            return ownFailure(QStringLiteral("the connection has no SQLite session"), error);
        // Prepared as persistent, since the one statement is stepped once for every row.
        const QByteArray sql = (valuesStatement(1) + (m_skipConflicts ? dialect().onConflictDoNothing() : QString())).toUtf8();
        if (sqlite3_prepare_v3(m_session, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_single, nullptr) !=
            SQLITE_OK) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(m_session));
            sqlite3_finalize(m_single);
            m_single = nullptr;
            return ownFailure(why, error);
        }
        m_values.reserve(m_columns.size());
        // m_texts holds one buffer per column, kept across rows and handed to bindSqliteValue with
        // each value.
        m_texts.resize(m_columns.size());
    }
    m_values.clear();
    for (const QVariant &v : row)
        m_values << toDbValue(v);
    // SQLite numbers its parameters from 1, so column i binds to i + 1.
    for (int i = 0; i < m_values.size(); ++i)
        if (bindSqliteValue(m_single, i + 1, m_values.at(i), m_texts[i]) != SQLITE_OK)
            return ownFailure(QString::fromUtf8(sqlite3_errmsg(m_session)), error);
    const int stepped = sqlite3_step(m_single);
    // The message is read before the reset, which keeps the error but may word it otherwise.
    const QString why = stepped == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_session));
    // The reset lets the next add() step the statement again; every value is bound anew each row.
    sqlite3_reset(m_single);
    if (stepped != SQLITE_DONE)
        return ownFailure(why, error);
    // sqlite3_changes gives 0 for a row left out by a conflict and 1 for a row inserted.
    m_inserted += m_skipConflicts ? sqlite3_changes(m_session) : 1;
    return true;
}

bool BulkInsert::ownFailure(const QString &why, QString *error)
{
    if (error)
        *error = m_table + QStringLiteral(": ") + why;
    return false;
}

QString BulkInsert::valuesStatement(int rows) const
{
    // For columns a, b, c and 2 rows, this builds "INSERT INTO T (a,b,c) VALUES (?,?,?),(?,?,?)".
    QString one = QStringLiteral("(?");
    for (int i = 1; i < m_columns.size(); ++i)
        one += QStringLiteral(",?");
    one += QLatin1Char(')');
    QStringList all;
    all.reserve(rows);
    for (int i = 0; i < rows; ++i)
        all << one;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table, m_columns.join(QLatin1Char(',')), all.join(QLatin1Char(',')));
}

bool BulkInsert::failed(const QSqlQuery &q, QString *error) const
{
    if (error)
        *error = m_table + QStringLiteral(": ") + q.lastError().text();
    return false;
}

bool Statement::prepare(const QString &sql, QString *error)
{
    QSqlDatabase db = connection(error);
    if (!db.isValid())
        return false;
    m_query = QSqlQuery(db);
    // Forward-only, since the statement is only run and never scrolled.
    m_query.setForwardOnly(true);
    return m_query.prepare(sql) || fail(error);
}

bool Statement::run(const QVariantList &values, QString *error)
{
    // Values bind by position from 0, in the order of the placeholders.
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, toDbValue(values.at(i)));
    return m_query.exec() || fail(error);
}

bool Statement::fail(QString *error)
{
    // The statement's text follows the driver's message, so the failing query can be told apart.
    if (error)
        *error = m_query.lastError().text() + QStringLiteral("\n  in: ") + m_query.lastQuery();
    return false;
}

} // namespace Db
