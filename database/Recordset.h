#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Db {

// A client-side snapshot of a query's rows. Fields are found by name without regard to case,
// so "svrdate" and "SvrDate" both work on either engine. It also keeps a current row, for code
// that walks the rows one at a time.
class Recordset {
public:
    Recordset() = default;
    Recordset(QStringList fields, QList<QVariantList> rows);

    bool isOpen() const { return m_open; }
    void close();

    int fieldCount() const { return int(m_fields.size()); }
    const QStringList &fields() const { return m_fields; }
    int indexOf(const QString &field) const; // -1 when there is no such field
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QList<QVariantList> &rows() const { return m_rows; }

    // Value of a row; an unknown field or row gives an invalid QVariant.
    QVariant value(int row, const QString &field) const;
    QVariant value(int row, int column) const;

    // The current row.
    int position() const { return m_pos; }
    bool eof() const { return m_pos < 0 || m_pos >= m_rows.size(); }
    void moveFirst() { m_pos = m_rows.isEmpty() ? -1 : 0; }
    void moveNext()
    {
        if (!eof())
            ++m_pos;
    }
    void moveTo(int row) { m_pos = row; }
    QVariant value(const QString &field) const { return value(m_pos, field); }
    QVariant operator[](const QString &field) const { return value(m_pos, field); }

    // Moves to the first row, from the current one onwards, whose field equals value
    // (numbers by value, text exactly); true when found, else the position is past the end.
    bool findNext(const QString &field, const QVariant &value);

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_pos = -1;
    bool m_open = false;
};

} // namespace Db
