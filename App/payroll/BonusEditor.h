#pragma once

#include "EditorForm.h"
#include "EmployeeDialogs.h"
#include "Money.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Bonus editor": an employee's one bonus row (amount, date, period of months, who ordered it,
// note). A save asks first, checks the owner, the amount and the period, writes the row and its
// history entry in one transaction, emits SaveComplete with the amount and whether the period
// covers the work month, and closes; Cancel and Esc close without an event. Needs right 12.
class BonusEditor : public FrmBonus {
    Q_OBJECT
public:
    explicit BonusEditor(QWidget *owner = nullptr);

    void setEmployeeID(int EmployeeID) override { m_employeeId = EmployeeID; }
    int EmployeeID() const { return m_employeeId; }
    void ShowDialog(const QString &EmpName) override;
    // The loading of ShowDialog without showing (tests); false when the dialog may not open.
    bool Prepare(const QString &EmpName);

    bool IsFirstEntry() const { return m_isFirstEntry; }
    Money OpeningValue() const { return m_openingValue; }
    int OwnerTag() const { return m_owner->id(); }

    QDialog *Form;
    QTabWidget *SSTab;
    QLineEdit *TxtEmp;
    QLineEdit *TxtBonusValue;
    QDateEdit *DtBonusDate;
    QComboBox *CboBonusFromMonth, *CboBonusFromYear, *CboBonusToMonth, *CboBonusToYear;
    QLineEdit *TxtOwner;
    QPushButton *CmdOwner;
    QPlainTextEdit *TxtBonusNote;
    QPushButton *CmdSave;
    QPushButton *CmdCancel;

public slots:
    void CmdSave_Click();
    void CmdOwner_Click();
    void OBjOwner_SelectComplete(int EmpID, const QString &EmpName);

private:
    void edited();

    EditorForm::Frame m_frame;                        // Form, deleted with the editor unless its owner has deleted it
    std::unique_ptr<EditorForm::OwnerPicker> m_owner; // made among the controls, in their order
    int m_employeeId = 0;
    bool m_isFirstEntry = true;
    Money m_openingValue;
};
