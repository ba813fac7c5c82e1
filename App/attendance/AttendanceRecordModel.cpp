/*
 * Serves the attendance viewer's record list from a flat list of rows. data() maps each column and
 * role to a row field. Each mutator wraps its change in the matching model signals: setRows resets
 * the whole model, while append, replace and removeIds report only the rows they touch, so an
 * attached view updates without a full reload.
 */
#include "AttendanceRecordModel.h"

#include <QColor>
#include <QFont>
#include <QSet>

int AttendanceRecordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int AttendanceRecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AttendanceRecordModel::data(const QModelIndex &index, int role) const
{
    // An index past the end of the rows gives an empty value instead of reading out of range.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Pass:
            return QString::number(r.employeeId);
        case Nome:
            return r.name;
        case Ponto:
            return r.ponto;
        case Categoria:
            return r.category;
        case Maquina:
            return r.maquina;
        case DataHora:
            return r.time;
        default:
            return {};
        }
    case Qt::FontRole:
        // Marked rows get bold Arial and the others plain Arial, so every cell states its font
        // rather than taking the view's.
        if (r.marked) {
            QFont f(QStringLiteral("Arial"));
            f.setBold(true);
            return f;
        }
        return QFont(QStringLiteral("Arial"));
    case Qt::ForegroundRole:
        // Only the Pass and Nome cells of a marked row turn blue; every other cell keeps the
        // view's colour.
        if (r.marked && (index.column() == Pass || index.column() == Nome))
            return QColor(0, 0, 255);
        return {};
    case IdRole:
        return r.id;
    default:
        return {};
    }
}

QVariant AttendanceRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char *const captions[] = {"Pass", "Nome", "Ponto", "Categoria", "Maquina", "Data & Hora"};
    // The captions follow the order of the Column enum; a section outside 0 to ColumnCount-1 gets
    // no caption.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}

void AttendanceRecordModel::setRows(QList<Row> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void AttendanceRecordModel::append(const Row &row)
{
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size()));
    m_rows << row;
    endInsertRows();
}

void AttendanceRecordModel::replace(int r, const Row &row)
{
    // An out-of-range row is ignored without any notice.
    if (r < 0 || r >= m_rows.size())
        return;
    m_rows[r] = row;
    emit dataChanged(index(r, 0), index(r, ColumnCount - 1));
}

void AttendanceRecordModel::removeIds(const QList<int> &ids)
{
    const QSet<int> gone(ids.cbegin(), ids.cend());
    // Walks from the end so that removing row r leaves the positions of the rows still to check
    // unchanged; each removal is signalled on its own, so ids found at rows 2 and 5 give two
    // notifications, row 5 first.
    for (int r = int(m_rows.size()) - 1; r >= 0; --r) {
        if (!gone.contains(m_rows[r].id))
            continue;
        beginRemoveRows(QModelIndex(), r, r);
        m_rows.removeAt(r);
        endRemoveRows();
    }
}
