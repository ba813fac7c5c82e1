#pragma once

#include <QIcon>
#include <QWidget>

class QComboBox;
class QTabWidget;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class SalaryRowsModel;

// The salary browser: a month's computed salaries (VwSalary) under a tree of the branches and of
// the categories that have salaries in them. It only reads. A child window of the main window,
// not one of its list windows (no filter, printout or search); one shared instance
// (Cmd::SalaryShowDialog). The list keeps the rows of its last load until the next one.
class FrmSalary : public QWidget {
    Q_OBJECT
public:
    explicit FrmSalary(QWidget *parent = nullptr);

    // Fills the month and year lists (the work date's month and year chosen, nothing loaded),
    // rebuilds the tree and shows the window inside the main window. Needs right 38.
    void ShowDialog();
    // The filling of ShowDialog without showing the window; false when it may not open.
    bool Prepare();

    // The pictures of the tree and the list, by key: ROOT, CLOSEDPONTO, OPENPONTO, CLOSEDBRANCH,
    // OPENBRANCH, BOOK.
    static QIcon ImageList1(const QString &key);
    // A node's key (ROOT, P3, C5P3).
    static QString nodeKey(const QTreeWidgetItem *node);

    QTabWidget *TBS1;
    QComboBox *CboMonth;
    QComboBox *CboYear;
    QTreeWidget *TV;
    QTreeView *LV; // the list; its rows are rows()
    SalaryRowsModel *rows() const { return m_rows; }

public slots:
    void TV_NodeClick(QTreeWidgetItem *Node);
    // The operator chose a month or a year (never the window's own choice while opening).
    void CboMonth_Click();
    void CboYear_Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void LoadSalaryRows();
    void Form_Resize();
    bool fillTree();

    SalaryRowsModel *m_rows;
};
