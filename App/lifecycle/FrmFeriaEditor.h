#pragma once

#include <QDialog>
#include <QPointer>

class FrmSelectEmp;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

// "Ferias editor": creates or edits one leave (the employee, its type, from and to with their
// times, the days, a note, whether it is justified). "Guardar" writes the leave and its history in
// one transaction, raises SaveComplete and closes; "Cancelar" closes writing nothing.
class FrmFeriaEditor : public QDialog {
    Q_OBJECT
public:
    explicit FrmFeriaEditor(QWidget *parent = nullptr);

    void setEmployeeID(int id) { m_employeeId = id; }
    int EmployeeID() const { return m_employeeId; }
    void setIsNew(bool isNew) { m_isNew = isNew; }
    bool IsNew() const { return m_isNew; }
    void setFeriaID(int id) { m_feriaId = id; }
    int FeriaID() const { return m_feriaId; }

    // Fills the dialog and shows it modally.
    void ShowDialog(const QString &EmpName);
    // Fills the dialog without showing it.
    void load(const QString &EmpName);

    void CmdName_Click();
    void OBjEmp_SelectComplete(int EmpID, const QString &EmpName);
    void CmdOK_Click();

    // The employee the name field holds (its tag).
    int chosenEmployee() const;

    QLineEdit *TxtName = nullptr;
    QPushButton *CmdName = nullptr;
    QComboBox *CboType = nullptr;
    QLineEdit *TxtDays = nullptr;
    QDateEdit *DtFromDate = nullptr;
    QTimeEdit *DtFromTime = nullptr;
    QDateEdit *DtToDate = nullptr;
    QTimeEdit *DtToTime = nullptr;
    QPlainTextEdit *TxtNote = nullptr;
    QCheckBox *ChkJustificada = nullptr;
    QPushButton *CmdCancel = nullptr;
    QPushButton *CmdOK = nullptr;

signals:
    void SaveComplete(int FeriaID, int EmpID, const QString &EmpName, const QString &FromDate, const QString &ToDate,
                      const QString &FeriaType, bool Done, int TypeID, bool IsNew);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void followFrom();
    void fill(const QString &EmpName);

    QPointer<FrmSelectEmp> OBjEmp;
    int m_employeeId = 0;
    bool m_isNew = true;
    int m_feriaId = 0;
    bool m_filling = false;
};
