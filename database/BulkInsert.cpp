#include "BulkInsert.h"
#include "Db.h"

#include <QSqlError>

namespace Db {

BulkInsert::BulkInsert(QString table, QStringList columns, int rowsPerStatement, QStringList typeTokens)
    : m_table(std::move(table)), m_columns(std::move(columns)), m_chunk(rowsPerStatement)
{
    m_arrayInsert = dialect().insertFromArrays(m_table, m_columns, typeTokens);
    if (!m_arrayInsert.isEmpty()) {
        m_chunk = 5000;
        m_elements.resize(m_columns.size());
    }
}

BulkInsert::~BulkInsert() = default;

bool BulkInsert::add(const QVariantList &row, QString *error)
{
    Q_ASSERT(row.size() == m_columns.size());
    if (!m_arrayInsert.isEmpty()) {
        const Dialect &d = dialect();
        for (qsizetype i = 0; i < row.size(); ++i)
            d.appendArrayElement(m_elements[i], toDbValue(row[i]));
    } else {
        for (const QVariant &v : row)
            m_pending << toDbValue(v);
    }
    if (++m_rows >= m_chunk)
        return flush(error);
    return true;
}

bool BulkInsert::flush(QString *error)
{
    if (m_rows == 0)
        return true;
    QSqlDatabase db = connection(error);
    if (!db.isValid())
        return false;
    const bool arrays = !m_arrayInsert.isEmpty();
    QSqlQuery rest(db);
    QSqlQuery *q = &rest;
    if (arrays || m_rows == m_chunk) {
        if (!m_full) {
            m_full = std::make_unique<QSqlQuery>(db);
            if (!m_full->prepare(arrays ? m_arrayInsert : valuesStatement(m_rows)))
                return failed(*m_full, error);
        }
        q = m_full.get();
    } else if (!rest.prepare(valuesStatement(m_rows))) {
        return failed(rest, error);
    }
    if (arrays) {
        const Dialect &d = dialect();
        for (QString &e : m_elements) {
            q->addBindValue(d.arrayValue(e));
            e.clear();
        }
    } else {
        for (const QVariant &v : std::as_const(m_pending))
            q->addBindValue(v);
        m_pending.clear();
    }
    m_rows = 0;
    if (!q->exec())
        return failed(*q, error);
    return true;
}

QString BulkInsert::valuesStatement(int rows) const
{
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
    m_query.setForwardOnly(true);
    return m_query.prepare(sql) || fail(error);
}

bool Statement::run(const QVariantList &values, QString *error)
{
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, toDbValue(values.at(i)));
    return m_query.exec() || fail(error);
}

bool Statement::fail(QString *error)
{
    if (error)
        *error = m_query.lastError().text() + QStringLiteral("\n  in: ") + m_query.lastQuery();
    return false;
}

} // namespace Db
