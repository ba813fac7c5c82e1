/*
 * Carries out the employee list's actions: per-employee dialogs opened on the current row, and
 * bulk changes to the selected rows. After a save, it changes the list's model in place instead of
 * loading it again. Each dialog comes from EmployeeDialogs::obtain, with its completion signal
 * wired to a handler here. The action records the employee ID before showing the dialog. The
 * handler then finds that employee's row by ID, so a re-sorted list still gets the right row; an
 * employee no longer listed gives -1, which the model's setters ignore. Database work runs under a
 * wait cursor, and any failure is reported in one message box.
 */
#include "EmployeeActions.h"
#include "BasData.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "Clock.h"
#include "Db.h"
#include "Edition.h"
#include "EmployeeActionsLogic.h"
#include "EmployeeListLogic.h"
#include "EmployeeListModel.h"
#include "FrmEmployee.h"
#include "ListFilters.h"
#include "Prompter.h"
#include "TextChoice.h"
#include "WaitCursor.h"

#include <QItemSelectionModel>
#include <QTableView>

using namespace EmployeeList;

namespace {

// Display column numbers that the save handlers write to; setValue maps them through the model's
// field index.
constexpr int PremioColumn = 9;
constexpr int BonusColumn = 10;
constexpr int DevidasColumn = 12;
constexpr int GroupColumn = 13;

bool has(Right r)
{
    return BasSecurity::HasRight(r);
}

} // namespace

// The object is a child of the list, so Qt deletes it together with the list, and m_list stays
// valid for its whole life.
EmployeeActions::EmployeeActions(FrmEmployee &list) : QObject(&list), m_list(list) {}

// Uses the view's current index, not the selection: the ID comes from the row's tag and the name
// from NameColumn's text.
bool EmployeeActions::current(int &id, QString &name) const
{
    const QModelIndex i = m_list.LV->currentIndex();
    if (!i.isValid())
        return false;
    id = m_list.model()->employeeId(i.row());
    name = m_list.model()->text(i.row(), NameColumn);
    return true;
}

int EmployeeActions::rowOf(int employeeId) const
{
    return m_list.model()->rowOf(employeeId);
}

void EmployeeActions::setColumn(int employeeId, int column, const QVariant &value)
{
    m_list.model()->setValue(rowOf(employeeId), column, value);
}

void EmployeeActions::removeEmployees(const QList<int> &ids)
{
    for (int id : ids)
        m_list.model()->removeEmployeeRow(rowOf(id));
}

// ---- The per-employee dialogs ----

void EmployeeActions::MoveToCategory()
{
    int id = 0;
    QString name;
    if (!has(Right::ChangeCategory) || !current(id, name))
        return;
    // obtain gives the held dialog and is given the lambda that wires its SaveComplete to the
    // handler; a null result means there is no dialog to show.
    FrmChangeCategory *d = EmployeeDialogs::obtain<FrmChangeCategory>(ObjCategory, &m_list, [this](FrmChangeCategory *o) {
        connect(o, &FrmChangeCategory::SaveComplete, this, &EmployeeActions::ObjCategory_SaveComplete);
    });
    if (!d)
        return;
    // Recorded before ShowDialog because the handler reads it when SaveComplete comes; opening the
    // dialog again for another employee overwrites it.
    m_categoryEmployee = id;
    d->setIsNew(true);
    d->ShowDialog(id);
}

void EmployeeActions::EditPremio()
{
    int id = 0;
    QString name;
    if (!has(Right::Premium) || !current(id, name))
        return;
    FrmPremio *d = EmployeeDialogs::obtain<FrmPremio>(ObjPremio, &m_list, [this](FrmPremio *o) {
        connect(o, &FrmPremio::SaveComplete, this, &EmployeeActions::ObjPremio_SaveComplete);
    });
    if (!d)
        return;
    m_premioEmployee = id;
    d->setEmployeeID(id);
    d->ShowDialog(name);
}

void EmployeeActions::EditBonus()
{
    int id = 0;
    QString name;
    if (!has(Right::Bonus) || !current(id, name))
        return;
    FrmBonus *d = EmployeeDialogs::obtain<FrmBonus>(ObjBonus, &m_list, [this](FrmBonus *o) {
        connect(o, &FrmBonus::SaveComplete, this, &EmployeeActions::ObjBonus_SaveComplete);
    });
    if (!d)
        return;
    m_bonusEmployee = id;
    d->setEmployeeID(id);
    d->ShowDialog(name);
}

