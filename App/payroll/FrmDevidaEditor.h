#pragma once

#include "LoanPlan.h"
#include "Money.h"

#include <QDate>
#include <QDialog>
#include <QPointer>

class FrmSelectEmp;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Loan - Discount manager": creates or edits one debt of an employee (type, date, amount,
// periods, start month, who authorised it, a note) with its instalment plan. Save validates,
// writes the header, replaces the unpaid instalments and writes the history entry in one
// transaction, raises SaveComplete and closes; Cancel and Esc close without saving. Paid
// instalments are shown red and bold and never changed here.
class FrmDevidaEditor : public QDialog {
    Q_OBJECT
public:
    explicit FrmDevidaEditor(QWidget *parent = nullptr);

    // Set by the opener before each ShowDialog.
    int FaltaID = 0; // the debt to edit; after saving a new debt, its new number
    int EmployeeID = 0;
    bool IsNew = true;

    // Fills the window afresh and shows it modally; needs right 17.
    void ShowDialog();
    // The filling of ShowDialog without showing the window (tests); false when it may not open.
    bool Prepare();

    // The plan as the list holds it, first row to last.
    QList<LoanPlan::PlanRow> planRows() const;
    // The authoriser's employee number as stored with the "Done by" field.
    QString noterID() const { return m_noterID; }

    QTabWidget *SSTab = nullptr;
    QComboBox *CboFaltaType = nullptr;
    QDateEdit *TxtDate = nullptr;
    QLineEdit *TxtNoter = nullptr;
    QPushButton *CmdNoter = nullptr;
    QLineEdit *TxtValor = nullptr;
    QLineEdit *TxtPeriode = nullptr;
    QComboBox *CboMonth = nullptr;
    QPlainTextEdit *TxtNote = nullptr;
    QTreeWidget *LV = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdCancel = nullptr;
    QPointer<FrmSelectEmp> OBjEmp; // the picker of the last "#" click

signals:
    void SaveComplete(int MyID, QDate fDate, Money Valor, const QString &Tipo, int Periodo, bool IsNewRecord);

public slots:
    void CmdSave_Click();
    void CmdNoter_Click();
    void OBjEmp_SelectComplete(int EmpID, const QString &EmpName);
    // Rebuilds the unpaid rows from the amount, periods, start month and date (the operator's edits).
    void BuildInstalmentPlan();
    // Changes the amount of the selected unpaid row through an input box.
    void LV_DblClick();

private:
    bool LoadDebt();
    void setPlan(const QList<LoanPlan::PlanRow> &rows);
    void addPlanRow(const LoanPlan::PlanRow &row);
    QString m_noterID; // the authoriser's employee number, as text
};
