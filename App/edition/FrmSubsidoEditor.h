#pragma once

#include "SubsidoLogic.h"

#include <QDialog>
#include <QPointer>

class FrmSelectEmp;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Subsido Editor": one holiday ("FERIA") or Christmas ("NATAL") subsidy of an employee for a
// month and year. The operator does not type the amount: the editor proposes it from the
// employee's base salary and start date whenever the month, the year or the employee changes,
// and saves the proposal. Made anew by the subsidy list for each use; a save raises SaveComplete
// and closes, Cancel, Esc and the close box close without an event.
class FrmSubsidoEditor : public QDialog {
    Q_OBJECT
public:
    explicit FrmSubsidoEditor(QWidget *parent = nullptr);

    int RecordID() const { return m_recordId; }
    void setRecordID(int id) { m_recordId = id; }

    // Fills the lists, loads the row when RecordID > 0 and shows the window modally.
    void Run();
    // Run's loading without showing (tests); false when the row to edit cannot be read (shown).
    bool Prepare();

    // The employee number as text ("" until one is chosen), kept as TxtEmp's tag.
    QString EmployeeTag() const { return m_employeeTag; }

    QLineEdit *TxtEmp;
    QPushButton *CmdEmp;
    QComboBox *CboMonth;
    QLineEdit *TxtYear;
    QLineEdit *TxtAmount;
    QComboBox *CboType;
    QPushButton *CmdCancel;
    QPushButton *CmdSave;

    // The employee picker while it is open (a new one for each "...").
    QPointer<FrmSelectEmp> ObjFrmEmp;

signals:
    void SaveComplete();

public slots:
    void CmdEmp_Click();
    void ObjFrmEmp_SelectComplete(int EmpID, const QString &EmpName);
    void CmdSave_Click();
    void CmdCancel_Click();

private:
    // The proposal for the current month, year and employee (see SubsidoLogic::ProposeAmount).
    // A failed read empties the amount; after an employee pick it also shows the reason.
    void ProposeAmount(bool employeePicked = false);
    SubsidoLogic::Form form() const;
    bool LoadRecord();

    int m_recordId = 0;
    QString m_employeeTag;
    bool m_loadingLists = false;
};
