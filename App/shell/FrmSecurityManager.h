#pragma once

#include "OperatorData.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The operators and their rights (administrators only): the operators (new, rename in place,
// administrator flag) and, for the selected operator, each operation right, branch and report,
// granted or withdrawn one click at a time and written at once. User 1 alone sees himself and
// resets the report names; a double-click on a report opens it in the template designer.
class FrmSecurityManager : public QDialog {
    Q_OBJECT
public:
    explicit FrmSecurityManager(QWidget *parent = nullptr);

    static FrmSecurityManager &shared();

    // Refuses an operator who is not an administrator ("Permission denied"); else fills the
    // window from the database and shows it modally.
    void ShowDialog();
    // ShowDialog's filling step without showing the window; false when a list could not be read.
    bool Load();

    // The operator whose rights the lists show (0: none).
    int selectedUserId() const { return m_userId; }

    // The key of an entry and the name of its icon ("USER", "LOCK" or "UNLOCK").
    static int keyOf(const QTreeWidgetItem *item);
    static QString iconKeyOf(const QTreeWidgetItem *item);

    QTreeWidget *LvUser = nullptr;
    QPushButton *CmdNew = nullptr;
    QCheckBox *ChkAdmin = nullptr;
    QTabWidget *Tab = nullptr;
    QTreeWidget *LVOption = nullptr;
    QTreeWidget *LvPonto = nullptr;
    QTreeWidget *LvReport = nullptr;
    QPushButton *CmdResetReportNames = nullptr;

public slots:
    void LvUser_ItemClick(QTreeWidgetItem *item);
    void CmdNew_Click();
    void ChkAdmin_Click();
    void CmdResetReportNames_Click();
    void LvReport_DblClick();

private:
    QTreeWidget *makeGrantList(const char *name, const QString &header);
    QTreeWidget *listOf(OperatorData::Grant g) const;
    bool fillChoices(OperatorData::Grant g);
    void clearMarks();
    void onOperatorEdited(QTreeWidgetItem *item);
    void onGrantClicked(OperatorData::Grant g, QTreeWidgetItem *item);
    void setMark(QTreeWidgetItem *item, bool granted);
    QTreeWidgetItem *addOperator(int id, const QString &name);
    // The window's own right, checked again before every write.
    bool mayWrite() const;

    bool m_filling = false;
    int m_userId = 0;
};
