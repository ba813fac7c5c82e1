#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace Db {

// Inserts many rows of one table: a statement of rowsPerStatement rows is prepared once and reused
// for every full chunk, the rest goes in one statement of its own. Given the columns' type tokens
// (int, datetime ... as in the schema files), an engine that takes arrays receives one array per
// column instead, 5000 rows at a time: it unpacks those much faster than it parses long VALUES
// lists. Values are bound as Db::toDbValue gives them (dates, times, Money).
class BulkInsert {
public:
    BulkInsert(QString table, QStringList columns, int rowsPerStatement = 200, QStringList typeTokens = {});
    ~BulkInsert();

    bool add(const QVariantList &row, QString *error);
    // Writes the rows still pending.
    bool flush(QString *error);

private:
    QString valuesStatement(int rows) const;
    bool failed(const QSqlQuery &q, QString *error) const;

    QString m_table;
    QStringList m_columns;
    int m_chunk;
    int m_rows = 0;
    QString m_arrayInsert;     // empty: rows go as VALUES
    QVariantList m_pending;    // VALUES: the values of the pending rows, row after row
    QList<QString> m_elements; // arrays: the elements of each column's array
    std::unique_ptr<QSqlQuery> m_full;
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
