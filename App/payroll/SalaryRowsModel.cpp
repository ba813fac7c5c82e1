#include "SalaryRowsModel.h"
#include "Format.h"
#include "SalaryBrowserLogic.h"

#include <QBrush>

using SalaryBrowserLogic::column;
using SalaryBrowserLogic::ColumnCount;

SalaryRowsModel::SalaryRowsModel(QIcon rowIcon, QObject *parent) : QAbstractTableModel(parent), m_icon(std::move(rowIcon)) {}

void SalaryRowsModel::setRows(Db::Recordset rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_fields.clear();
    for (int c = 0; c < ColumnCount; ++c)
        m_fields << m_rows.indexOf(QString::fromLatin1(column(c).field));
    m_idField = m_rows.indexOf(QStringLiteral("ID"));
    endResetModel();
}

QVariant SalaryRowsModel::value(int row, int c) const
{
    return m_fields.value(c, -1) >= 0 ? m_rows.rows().at(row).at(m_fields[c]) : QVariant();
}

QString SalaryRowsModel::longestText(int c) const
{
    // The greatest and the most negative value give the longest texts of a number column.
    double high = 0, low = 0;
    for (int r = 0; r < m_rows.rowCount(); ++r) {
        const double d = Reports::toNumber(value(r, c));
        high = std::max(high, d);
        low = std::min(low, d);
    }
    const QString a = column(c).money ? SalaryBrowserLogic::money(high) : QString::number(qint64(high));
    const QString b = column(c).money ? SalaryBrowserLogic::money(low) : QString::number(qint64(low));
    return a.size() >= b.size() ? a : b;
}

int SalaryRowsModel::rowCount(const QModelIndex &parent) const
{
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
        return col.money ? SalaryBrowserLogic::money(v) : v.toString();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((col.money ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case Qt::ForegroundRole:
        return col.money ? QVariant(QBrush(col.colour)) : QVariant();
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(m_icon) : QVariant();
    case Qt::UserRole:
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
