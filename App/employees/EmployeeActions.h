#pragma once

#include "EmployeeDialogs.h"

#include <QObject>
#include <QPointer>
#include <QString>

class FrmEmployee;

// The employee list's actions on employees (its menu's per-employee dialogs and the bulk changes
// of the selected rows) with the handlers of the dialogs' events. The list owns one for its life;
// the dialog holders live as long. Each member checks its right itself, as its menu item does.
// A dialog's event acts on the row of the employee the dialog was opened for.
class EmployeeActions : public QObject {
    Q_OBJECT
public:
    explicit EmployeeActions(FrmEmployee &list);

    void MoveToCategory();
    void EditPremio();
    void EditBonus();
    void ManageFinance();
    void ShowFerias();
    void ShowHistory();
    void Despedir();
    void UpdatePolitine();
    void MoveToGroup(int GroupID, const QString &GroupName);
    // Pelmora: from the branch button (AllSitesTag for all branches) to the chosen branch.
    void MoveToPonto(int FromPontoID, const QString &FromPontoName, int ToPontoID, const QString &ToPontoName);
    // Corlanth: one employee to the chosen branch.
    void MoveToPonto(int ToPontoID, const QString &ToPontoName);
    void Do_Dismiss_Samulation();

    // The holders (made on first use).
    QPointer<FrmChangeCategory> ObjCategory;
    QPointer<FrmPremio> ObjPremio;
    QPointer<FrmBonus> ObjBonus;
    QPointer<FrmEmpDevidas> ObjDevidas;
    QPointer<FrmDespedir> ObjDespedir;

public slots:
    void ObjCategory_SaveComplete(int NewID, bool IsNewRecord);
    void ObjPremio_SaveComplete(Money Value, bool Active);
    void ObjBonus_SaveComplete(Money Value, bool Active);
    void ObjDevidas_CloseComplete(Money NewValue);
    void ObjDespedir_SaveComplete();

private:
    // The current row's employee and name; false without a current row.
    bool current(int &id, QString &name) const;
    int rowOf(int employeeId) const;
    void setColumn(int employeeId, int column, const QVariant &value);
    void removeEmployees(const QList<int> &ids);
    void transfer(const QList<int> &ids, int toPontoId, const QString &toPontoName);

    FrmEmployee &m_list;
    // The employee each dialog was last opened for.
    int m_categoryEmployee = 0;
    int m_premioEmployee = 0;
    int m_bonusEmployee = 0;
    int m_devidasEmployee = 0;
    int m_despedirEmployee = 0;
};

// Registers the actions' commands (Cmd::EmployeeMoveToCategory ...) on the list's shared instance.
void registerEmployeeActions();
