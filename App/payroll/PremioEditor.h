#pragma once

#include "EditorForm.h"
#include "EmployeeDialogs.h"
#include "Money.h"

#include <memory>

class QCheckBox;
class QDateEdit;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Promotion editor": an employee's one premium row (amount, date, active flag, who ordered it,
// note). A save asks first, checks the owner, writes the row and its history entries (a changed
// amount, a changed flag) in one transaction, emits SaveComplete with the amount and the flag and
// closes; Cancel and Esc close without an event. The amount is the number its text begins with.
// Needs right 11.
class PremioEditor : public FrmPremio {
    Q_OBJECT
public:
    explicit PremioEditor(QWidget *owner = nullptr);

    void setEmployeeID(int EmployeeID) override { m_employeeId = EmployeeID; }
    int EmployeeID() const { return m_employeeId; }
    void ShowDialog(const QString &EmpName) override;
    // The loading of ShowDialog without showing (tests); false when the dialog may not open.
    bool Prepare(const QString &EmpName);

    bool IsFirstEntry() const { return m_isFirstEntry; }
    Money OpeningValue() const { return m_openingValue; }
    bool OpeningActive() const { return m_openingActive; }
    int OwnerTag() const { return m_owner->id(); }

    QDialog *Form;
    QTabWidget *SSTab;
    QLineEdit *TxtEmp;
    QLineEdit *TxtValue;
    QDateEdit *DtPremioDate;
    QCheckBox *ChkPremio;
    QLineEdit *TxtOwner;
    QPushButton *CmdOwner;
    QPlainTextEdit *TxtNote;
    QPushButton *CmdSave;
    QPushButton *CmdCancel;

public slots:
    void CmdSave_Click();
    void CmdOwner_Click();
    void OBjOwner_SelectComplete(int EmpID, const QString &EmpName);

private:
    EditorForm::Frame m_frame;                        // Form, deleted with the editor unless its owner has deleted it
    std::unique_ptr<EditorForm::OwnerPicker> m_owner; // made among the controls, in their order
    int m_employeeId = 0;
    bool m_isFirstEntry = true;
    Money m_openingValue;
    bool m_openingActive = false;
};
