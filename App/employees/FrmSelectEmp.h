#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Select emp": finds one employee by part of the name, over every branch, and hands the choice
// to the window that holds the picker through SelectComplete. The holder keeps one picker and
// calls ShowDialog for each choice; every showing starts with an empty search box and the full
// list. OK without a selected row does nothing; Cancel, Esc and the close box raise no event.
class FrmSelectEmp : public QDialog {
    Q_OBJECT
public:
    explicit FrmSelectEmp(QWidget *parent = nullptr);

    // Empties the search box, lists every employee and shows the window modally; returns when it
    // has closed (after the holder's SelectComplete handler, when a row was chosen).
    void ShowDialog();

    // Reloads the list for the text in the search box.
    void LoadList();

    QLineEdit *TXT = nullptr;
    QTreeWidget *LV = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCamcel = nullptr;

signals:
    void SelectComplete(int EmpID, const QString &EmpName);

public slots:
    void CmdOK_Click();
    void CmdCamcel_Click();
    void LV_ColumnClick(int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void choose(QTreeWidgetItem *item);

    bool m_descending = false; // the list's one sort order, flipped by every header click
    bool m_chosen = false;     // SelectComplete was raised in this showing
};
