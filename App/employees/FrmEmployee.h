#pragma once

#include "ListWindow.h"
#include "SqlText.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class EmployeeActions;
class EmployeeListModel;
class FrmEmpEdit;
class QTableView;

// The employee list, "Employees manager": one row per employee of the clause (the operator's
// branches unless the frame says otherwise), read from VwEmp. The frame's toolbar, branch
// button, search box and menus drive it; its right-click offers the frame's employee menu.
class FrmEmployee : public QWidget, public ListWindow {
    Q_OBJECT
public:
    explicit FrmEmployee(QWidget *parent = nullptr);
    ~FrmEmployee() override;

    // ListWindow
    QString windowName() const override;
    QWidget *widget() override { return this; }
    void ShowDialog() override;
    bool hasFilter() const override { return true; }
    Db::SqlText Filter() const override { return m_filter; }
    // Stores the clause (an empty one becomes the operator's branches) and reloads by ID.
    void setFilter(const Db::SqlText &clause) override;
    bool hasPrintData() const override { return true; }
    void PrintData() override;
    // While active NEW follows right 1; afterwards it is disabled.
    FrameNeeds frameNeeds() const override;

    void SelectAll();
    // Asks for a colour; the chosen one becomes the list's background, a cancel changes nothing.
    void BackGround();
    void SetFontSize(int NewSize, bool FondBold);
    int SelCount() const;
    // The employee numbers of the selected rows in list order, and as "12,15,40".
    QList<int> SelectedEmp() const;
    QString SelectedEmpText() const;
    void PrintPass();

    // The employee editor, opened through its registered command (Cmd::EmpEditShowDialog): a new
    // employee (the toolbar's NEW), or the current row (right 2; a dismissed employee also needs
    // right 36). ObjEdit holds the editor and receives its saves.
    void AddNew();
    void EditEmp();
    QPointer<FrmEmpEdit> ObjEdit;
    // A save of the editor: the employee's row is read again and put in place, or added at the
    // end when new, and selected; only while the list is the active view.
    void ObjEdit_SaveComplete(int ID, bool IsNew);
    // The editor closed: the frame applies the list's needs again.
    void ObjEdit_Closed();

    // A click on a column header: the server sorts a tagged column, the list sorts any other.
    void LV_ColumnClick(int column);
    // The right-click: sets the frame's employee menu for the selection and pops it up at pos
    // (global); nothing on an empty list.
    void LV_MouseUp(const QPoint &globalPos);

    // The list and its rows (for the frame, the editor and tests).
    QTableView *LV = nullptr;
    EmployeeListModel *model() const { return m_model; }
    // The employee number of the current row, and moving the current row to an employee.
    int currentEmployee() const;
    bool selectEmployee(int employeeId);

    // The actions on employees and their dialogs (EmployeeActions.h).
    EmployeeActions *actions() const { return m_actions; }

    // What Esc does (ends the program at once); tests replace it.
    static void setProgramEnd(std::function<void()> end);

protected:
    void onActivated() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LoadList(const QString &order);
    bool AnySelectedDismissed() const;
    void editCurrent();
    void openEditor(bool isNew, int employeeId);
    void applyFont();

    EmployeeListModel *m_model = nullptr;
    EmployeeActions *m_actions = nullptr;
    Db::SqlText m_filter;
    bool m_descending = false;      // the header-click flag, kept for the window's life
    bool m_localDescending = false; // the list's own sort direction, reset by every load
    int m_fontPoints = 0;
    bool m_fontBold = false;
};
