/*
 * Holds the employee list's rows as raw value lists from a recordset and works out each cell's
 * text, colour and check state when the view asks. m_fieldIndex maps each display column to a
 * position in a row's values. It is set from the recordset's field names on a full load, or by
 * putRow when the model is empty. In-place changes go through that map and emit the matching
 * change signals. Rows are found by employee ID with a linear search, so callers keep IDs, not row
 * numbers, across changes.
 */
#include "EmployeeListModel.h"
#include "EmployeeListLogic.h"

#include <QBrush>
#include <algorithm>

using namespace EmployeeList;

EmployeeListModel::EmployeeListModel(QObject *parent) : QAbstractTableModel(parent) {}

// A column without a field gets -1, and so does a field the recordset lacks; such a column shows
// empty text.
void EmployeeListModel::setFieldIndex(const Db::Recordset &rs)
{
    m_fieldIndex.clear();
    for (const Column &c : columns())
        m_fieldIndex << (c.field.isEmpty() ? -1 : rs.indexOf(c.field));
}

// With no ID field the row's ID is 0. A missing Active or Despedido field makes values.value(-1)
// give an invalid QVariant to rowLook. The row is active only when rowLook's marker is "+".
EmployeeListModel::Row EmployeeListModel::makeRow(const Db::Recordset &rs, const QVariantList &values) const
{
    const int idIndex = rs.indexOf(QStringLiteral("ID"));
    const int activeIndex = rs.indexOf(QStringLiteral("Active"));
    const int despedidoIndex = rs.indexOf(QStringLiteral("Despedido"));
    Row r;
    r.values = values;
    r.id = idIndex >= 0 ? values.value(idIndex).toInt() : 0;
    const RowLook look = rowLook(values.value(activeIndex), values.value(despedidoIndex));
    r.dismissed = look.checked;
    r.active = look.activeMarker == QLatin1String("+");
    return r;
}

void EmployeeListModel::setRows(const Db::Recordset &rs, bool moneyShown)
{
    beginResetModel();
    m_moneyShown = moneyShown;
    setFieldIndex(rs);
    m_rows.clear();
    m_rows.reserve(size_t(rs.rowCount()));
    for (const QVariantList &values : rs.rows())
        m_rows.push_back(makeRow(rs, values));
    endResetModel();
}

int EmployeeListModel::putRow(const Db::Recordset &rs, bool append)
{
    if (rs.isEmpty())
        return -1;
    // The field index is set only when the model is empty, so rows already held keep their layout;
    // a new row must be read with the same fields.
    if (m_rows.empty())
        setFieldIndex(rs);
    Row r = makeRow(rs, rs.rows().first());
    int row = rowOf(r.id);
    // A row that already shows this employee is replaced in place, and the whole row is reported
    // changed, whatever append says.
    if (row >= 0) {
        m_rows[size_t(row)] = std::move(r);
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        return row;
    }
    if (!append)
        return -1;
    row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(std::move(r));
    endInsertRows();
    return row;
}

void EmployeeListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

int EmployeeListModel::employeeId(int row) const
{
    // A row out of range gives ID 0 rather than failing.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].id : 0;
}

bool EmployeeListModel::isDismissed(int row) const
{
    return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)].dismissed;
}

int EmployeeListModel::rowOf(int employeeId) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == employeeId)
            return int(i);
    return -1;
}

void EmployeeListModel::setValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    // Marker columns and fields missing from the load map to -1, so writes to them are ignored;
    // only the one cell signals a change.
    const int i = m_fieldIndex.value(column, -1);
    Row &r = m_rows[size_t(row)];
    if (i < 0 || i >= r.values.size())
        return;
    r.values[i] = value;
    emit dataChanged(index(row, column), index(row, column));
}

void EmployeeListModel::refreshRow(int row, const Db::Recordset &record)
{
    if (row < 0 || row >= int(m_rows.size()) || record.isEmpty())
        return;
    Row &r = m_rows[size_t(row)];
    // Fields are matched by name, so the record's field order may differ. A column missing from
    // either side keeps its old value.
    for (int c = 0; c < ColumnCount; ++c) {
        const int i = m_fieldIndex.value(c, -1);
        const int from = columns().at(c).field.isEmpty() ? -1 : record.indexOf(columns().at(c).field);
        if (i >= 0 && i < r.values.size() && from >= 0)
            r.values[i] = record.value(0, from);
    }
    const RowLook look = rowLook(record.value(0, QStringLiteral("Active")), record.value(0, QStringLiteral("Despedido")));
    r.dismissed = look.checked;
    r.active = look.activeMarker == QLatin1String("+");
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void EmployeeListModel::removeEmployeeRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

QString EmployeeListModel::text(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0 || column >= ColumnCount)
        return QString();
    const Row &r = m_rows[size_t(row)];
    // Columns 0 and 1 come from the flags, not from the values: "#" means dismissed or inactive,
    // "+" means not dismissed or active.
    if (column == 0)
        return r.dismissed ? QStringLiteral("#") : QStringLiteral("+");
    if (column == 1)
        return r.active ? QStringLiteral("+") : QStringLiteral("#");
    // Money columns are blank when hidden; sorting on them then keeps the current order, because
    // the sort is stable.
    if (isMoneyColumn(column) && !m_moneyShown)
        return QString();
    const int i = m_fieldIndex.value(column, -1);
    return i < 0 ? QString() : displayText(column, r.values.value(i));
}

void EmployeeListModel::sortByText(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // Sorts the row positions, not the rows, so newPos[old] = new can move persistent indexes.
    // Example: keys "b", "A", "c" sorted ascending without case give order_ {1,0,2} and newPos
    // {1,0,2}, so an index on old row 0 moves to row 1. Equal keys keep their earlier order in
    // both directions.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Sort an index of the rows so that persistent indexes (the selection) follow their rows.
    std::vector<int> order_(m_rows.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = int(i);
    std::vector<QString> keys(m_rows.size());
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = text(int(i), column);
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)], Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newPos(m_rows.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        newPos[size_t(order_[i])] = int(i);
        sorted.push_back(std::move(m_rows[size_t(order_[i])]));
    }
    m_rows = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &idx : before)
        after << index(newPos[size_t(idx.row())], idx.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int EmployeeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EmployeeListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant EmployeeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row &r = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::ForegroundRole:
        // Red for dismissed wins over green for active; any other row is dark grey.
        return QBrush(r.dismissed ? QColor(255, 0, 0) : r.active ? QColor(0, 128, 0) : QColor(64, 64, 64));
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return r.dismissed ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (isMoneyColumn(index.column()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    // UserRole gives the employee ID, for callers that need it from an index.
    case Qt::UserRole:
        return r.id;
    default:
        return {};
    }
}

QVariant EmployeeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns().at(section).caption;
    return {};
}

Qt::ItemFlags EmployeeListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The check mark is shown, never toggled by the operator.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
