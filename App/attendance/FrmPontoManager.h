#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The branch manager: every branch (add, rename), the chosen branch's categories with their
// allowed maximum and actual staff (set a maximum), and the branch staffing report for chosen
// branches and categories. Modal, one shared instance; closing it has the main window rebuild its
// group and branch menus.
class FrmPontoManager : public QDialog {
    Q_OBJECT
public:
    explicit FrmPontoManager(QWidget *parent = nullptr);

    static FrmPontoManager &shared();

    // Fills the branch list, shows the first branch's categories and shows the window modally
    // (operators holding the right to manage branches only).
    void ShowDialog();
    // ShowDialog's filling step, without showing the window.
    void Load();

    // The keys of the selected branches / categories, in list order.
    QList<int> selectedPontoIds() const;
    QList<int> selectedCategoryIds() const;

    QTabWidget *Tab = nullptr;
    QTreeWidget *LvPonto = nullptr;
    QTreeWidget *LvDetail = nullptr;
    QLineEdit *TxtTotal = nullptr;
    QPushButton *CmdNew = nullptr;
    QPushButton *CmdPrint = nullptr;
    QComboBox *CboFilter = nullptr;

public slots:
    void CmdNew_Click();
    void CmdPrint_Click();
    void CboFilter_Click(int index);
    void CboFilter_Validate();
    void LvPonto_ItemClick();
    void LvPonto_DblClick();
    void LvDetail_DblClick();
    void LvDetail_ColumnClick(int column);

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Unload();
    QTreeWidgetItem *addPontoItem(int id, const QString &name);
    void placeFilter();

    bool m_filling = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};
