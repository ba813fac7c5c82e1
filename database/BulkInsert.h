#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

struct pg_conn;
struct sqlite3;
struct sqlite3_stmt;

namespace Db {

// Inserts many rows of one table, in the form each engine takes fastest. Runs inside the caller's
// transaction; values are bound as Db::toDbValue gives them (dates, times, Money).
// - SQLite: one single-row INSERT prepared once through SQLite's own interface on the
//   connection's session (Db::sqliteHandle), each row's values bound by position and the
//   statement stepped at add(): no SQL text per chunk, no placeholder names, no driver between.
// - PostgreSQL: the copy stream (COPY FROM STDIN), 20,000 rows at a time, in the binary format
//   where the columns' type tokens are given and each has one (int, datetime: a value its
//   column does not take then fails add()), else as text; the dialect layer writes the statement
//   and the rows in either format (DialectBulkLoad.h). Rows that may already
//   stand in the table (skipConflicts) cannot go through it: given the columns' type tokens (int,
//   datetime ... as in the schema files) they go as one array per column, 5000 rows at a time,
//   which the server unpacks much faster than it parses long VALUES lists.
// - Otherwise: a statement of rowsPerStatement rows prepared once and reused for every full chunk,
//   the rest in one statement of its own.
//
// By default each chunk is a statement of its own, so the caller may run other statements
// between add() calls. keepCopyOpen() lets one copy stream carry every chunk up to flush(): the
// engine stores a chunk while the caller makes the next one, instead of each waiting for the other.
class BulkInsert {
public:
    BulkInsert(QString table, QStringList columns, int rowsPerStatement = 200, QStringList typeTokens = {});
    ~BulkInsert();

    // Rows that conflict with a row of the table (a unique key) are left out instead of failing
    // the insert; inserted() then tells how many went in. Call before the first add().
    void skipConflicts();
    // Keeps the copy stream (where there is one) open from the first full chunk up to flush();
    // until then the caller runs no other statement on the connection. An insert destroyed
    // with its stream still open ends the stream as failed, which fails the transaction.
    void keepCopyOpen() { m_keepOpen = true; }
    bool add(const QVariantList &row, QString *error);
    // Writes the rows still pending.
    bool flush(QString *error);
    // The rows written so far (those of a copy stream once the engine took the whole copy).
    qint64 inserted() const { return m_inserted; }

private:
    QString valuesStatement(int rows) const;
    bool failed(const QSqlQuery &q, QString *error) const;
    bool sendCopy(bool end, QString *error);
    void useArraysIfAny();
    bool addOwnRow(const QVariantList &row, QString *error);
    bool ownFailure(const QString &why, QString *error);

    QString m_table;
    QStringList m_columns;
    int m_chunk;
    int m_rows = 0;
    QString m_arrayInsert;     // empty: rows go as VALUES
    QVariantList m_pending;    // VALUES: the values of the pending rows, row after row
    QList<QString> m_elements; // arrays: the elements of each column's array
    std::unique_ptr<QSqlQuery> m_full;
    QStringList m_typeTokens;
    bool m_skipConflicts = false;
    QString m_copy;      // not empty: rows go through the copy stream
    QByteArray m_copied; // the pending rows in the copy format
    bool m_binary = false; // the copy format is the binary one (every column's type has one)
    bool m_keepOpen = false;
    pg_conn *m_stream = nullptr; // the open copy stream's session, if any
    qint64 m_sent = 0;           // rows sent through the open copy stream, stored once it ends well
    qint64 m_inserted = 0;
    bool m_own = false;               // SQLite: rows go through its own interface
    sqlite3 *m_session = nullptr;     // the connection's SQLite session
    sqlite3_stmt *m_single = nullptr; // the single-row INSERT, once prepared
    QVariantList m_values;            // the values of the row being bound
    QList<QByteArray> m_texts;        // their texts in UTF-8, one buffer per column
};

// One statement prepared once and run with one row of values at a time.
class Statement {
public:
    bool prepare(const QString &sql, QString *error);
    bool run(const QVariantList &values, QString *error);

private:
    bool fail(QString *error);

    QSqlQuery m_query;
};

} // namespace Db
