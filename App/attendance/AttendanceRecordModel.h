#pragma once

#include "AttendanceViewerLogic.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of the attendance viewer's record list: "Pass", "Nome", "Ponto", "Categoria",
// "Maquina", "Data & Hora". Rows read from the database are bold, their number and name blue.
class AttendanceRecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Row = AttendanceViewerLogic::RecordRow;
    enum Column { Pass, Nome, Ponto, Categoria, Maquina, DataHora, ColumnCount };
    static constexpr int IdRole = Qt::UserRole; // Attendance.ID of the row

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<Row> &rows() const { return m_rows; }
    const Row &row(int r) const { return m_rows[r]; }
    void setRows(QList<Row> rows);
    void clear() { setRows({}); }
    void append(const Row &row);
    void replace(int r, const Row &row);
    // Removes the rows with these record numbers.
    void removeIds(const QList<int> &ids);

private:
    QList<Row> m_rows;
};
