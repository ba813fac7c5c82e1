#pragma once

#include "EditorForm.h"
#include "EmployeeDialogs.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The category change, "Pelmora - Modar categoria": moves one employee to another category and
// records who ordered it, in one transaction with the history entry; then SaveComplete with the
// new ModarCategoria row.
class ChangeCategoryDialog : public FrmChangeCategory {
    Q_OBJECT
public:
    explicit ChangeCategoryDialog(QWidget *owner);

    void setIsNew(bool IsNew) override { m_isNew = IsNew; }
    bool IsNew() const { return m_isNew; }

    // Fills the dialog and shows it modally.
    void ShowDialog(int EmployeeID) override;
    // Fills the dialog without showing it; false (after "Please try again.") when there is no
    // such employee.
    bool load(int EmployeeID);

    void CmdResposable_Click();
    void OBjOwner_SelectComplete(int EmpID, const QString &EmpName);
    void CmdOK_Click();
    void CmdCancel_Click();

    QDialog *window() const { return m_frame.window(); }
    QLineEdit *TxtPass = nullptr;
    QLineEdit *TxtName = nullptr;
    QDateEdit *DtDate = nullptr;
    QLineEdit *TxtResposable = nullptr;
    QPushButton *CmdResposable = nullptr;
    QLineEdit *TxtCategory = nullptr;
    QComboBox *CboCategory = nullptr;
    QPlainTextEdit *TxtNote = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdCancel = nullptr;

private:
    void build();

    EditorForm::Frame m_frame;                        // deleted with the dialog unless its owner has deleted it
    std::unique_ptr<EditorForm::OwnerPicker> m_owner; // who ordered it
    bool m_isNew = true;
    int m_employeeId = 0;
};
