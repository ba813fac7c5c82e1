#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The salary printing options: the operator ticks branches, then employees of those branches,
// chooses the month and year, and starts the salary run for the ticked employees (Generate), or
// prints the month's salaries of the ticked branches (Preview: the salary map, then the payslips
// when "Monstrar recibo" is ticked; Contas Bancarias: the employees paid through a bank). The
// printouts ignore the employee ticks. Corlanth also exports the month's salaries of the ticked
// branches, as an XML rowset (CmdExport_To_XML) or an Excel workbook (CmdToExcel).
class FrmRptSalary : public QDialog {
    Q_OBJECT
public:
    explicit FrmRptSalary(QWidget *parent = nullptr);

    // Refills the branch, month and year lists, selects the work date's month and year and shows
    // the window modally with no employee listed. Needs right 38; a list that cannot be read is
    // reported and the window does not open.
    void ShowDialog();
    // The refill of ShowDialog without showing the window (tests open it themselves); false when
    // the window may not open.
    bool Prepare();

    // The salary run's call: employee numbers in list order, month, year. Tests replace it to see
    // what a run would be given; an empty function restores the run of the data layer.
    using Runner = std::function<bool(const QList<int> &employees, int month, int year, QString *error)>;
    static void setRunner(Runner runner);

    // The tag numbers of a list's ticked rows, first to last.
    static QList<int> TickedIDs(const QTreeWidget *list);
    // The ticked branches as "(3,5)", or the empty text when none is ticked.
    QString SelectedBranches() const;

    QTabWidget *SSTab;
    QGroupBox *FraPonto;
    QTreeWidget *LvPonto;
    QCheckBox *ChkPonto;
    QGroupBox *FraEmp;
    QTreeWidget *LvEmp;
    QGroupBox *FraMonth;
    QComboBox *CboMonth;
    QComboBox *CboYear;
    QGroupBox *FraView;
    QRadioButton *OptAll;
    QRadioButton *OptCash;
    QRadioButton *OptBanco;
    QCheckBox *ChkRecive;
    QPushButton *CmdPreview;
    QPushButton *CmdBankAccNum;
    QPushButton *CmdGenerate;
    QGroupBox *FraExport; // Corlanth only
    QPushButton *CmdExport_To_XML;
    QPushButton *CmdToExcel;

public slots:
    void LvPonto_ItemCheck(QTreeWidgetItem *Item);
    void ChkPonto_Click();
    void CmdGenerate_Click();
    void CmdPreview_Click();
    void CmdBankAccNum_Click();
    void CmdExport_To_XML_Click();
    void CmdToExcel_Click();

private:
    void LoadEmployees();
    void GenerateSalaryFor(const QList<int> &employees);
    void updateGenerate();
    // The printouts' first steps: a branch ticked, a month and a year chosen, salaries in them.
    bool printableMonth(QList<int> *branches, int *month, int *year);
    // The exports' first steps: the right, a branch ticked (else noBranch), a month and a year
    // chosen, then the file asked; false (a cancel says nothing) when the export goes no further.
    bool exportChoice(const char *noBranch, QList<int> *branches, int *month, int *year, QString *file);
    bool m_filling = false;
};
