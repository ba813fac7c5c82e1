#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class Money;
class QSqlDatabase;

namespace Db {

// One value of a row a RowWriter holds until its chunk is written: a number, or text kept in the
// writer's buffer of texts.
struct WrittenValue {
    enum Kind : unsigned char { Null, Integer, Real, Text } kind = Null;
    qint64 integer = 0;
    double real = 0;
    qsizetype offset = 0; // Text: where its UTF-8 bytes start in the buffer of texts
    qsizetype size = 0;
};

// The engine's side of a RowWriter: writes chunks of rows into one table on the connection's own
// session, inside the caller's transaction. Made by Dialect::openInsert, which holds both engines'
// forms.
class RowSink {
public:
    virtual ~RowSink() = default;
    // The rows a chunk holds at most.
    virtual int rowsPerChunk() const = 0;
    // Writes rows rows, their values row after row; false with error set on a failure.
    virtual bool write(const std::vector<WrittenValue> &values, const QByteArray &texts, int rows, QString *error) = 0;
};

// Writes many rows of one table with each value handed over as its type, without a QVariant per
// value: for the rows bulk work produces (a month's analysis, a salary run). The values are
// stored as BulkInsert stores them (Db::toDbValue's forms: whole numbers, reals, texts; amounts in
// the engine's money form). SQLite takes the rows through statements of many rows each, prepared
// once on the connection's own session; PostgreSQL through the copy stream. Runs inside the
// caller's transaction; between two chunks the caller may run other statements.
class RowWriter {
public:
    RowWriter(QString table, QStringList columns);
    ~RowWriter();
    RowWriter(const RowWriter &) = delete;
    RowWriter &operator=(const RowWriter &) = delete;

    void null() { m_values.push_back({}); }
    void integer(qint64 v) { m_values.push_back({WrittenValue::Integer, v, 0, 0, 0}); }
    void real(double v) { m_values.push_back({WrittenValue::Real, 0, v, 0, 0}); }
    // Text in UTF-8; a null view is NULL.
    void text(QByteArrayView utf8);
    void text(const QString &text);
    void money(const Money &amount);
    // Any other value, as toDbValue gives it (a date, a date and time, a key that may be NULL).
    void value(const QVariant &v);
    // Ends the row; writes the chunk once it is full. False with error set on a failure.
    bool endRow(QString *error);
    // Writes the rows still pending.
    bool flush(QString *error);
    qint64 written() const { return m_written; }

private:
    bool writeChunk(QString *error);

    QString m_table;
    QStringList m_columns;
    std::unique_ptr<RowSink> m_sink;
    std::vector<WrittenValue> m_values;
    QByteArray m_texts;
    int m_rows = 0;
    qint64 m_written = 0;
    QString m_failure; // the sink could not be made
};

} // namespace Db
