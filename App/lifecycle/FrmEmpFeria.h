#pragma once

#include <QPointer>
#include <QWidget>

class FrmFeriaEditor;
class QMenu;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

// "Ferias": one employee's leave, modeless, owned by the main window. "Inserir" and "Editar"
// (double click, or the popup) go through the kept leave editor; after its save the row is
// appended or updated, selected and its document printed. "Imprimir o guia" prints the
// selected leave's document.
class FrmEmpFeria : public QWidget {
    Q_OBJECT
public:
    explicit FrmEmpFeria(QWidget *owner = nullptr);

    void setEmployeeID(int id) { m_employeeId = id; }
    int EmployeeID() const { return m_employeeId; }
    // Lists the employee's leave and shows the window (returns at once).
    void ShowDialog(const QString &EmpName);
    void load(const QString &EmpName);

    void CmdInsert_Click();
    void MnuEdit_Click();
    void PrintLeaveDocument();
    void ObjEditor_SaveComplete(int FeriaID, int EmpID, const QString &EmpName, const QString &FromDate, const QString &ToDate,
                                const QString &FeriaType, bool Done, int TypeID, bool IsNew);

    // The leave editor (made on first use and kept).
    FrmFeriaEditor *editor();

    QTabBar *TBS = nullptr;
    QPushButton *CmdInsert = nullptr;
    QTreeWidget *LV = nullptr;
    QMenu *MnuOption = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidgetItem *selectedItem() const;

    QPointer<FrmFeriaEditor> ObjEditor;
    int m_employeeId = 0;
};

// Registers the leave list's command (employee, name): one shared window owned by the main window.
void registerLeaveWindows();
