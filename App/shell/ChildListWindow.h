#pragma once

#include "ListFilters.h"
#include "ListWindow.h"
#include "Recordset.h"

#include <QList>
#include <QWidget>

class ChildListModel;
class QTableView;

// A column of a child list: its header, its width in twips and the view's field it shows.
struct ListColumn {
    const char *header;
    int widthTwips;
    const char *field;
    bool date = false; // shown in the date's display form
};

// The list windows that open inside the main window over one view of the database (the
// dismissed, history and transfers lists): one row per record of the view under the current
// condition, in ID order. An empty condition stands for the operator's branches. Every cell shows
// its value as text (a date in its display form), a NULL as an empty cell; the row keeps the record's
// ID. The list sits 100 twips inside the window.
class ChildListWindow : public QWidget, public ListWindow {
    Q_OBJECT
public:
    ChildListWindow(const QString &name, const QString &source, QList<ListColumn> columns,
                    ListFilters::BranchColumns branches = ListFilters::BranchColumns::Employee, QWidget *parent = nullptr);
    ~ChildListWindow() override;

    // ListWindow
    QString windowName() const override { return m_name; }
    QWidget *widget() override { return this; }
    // Shows the window inside the frame without reloading it.
    void ShowDialog() override;
    bool hasFilter() const override { return true; }
    Db::SqlText Filter() const override { return m_filter; }
    // Stores the clause (an empty one becomes the operator's branches) and reloads.
    void setFilter(const Db::SqlText &clause) override;

    // Reloads the rows of the stored clause; an error shows its text and keeps the rows read.
    void LoadList();

    // The selected row (the current one when it is selected), -1 without one.
    int selectedRow() const;
    int rowCount() const;
    // The record's ID and any field of the view on a row.
    int rowId(int row) const;
    QVariant rowValue(int row, const QString &field) const;
    // The text a cell shows.
    QString cellText(int row, int column) const;
    // Takes a row off the list (the status bar count stays).
    void removeRow(int row);

    QTableView *LV = nullptr;

    // Where the list sits for an inner size (in twips): 100 in on every side, nothing below 200.
    static QRect listRect(QSize innerTwips);

protected:
    // A right-button release over the list while a row is selected (globalPos: where).
    virtual void rowMenuRequested(const QPoint &globalPos) { Q_UNUSED(globalPos); }
    // A double click on a row.
    virtual void rowDoubleClicked(int row) { Q_UNUSED(row); }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_name;
    QString m_source;
    QList<ListColumn> m_columns;
    ListFilters::BranchColumns m_branches;
    Db::SqlText m_filter;
    ChildListModel *m_model = nullptr; // the records of the shown rows, in row order
    QStringList m_fields;
};
