#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

struct pg_conn;

namespace Db {

// Inserts many rows of one table: a statement of rowsPerStatement rows is prepared once and reused
// for every full chunk, the rest goes in one statement of its own. An engine with a copy stream
// (PostgreSQL's COPY FROM STDIN) receives the rows through it instead, 20,000 at a time. Rows
// that may already stand in the table (skipConflicts) go as INSERTs that leave those out; given
// the columns' type tokens (int, datetime ... as in the schema files), an engine that takes
// arrays then receives one array per column, 5000 rows at a time: it unpacks those much faster
// than it parses long VALUES lists. Values are bound as Db::toDbValue gives them (dates, times,
// Money). Runs inside the caller's transaction.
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
    bool m_keepOpen = false;
    pg_conn *m_stream = nullptr; // the open copy stream's session, if any
    qint64 m_sent = 0;           // rows sent through the open copy stream, stored once it ends well
    qint64 m_inserted = 0;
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