void EmployeeActions::ManageFinance()
{
    int id = 0;
    QString name;
    if (!has(Right::DebtsAndSalaryEffect) || !current(id, name))
        return;
    FrmEmpDevidas *d = EmployeeDialogs::obtain<FrmEmpDevidas>(ObjDevidas, &m_list, [this](FrmEmpDevidas *o) {
        connect(o, &FrmEmpDevidas::CloseComplete, this, &EmployeeActions::ObjDevidas_CloseComplete);
    });
    if (!d)
        return;
    m_devidasEmployee = id;
    d->setEmployeeID(id);
    d->ShowDialog(name);
}

void EmployeeActions::ShowFerias()
{
    // Open to every operator, as its menu item is.
    int id = 0;
    QString name;
    if (current(id, name))
        EmployeeDialogs::ShowFerias(id, name);
}

void EmployeeActions::ShowHistory()
{
    int id = 0;
    QString name;
    if (has(Right::EmployeeHistory) && current(id, name))
        EmployeeDialogs::ShowHistory(id, name);
}

void EmployeeActions::Despedir()
{
    int id = 0;
    QString name;
    if (!has(Right::DismissEmployee) || !current(id, name))
        return;
    // The question quotes the name. Answering No leaves before any dialog is obtained.
    const QString question = chooseText({.pelmora = "Ten certesa que queres despedir este funcionario '",
                                         .corlanth = "Tem certesa que queres despedir este funcionario '"}) +
                             name + QLatin1Char('\'');
    if (MsgBox(question, MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    FrmDespedir *d = EmployeeDialogs::obtain<FrmDespedir>(ObjDespedir, &m_list, [this](FrmDespedir *o) {
        connect(o, &FrmDespedir::SaveComplete, this, &EmployeeActions::ObjDespedir_SaveComplete);
    });
    if (!d)
        return;
    m_despedirEmployee = id;
    d->setIsNew(true);
    d->ShowDialog(id, name);
}

void EmployeeActions::ObjCategory_SaveComplete(int NewID, bool)
{
    // Reads the employee's record again and refreshes every column of the row. The category note
    // for the saved record NewID is printed even when the employee is no longer in the list.
    const int row = rowOf(m_categoryEmployee);
    Db::Recordset rs;
    if (row >= 0 && readRow(m_categoryEmployee, rs))
        m_list.model()->refreshRow(row, rs);
    BasReport::RunReport(QStringLiteral("Nota de categoria.fr4"), EmployeeActionsLogic::categoryNoteReport(NewID));
}

void EmployeeActions::ObjPremio_SaveComplete(Money Value, bool Active)
{
    // An inactive premium shows as a default Money, not as the saved value.
    setColumn(m_premioEmployee, PremioColumn, QVariant(Active ? Value : Money()));
}

void EmployeeActions::ObjBonus_SaveComplete(Money Value, bool Active)
{
    setColumn(m_bonusEmployee, BonusColumn, QVariant(Active ? Value : Money()));
}

void EmployeeActions::ObjDevidas_CloseComplete(Money NewValue)
{
    setColumn(m_devidasEmployee, DevidasColumn, QVariant(NewValue));
}

// A dismissed employee leaves the list at once; the row is found by the ID recorded when the
// dialog opened.
void EmployeeActions::ObjDespedir_SaveComplete()
{
    m_list.model()->removeEmployeeRow(rowOf(m_despedirEmployee));
}

// ---- The bulk changes of the selected rows ----

void EmployeeActions::UpdatePolitine()
{
    // Works on every selected row, unlike the per-employee dialogs, which use the current row.
    const QList<int> ids = m_list.SelectedEmp();
    if (ids.isEmpty()) {
        MsgBox(QStringLiteral("Please select at least one employee."), MsgIcon::Information);
        return;
    }
    const std::optional<QString> answer = prompter().input(QStringLiteral("Enter the new politine date:"), QString(), QString());
    // Cancelling the prompt or leaving it blank returns without a message.
    if (!answer || answer->trimmed().isEmpty())
        return;
    const std::optional<QDate> date = EmployeeActionsLogic::parsePolitineDate(*answer);
    if (!date) {
        MsgBox(QStringLiteral("Invalid date.\nPlease try again."));
        return;
    }
    // When the statement fails, the rows keep their old date and no success message is shown.
    if (!BasData::ExecuteSql(EmployeeActionsLogic::politineStatement(ids, *date), false))
        return;
    for (int id : ids)
        setColumn(id, PolitineColumn, *date);
    MsgBox(QStringLiteral("The politine date is updated successfuly!"), MsgIcon::Information);
}

void EmployeeActions::MoveToGroup(int GroupID, const QString &GroupName)
{
    if (!has(Right::MoveToGroup))
        return;
    const QList<int> ids = m_list.SelectedEmp();
    if (ids.isEmpty())
        return;
    const QString question = chooseText({.pelmora = "Transfere funcionarios selecionados para grupo ",
                                         .corlanth = "Transfere funcionarios selecionados dos Pará grupo "}) +
                             GroupName;
    if (MsgBox(question, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    QString error;
    bool ok = false;
    {
        // The wait cursor lives in its own block, so the cursor is restored before any message box
        // appears.
        WaitCursor wait;
        ok = EmployeeActionsLogic::moveToGroup(ids, GroupID, &error);
    }
    if (!ok) {
        // One message, as for a transfer: the refusal's reason, or the window's own text when the
        // engine failed (its text is in the log).
        MsgBox(error.isEmpty() ? chooseText({.pelmora = "Operacao faliada.", .corlanth = "Operação falhou."}) : error,
               MsgIcon::Critical);
        return;
    }
    // The group column shows the group's name, so the name is written, not GroupID.
    for (int id : ids)
        setColumn(id, GroupColumn, GroupName);
}

void EmployeeActions::MoveToPonto(int FromPontoID, const QString &FromPontoName, int ToPontoID, const QString &ToPontoName)
{
    if (!has(Right::MoveToBranchAndTerminals))
        return;
    // Moving "from all branches" is refused: a source branch must be chosen.
    if (FromPontoID == ListFilters::AllSitesTag) {
        MsgBox(QStringLiteral("You must specify a branch."), MsgIcon::Information);
        return;
    }
    const QList<int> ids = m_list.SelectedEmp();
    if (ids.isEmpty())
        return;
    if (MsgBox(QStringLiteral("Transfere funcionarios selecionados from ") + FromPontoName + QStringLiteral(" para ") +
                   ToPontoName + QStringLiteral(" ?"),
               MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    transfer(ids, ToPontoID, ToPontoName);
}

void EmployeeActions::MoveToPonto(int ToPontoID, const QString &ToPontoName)
{
    if (!has(Right::MoveToBranchAndTerminals))
        return;
    const QList<int> ids = m_list.SelectedEmp();
    if (ids.isEmpty())
        return;
    if (ids.size() > 1) {
        MsgBox(QStringLiteral("Seleciona um funcionario."), MsgIcon::Exclamation);
        return;
    }
    // Refuses to move the employee to the branch that branchOf reports as the current one.
    if (EmployeeActionsLogic::branchOf(ids.first()) == ToPontoID) {
        MsgBox(QStringLiteral("Destino invalido."), MsgIcon::Exclamation);
        return;
    }
    if (MsgBox(QStringLiteral("Transferir o funcionario seleccionado para ") + ToPontoName + QStringLiteral(" ?"),
               MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    transfer(ids, ToPontoID, ToPontoName);
}

// Shared by both forms of MoveToPonto. It passes today's date from the app clock, the edition and
// the current user to the logic.
void EmployeeActions::transfer(const QList<int> &ids, int toPontoId, const QString &toPontoName)
{
    EmployeeActionsLogic::TransferResult result;
    bool ok = false;
    QString error;
    {
        WaitCursor wait;
        ok = EmployeeActionsLogic::transfer(ids, toPontoId, toPontoName, appClock().today(), edition(),
                                            BasSecurity::CurrentUserID, result, &error);
    }
    if (!ok) {
        // One message: the refusal's reason, or the window's own text when the engine failed (its
        // text is in the log).
        MsgBox(error.isEmpty() ? chooseText({.pelmora = "Operacao faliada.", .corlanth = "Operação falhou."}) : error,
               MsgIcon::Critical);
        return;
    }
    // Rows of the moved employees leave the list. The transfer notes are printed only when the
    // logic reports transfer records.
    removeEmployees(result.moved);
    if (result.transferIds.isEmpty())
        return;
    BasReport::RunReport(QStringLiteral("Nota de transferancia.fr3"),
                         EmployeeActionsLogic::transferNotesReport(result.transferIds));
}

void EmployeeActions::Do_Dismiss_Samulation()
{
    // Checks for an admin, not a right as the other actions do.
    if (!BasSecurity::CurrentUserIsAdmin) {
        MsgBox(QStringLiteral("Permission denied"), MsgIcon::Critical);
        return;
    }
    const QList<int> ids = m_list.SelectedEmp();
    if (ids.isEmpty())
        return;
    bool ok = false;
    {
        WaitCursor wait;
        // The scratch table belongs to this connection; the report reads it on the same one.
        ok = BasData::ExecuteProcedure(
            [&](QString *error) { return EmployeeActionsLogic::simulateDismissal(ids, BasMain::WorkDate, error); }, true);
    }
    if (!ok) {
        MsgBox(QStringLiteral("Can not generate requested data."), MsgIcon::Information);
        return;
    }
    // The report reads what simulateDismissal left in the scratch table, so it runs only after
    // that step succeeded.
    BasReport::RunReport(QStringLiteral("Dismission_Samulation.Fr3"), EmployeeActionsLogic::dismissalSimulationReport());
}
