#pragma once

#include "EditorForm.h"
#include "EmployeeDialogs.h"
#include "LifecycleLogic.h"

#include <memory>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The dismissal dialog, "Despedimento editor": the date, the law, a note and who ordered it. A
// save stores the dismissal, marks the employee dismissed and inactive and writes his history in
// one transaction, then raises SaveComplete and prints the dismissal note. It also edits an
// existing dismissal (IsNew false, RecordID its row).
class DespedirDialog : public FrmDespedir {
    Q_OBJECT
public:
    explicit DespedirDialog(QWidget *owner);

    void setIsNew(bool IsNew) override { m_isNew = IsNew; }
    bool IsNew() const { return m_isNew; }
    void setRecordID(int RecordID) { m_recordId = RecordID; }
    int RecordID() const { return m_recordId; }

    // Fills the dialog and shows it modally.
    void ShowDialog(int EmployeeID, const QString &EmpName) override;
    // Fills the dialog without showing it; false (after "Operation failed.") when the dismissal
    // to edit cannot be read.
    bool load(int EmployeeID, const QString &EmpName);

    void CmdResposable_Click();
    // The picker's choice of who ordered the dismissal.
    void ObjResponsable_SelectComplete(int EmpID, const QString &EmpName);
    void CmdSave_Click();
    void CmdCancel_Click();

    QDialog *window() const { return m_frame.window(); }
    QLineEdit *TxtName = nullptr;
    QDateEdit *DtDate = nullptr;
    QLineEdit *TxtResposable = nullptr;
    QPushButton *CmdResposable = nullptr;
    QLineEdit *TxtLaw = nullptr;
    QPlainTextEdit *TxtNote = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdCancel = nullptr;

private:
    void build();

    EditorForm::Frame m_frame;                              // deleted with the dialog unless its owner has deleted it
    std::unique_ptr<EditorForm::OwnerPicker> m_responsible; // who ordered it; ID 0 for nobody
    bool m_isNew = true;
    int m_recordId = 0;
    int m_employeeId = 0;
};
