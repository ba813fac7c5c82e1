#pragma once

#include "AttendanceViewerLogic.h"
#include "ListWindow.h"

#include <QList>
#include <QWidget>
#include <optional>

class AttendanceRecordModel;
class FrmAttendanceEditor;
class FrmNormalize;
class FrmRptAttendance;
class FrmReader;
class QComboBox;
class QDateEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

// "Attendance of the employees": the attendance list window of both programs. The operator picks
// an interval and employees (by branch, department and category), shows their records, adds and
// corrects records through the manual record editor, deletes records, and starts the attendance
// operations of the frame's Data and Options menus on the interval and the selected employees.
// One shared instance (WindowRegistry, Cmd::FrmAttendanceViewer).
class FrmAttendanceViewer : public QWidget, public ListWindow {
    Q_OBJECT
public:
    using SelectedEmployee = AttendanceViewerLogic::SelectedEmployee;

    explicit FrmAttendanceViewer(QWidget *parent = nullptr);
    ~FrmAttendanceViewer() override;

    // ListWindow
    QString windowName() const override;
    QWidget *widget() override { return this; }
    // Interval: the work date less 5 days to the work date; the lists loaded anew (no branch
    // ticked, both "all" entries chosen, no employee); then shown in the frame.
    void ShowDialog() override;
    bool hasFindData() const override { return true; }
    // Selects the records whose employee number (numeric text) or name matches.
    void FindData(const QString &StrData) override;
    // While active: the branch key hidden, the Data menu (right 23) and the Options menu with its
    // operations by right; afterwards the key shows and both menus hide.
    FrameNeeds frameNeeds() const override;

    // Replaces the interval's records of the selected employees by their schedules (right 20).
    void Reset();
    // Opens the terminal reading dialog (right 23), made on first use and kept with its read-all
    // flag. The record list is not refreshed after a reading.
    void ReadDevice();
    // "From a data file" (right 23): the operator picks a record file, which is imported into
    // Attendance (RecordImport).
    void ReadFromFile();

    // The analysis of the interval for the selected employees into this connection's TmpRecord
    // (VwTmp), in one transaction. ok is false when nobody is selected (the edition's message)
    // or the analysis failed (its messages shown).
    void GenerateRecords(bool &ok);
    // The month's absence discounts of the selected employees from the analysis of the interval
    // (right 22): the analysis, the sums and the replacement of Absence in one transaction.
    void GenerateDiscount();
    // The analysis, then the attendance report dialog; "Con not proceed with your request." when
    // the analysis did not run.
    bool hasPrintData() const override { return true; }
    void PrintData() override;
    // The normalisation window for the interval while the record list has rows (right 21); the
    // record list is shown anew when it closes.
    void NormalizeRecord();
    // The dialogs, made on first use and kept (one shared instance each).
    FrmRptAttendance *reportDialog();
    FrmNormalize *normalizer();

    // For the attendance operations: the interval, the chosen employees and the record list.
    // The selected rows of LV in list order; with showMessage, none selected shows "You have to
    // select one employee at least." (each edition's text).
    QList<SelectedEmployee> selectedEmployees(bool showMessage = false) const;
    QDate firstDay() const;
    QDate lastDay() const;
    // Refills the record list for the interval and the selected employees.
    void ShowRecords();
    AttendanceRecordModel *recordModel() const { return m_records; }

    void LoadLists();
    void LoadEmployees();
    // Reads of the employee list since the window was made (tests).
    int employeeReads() const { return m_employeeReads; }

    // The controls, under their names.
    QTabWidget *S1 = nullptr;
    QDateEdit *Dt1 = nullptr;
    QDateEdit *Dt2 = nullptr;
    QListWidget *LstPonto = nullptr;
    QPushButton *CmdCheckPonto = nullptr;
    QPushButton *CmdUnchekPonto = nullptr;
    QComboBox *CboDepartment = nullptr;
    QComboBox *CboCategory = nullptr;
    QTreeWidget *LV = nullptr;
    QWidget *Pic1 = nullptr;
    QPushButton *CmdShowData = nullptr;
    QList<QPushButton *> CmdCheck; // index 0 "Uncheck", 1 "Check"
    QTabWidget *S3 = nullptr;
    QTableView *LvRecord = nullptr;
    QProgressBar *PB = nullptr;
    // The manual record editor, made on first use and kept.
    FrmAttendanceEditor *ObjSigna = nullptr;
    // The terminal reading dialog, made on first use and kept.
    FrmReader *ObjReader = nullptr;

public slots:
    void CmdShowData_Click();
    void CmdCheckPonto_Click();
    void CmdUnchekPonto_Click();
    void CmdCheck_Click(int index);
    // A double-click on LV adds a record for its current employee (right 24).
    void LV_DblClick();
    // A double-click on LvRecord corrects its current record (right 25).
    void LvRecord_DblClick();
    // The Delete key on LvRecord: deletes the selected records after the question (right 26).
    void DeleteRecords();
    void ObjSigna_SaveComplete(int TouchID, const QString &EmpName, const QDate &DtDate, const QTime &DtTime, bool IsNewRecord);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Imports one record file, with the progress bar PB following the write.
    void ImportRecordFile(const QString &path);
    void buildControls();
    void closeWindow();
    FrmAttendanceEditor *editor();
    QTreeWidgetItem *currentEmployee() const;
    void fillCombo(QComboBox *combo, AttendanceViewerLogic::Lookup table, const QString &allText);
    std::optional<int> comboChoice(const QComboBox *combo) const;
    void setPressedColour(QPushButton *button, bool pressed);

    AttendanceRecordModel *m_records = nullptr;
    FrmRptAttendance *m_reportDialog = nullptr;
    FrmNormalize *m_normalizer = nullptr;
    bool m_sortAscending = false;
    bool m_programTicks = false; // ticks set by the program reload nothing
    int m_employeeReads = 0;
};
