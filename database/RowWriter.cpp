/*
 * Collects inserted rows and passes them to the sink from Dialect::openInsert one chunk at a time.
 * Each value is a WrittenValue entry, and texts are packed one after another in m_texts, referred
 * to by offset and length. endRow counts a finished row and writes the chunk once rowsPerChunk
 * rows are held; flush writes a partial chunk. When the sink could not be opened, values still
 * collect, but each endRow and each write reports m_failure.
 */
#include "RowWriter.h"
#include "Db.h"
#include "Dialect.h"
#include "Money.h"

namespace Db {

RowWriter::RowWriter(QString table, QStringList columns) : m_table(std::move(table)), m_columns(std::move(columns))
{
    QSqlDatabase db = connection(&m_failure);
    if (db.isValid())
        m_sink = dialect().openInsert(db, m_table, m_columns, &m_failure);
    // The reserve fits one chunk's entries: 100 rows per chunk and 5 columns give 500.
    if (m_sink)
        m_values.reserve(size_t(m_sink->rowsPerChunk()) * size_t(m_columns.size()));
}

RowWriter::~RowWriter() = default;

void RowWriter::text(QByteArrayView utf8)
{
    if (utf8.isNull()) {
        null();
        return;
    }
    // The entry records where the text starts in m_texts and how many bytes it holds.
    m_values.push_back({WrittenValue::Text, 0, 0, m_texts.size(), utf8.size()});
    m_texts.append(utf8);
}

void RowWriter::text(const QString &text)
{
    if (text.isNull()) {
        null();
        return;
    }
    // Short ASCII texts (dates, times, codes) go byte for byte.
    const qsizetype at = m_texts.size(), n = text.size();
    const QChar *u = text.constData();
    m_texts.resize(at + n);
    char *out = m_texts.data() + at;
    for (qsizetype i = 0; i < n; ++i) {
        // At the first character at or above 0x80, such as "é", the bytes copied so far are
        // dropped and the whole text is appended as UTF-8. The length taken below covers either
        // path.
        if (u[i].unicode() >= 0x80) {
            m_texts.resize(at);
            m_texts.append(text.toUtf8());
            break;
        }
        out[i] = char(u[i].unicode());
    }
    m_values.push_back({WrittenValue::Text, 0, 0, at, m_texts.size() - at});
}

void RowWriter::money(const Money &amount)
{
    const QVariant v = dialect().moneyValue(amount);
    // Whether an amount goes as a double or as its text depends on the dialect.
    if (v.typeId() == QMetaType::Double)
        real(v.toDouble());
    else
        text(v.toString());
}

void RowWriter::value(const QVariant &v)
{
    const QVariant d = toDbValue(v);
    if (d.isNull()) {
        null();
        return;
    }
    // Integer types go as integers and double as real. Any other type goes as its text.
    switch (d.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        integer(d.toLongLong());
        return;
    case QMetaType::Double:
        real(d.toDouble());
        return;
    default:
        text(d.toString());
    }
}

bool RowWriter::endRow(QString *error)
{
    // After 2 rows of 3 columns, the third row needs 9 values in all. With 8, given is 8 - 6 = 2,
    // and the message reads "a row of 2 values for 3 columns". The whole chunk is discarded, not
    // just the faulty row.
    if (m_values.size() != size_t(m_rows + 1) * size_t(m_columns.size())) {
        // A row of too few or too many values would shift every value after it: nothing of the
        // chunk is written.
        const qsizetype given = qsizetype(m_values.size()) - qsizetype(m_rows) * m_columns.size();
        m_values.clear();
        m_texts.clear();
        m_rows = 0;
        if (error)
            *error = m_table + QStringLiteral(": a row of %1 values for %2 columns").arg(given).arg(m_columns.size());
        return false;
    }
    ++m_rows;
    if (!m_sink) {
        if (error)
            *error = m_table + QStringLiteral(": ") + m_failure;
        return false;
    }
    // Below the chunk size the row only waits in the buffers; the row that reaches the chunk size
    // triggers the write.
    return m_rows < m_sink->rowsPerChunk() || writeChunk(error);
}

bool RowWriter::flush(QString *error)
{
    // With no rows waiting, nothing is sent and the result is success.
    return m_rows == 0 || writeChunk(error);
}

bool RowWriter::writeChunk(QString *error)
{
    if (!m_sink) {
        if (error)
            *error = m_table + QStringLiteral(": ") + m_failure;
        return false;
    }
    QString why;
    const int rows = m_rows;
    const bool ok = m_sink->write(m_values, m_texts, rows, &why);
    // The buffers are cleared whether or not the write succeeded, so a failed chunk is dropped,
    // and m_written counts only rows the sink accepted.
    m_values.clear();
    m_texts.clear();
    m_rows = 0;
    if (!ok) {
        if (error)
            *error = m_table + QStringLiteral(": ") + why;
        return false;
    }
    m_written += rows;
    return true;
}

} // namespace Db
