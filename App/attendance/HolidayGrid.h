#pragma once

#include <QTableWidget>

// The holiday grid of the policies window: the rows of table Holiday, earliest first, with the
// columns "Data" and "Notas". Each change is written at once: editing a row updates it, a date
// typed into the last (empty, "*") row adds a holiday, Del deletes the selected row after the
// question "Delete this record?". Dates are edited with a date picker.
class HolidayGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit HolidayGrid(QWidget *parent = nullptr);

    // Reads the table; false when it cannot be read (the grid then stays empty, after the data
    // layer's message).
    bool Load();
    // The holiday key of a row; 0 for the new-row line.
    int rowId(int row) const;
    // The row for new holidays is always the last one.
    int newRow() const { return rowCount() - 1; }
    // Deletes a row's holiday after asking; false when nothing was deleted.
    bool deleteRow(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onItemChanged(QTableWidgetItem *item);
    void appendRow(int id, const QDate &date, const QString &note);
    void appendNewRow();
    void restoreRow(int row);

    bool m_filling = false;
};
