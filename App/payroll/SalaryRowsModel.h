#pragma once

#include "Recordset.h"

#include <QAbstractTableModel>
#include <QIcon>

// The salary browser's list: the VwSalary rows of its last load in the columns of
// SalaryBrowserLogic, each text worked out when the view asks for it, so that a month of ten
// thousand salaries shows as soon as it is read. Column 0 carries the row's picture and, as its
// Qt::UserRole, the Salary row's ID (the row's tag).
class SalaryRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SalaryRowsModel(QIcon rowIcon, QObject *parent = nullptr);

    // Shows these rows in place of the ones before.
    void setRows(Db::Recordset rows);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant value(int row, int column) const;

    Db::Recordset m_rows;
    QList<int> m_fields; // each column's field in m_rows, -1 when absent
    int m_idField = -1;
    QIcon m_icon;
};
