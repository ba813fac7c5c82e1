/*
 * A read-only table model over a Recordset. setRows maps each SalaryBrowserLogic column to its
 * field position once per load. data formats each cell on request, using that map and the column's
 * description.
 */
#include "SalaryRowsModel.h"
#include "SalaryBrowserLogic.h"

#include <QBrush>
#include <QColor>

using SalaryBrowserLogic::column;
using SalaryBrowserLogic::ColumnCount;

SalaryRowsModel::SalaryRowsModel(QIcon rowIcon, QObject *parent) : QAbstractTableModel(parent), m_icon(std::move(rowIcon)) {}

void SalaryRowsModel::setRows(Db::Recordset rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Field positions are looked up by name once per load, not once per cell. A column whose field
    // the recordset lacks maps to -1 and shows empty.
    m_fields.clear();
    for (int c = 0; c < ColumnCount; ++c)
        m_fields << m_rows.indexOf(QString::fromLatin1(column(c).field));
    m_idField = m_rows.indexOf(QStringLiteral("ID"));
    endResetModel();
}

QVariant SalaryRowsModel::value(int row, int c) const
{
    // value(c, -1) also yields -1 for a column index past the map, so that case returns an empty
    // QVariant too.
    return m_fields.value(c, -1) >= 0 ? m_rows.rows().at(row).at(m_fields[c]) : QVariant();
}

int SalaryRowsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: any valid parent index has no rows.
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int SalaryRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SalaryRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.rowCount() || index.column() >= ColumnCount)
        return {};
    const SalaryBrowserLogic::Column &col = column(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = value(index.row(), index.column());
        // Money columns are formatted by SalaryBrowserLogic::money; the others show their plain
        // text.
        return col.money ? SalaryBrowserLogic::money(v) : v.toString();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((col.money ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case Qt::ForegroundRole:
        return col.money ? QVariant(QBrush(QColor::fromRgba(col.colour))) : QVariant();
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(m_icon) : QVariant();
    case Qt::UserRole:
        // Only column 0 carries the ID, and only when the recordset has an ID field.
        return index.column() == 0 && m_idField >= 0 ? m_rows.rows().at(index.row()).at(m_idField) : QVariant();
    default:
        return {};
    }
}

QVariant SalaryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(column(section).header);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment((column(section).money ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    return {};
}
