#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <QTime>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

// "Manual sign": adds one attendance record for an employee, or changes the date and time of a
// record. The opener sets IsNew, then EmployeeID and EmployeeName (new) or TouchID and
// EmployeeName (edit), and calls ShowDialog; a save raises SaveComplete before the window closes.
class FrmAttendanceEditor : public QDialog {
    Q_OBJECT
public:
    explicit FrmAttendanceEditor(QWidget *parent = nullptr);

    // The employee number as text; a text that is not a number gives 0.
    QString EmployeeID() const { return QString::number(m_employeeId); }
    void setEmployeeID(const QString &id);
    QString EmployeeName() const { return m_employeeName; }
    void setEmployeeName(const QString &name) { m_employeeName = name; }
    int TouchID() const { return m_touchId; }
    void setTouchID(int id) { m_touchId = id; }
    bool IsNew() const { return m_isNew; }
    void setIsNew(bool isNew) { m_isNew = isNew; }

    // Fills the window for the properties; false (after "Nao a dados.") when the record to edit
    // is gone or cannot be read. Then shows it modally. Returns whether a save took place.
    bool Load();
    bool ShowDialog();

    QLineEdit *TxtName = nullptr;
    QDateEdit *DtDate = nullptr;
    QTimeEdit *DtTime = nullptr;
    QPushButton *CmdSave = nullptr;
    QPushButton *CmdCancel = nullptr;

signals:
    void SaveComplete(int TouchID, const QString &EmpName, const QDate &DtDate, const QTime &DtTime, bool IsNewRecord);

public slots:
    void CmdSave_Click();
    void CmdCancel_Click();

private:
    int m_employeeId = 0;
    QString m_employeeName;
    int m_touchId = 0;
    bool m_isNew = true;
    bool m_saved = false;
};
