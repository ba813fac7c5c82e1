#pragma once

#include "Recordset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariantList>
#include <vector>

// The rows of one load of the employee list, as the list view shows them: the 17 columns'
// texts, the row colour, the two markers and the read-only check mark of a dismissed employee.
// It holds the snapshot's rows and works every text out when the view asks for it.
class EmployeeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit EmployeeListModel(QObject *parent = nullptr);

    // Replaces every row by the snapshot's (in its order). moneyShown: whether the money
    // columns are filled.
    void setRows(const Db::Recordset &rs, bool moneyShown);
    void clear();
    // Puts the snapshot's first row (read with the list's own field list) in place of the row
    // showing its employee number, or at the end when none does and append is set. Gives the
    // row, -1 when nothing was put.
    int putRow(const Db::Recordset &rs, bool append);

    // The employee number (the row's tag) and the dismissed mark of a row.
    int employeeId(int row) const;
    bool isDismissed(int row) const;
    // The row showing an employee number, or -1.
    int rowOf(int employeeId) const;

    // In-place changes after an action on the list. setValue: the value a column shows (as the
    // load's value would be shown). refreshRow: the row's values from the first row of a record
    // read with the list's fields (EmployeeList::fields()). removeEmployeeRow: the row goes.
    void setValue(int row, int column, const QVariant &value);
    void refreshRow(int row, const Db::Recordset &record);
    void removeEmployeeRow(int row);

    // Sorts the rows by the text shown in a column, as text.
    void sortByText(int column, Qt::SortOrder order);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The text of a cell as shown.
    QString text(int row, int column) const;

private:
    void setFieldIndex(const Db::Recordset &rs);
    struct Row;
    Row makeRow(const Db::Recordset &rs, const QVariantList &values) const;
    struct Row {
        QVariantList values; // in the order of m_fieldIndex
        int id = 0;
        bool dismissed = false;
        bool active = false;
    };
    std::vector<Row> m_rows;
    QList<int> m_fieldIndex; // per column: index into Row::values, -1 for the marker columns
    bool m_moneyShown = true;
};
