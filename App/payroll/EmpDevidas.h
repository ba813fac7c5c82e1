#pragma once

#include "EmployeeDialogs.h"

#include <QDate>
#include <QDialog>
#include <QPointer>

class FrmDevidaEditor;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The debts window of one employee: the list "Discount manager" with its debts, what has been
// paid and what remains; "Inserir" and a double-click open the loan editor, whose every save
// updates the list and prints the debit note; the Delete key deletes a debt (right 37).
class EmpDevidasWindow : public QDialog {
    Q_OBJECT
public:
    explicit EmpDevidasWindow(QWidget *parent = nullptr);

    int EmployeeID = 0;

    // Reloads the list from the database (needs right 17); false when the window may not open.
    bool Prepare();
    // The sum of the "Resto" column.
    Money RestTotal() const;

    QTreeWidget *LV = nullptr;
    QPushButton *CmdInsert = nullptr;
    QPointer<FrmDevidaEditor> ObjEditor; // made on the first add or open, then reused

public slots:
    void CmdInsert_Click();
    void LV_DblClick();
    // The Delete key's flow over the selected row.
    void DeleteSelected();
    void ObjEditor_SaveComplete(int MyID, QDate fDate, Money Valor, const QString &Tipo, int Periodo, bool IsNewRecord);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FrmDevidaEditor *editor();
    void PrintDebitNote(int faltaId);
};

// The employee list's debts dialog (EmployeeDialogs' FrmEmpDevidas) over that window.
class EmpDevidasDialog : public FrmEmpDevidas {
    Q_OBJECT
public:
    explicit EmpDevidasDialog(QWidget *owner);
    void setEmployeeID(int EmployeeID) override;
    void ShowDialog(const QString &EmpName) override;
    EmpDevidasWindow *window() const { return m_window; }

private:
    QPointer<EmpDevidasWindow> m_window;
};
