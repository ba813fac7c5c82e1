/*
 * Holds a query's field names and rows in memory, with a current-row position. Every lookup by
 * name goes through indexOf, which returns the first case-insensitive match. value() turns any row
 * or column out of range into an invalid QVariant, so findNext and the header's current-row
 * readers need no range checks of their own.
 */
#include "Recordset.h"

namespace Db {

Recordset::Recordset(QStringList fields, QList<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows)), m_pos(m_rows.isEmpty() ? -1 : 0), m_open(true)
{
}

void Recordset::close()
{
    m_fields.clear();
    m_rows.clear();
    m_pos = -1;
    m_open = false;
}

int Recordset::indexOf(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size())
        return {};
    return m_rows[row][column];
}

QVariant Recordset::value(int row, const QString &field) const
{
    return value(row, indexOf(field));
}

// A null equals only another null. Two values that both convert to double compare as numbers, so 5
// and "5.0" match; anything else compares by its text.
static bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA);
    const double db = b.toDouble(&okB);
    if (okA && okB)
        return da == db;
    return a.toString() == b.toString();
}

// Starts at the current row, or at row 0 when there is none. An unknown field matches nothing, so
// the search runs to the end and returns false.
bool Recordset::findNext(const QString &field, const QVariant &v)
{
    const int c = indexOf(field);
    if (m_pos < 0)
        m_pos = 0;
    for (; m_pos < m_rows.size(); ++m_pos)
        if (c >= 0 && sameValue(m_rows[m_pos].value(c), v))
            return true;
    return false;
}

} // namespace Db
