/*
 * Lists the dismissals from VwDespedidos, filtered through the Employee branch columns, and acts
 * on the selected row. Editing and sending back need Right::DismissEmployee; printing the list
 * needs an administrator. Edits go through one DespedirDialog made on first use. A return to work
 * asks twice, takes who ordered it from a replaceable picker, and removes the row after
 * Lifecycle::sendBack succeeds.
 */
#include "FrmDespedidosViewer.h"

#include "BasGlobals.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "DespedirDialog.h"
#include "Edition.h"
#include "EmployeeDialogs.h"
#include "FrmSelectEmp.h"
#include "LifecycleLogic.h"
#include "LifecycleMessages.h"
#include "Pickers.h"
#include "Prompter.h"
#include "TextChoice.h"

#include <QAction>
#include <QMenu>

namespace {

// One picker serves every viewer in the process; an empty function means the employee selection
// window is used.
FrmDespedidosViewer::OwnerPicker &ownerPicker()
{
    static FrmDespedidosViewer::OwnerPicker picker;
    return picker;
}

QString permissionDenied()
{
    return chooseText({.pelmora = "Permission denied", .corlanth = "Acesso negado"});
}

const QList<ListColumn> Columns = {
    {"Ref", 700, "ID"},       {"Date", 1200, "Date", true},   {"Pass", 900, "EmployeeID"}, {"Name", 3000, "Name"},
    {"Ponto", 1500, "Ponto"}, {"Category", 1200, "Category"}, {"Law", 2000, "Law"},        {"Note", 4000, "Note"},
};

} // namespace

FrmDespedidosViewer::FrmDespedidosViewer(QWidget *parent)
    : ChildListWindow(QStringLiteral("FrmDespedidosViewer"), QStringLiteral("VwDespedidos"), Columns,
                      ListFilters::BranchColumns::Employee, parent)
{
    setWindowTitle(QStringLiteral("Demitidos"));
    resize(1100, 520);
}

FrmDespedidosViewer::~FrmDespedidosViewer() = default;

void FrmDespedidosViewer::setOwnerPicker(OwnerPicker picker)
{
    // Replaces the picker for all viewers, including those already open.
    ownerPicker() = std::move(picker);
}

DespedirDialog *FrmDespedidosViewer::despedir()
{
    // The QPointer reads null again if the dialog was deleted, so a new one is made then.
    if (!m_despedir)
        m_despedir = new DespedirDialog(this);
    return m_despedir;
}

void FrmDespedidosViewer::rowMenuRequested(const QPoint &globalPos)
{
    FrameMenu menu;
    menu.menu = QStringLiteral("MnuDespedimentoOption");
    menu.defaultEntry = QStringLiteral("MnuEditDespedimento");
    popUpFrameMenu(menu, globalPos);
}

void FrmDespedidosViewer::rowDoubleClicked(int)
{
    EditDespensa();
}

bool FrmDespedidosViewer::mayChangeDismissals()
{
    // No error text is asked for; the viewer shows its own "Permission denied" instead.
    if (BasSecurity::requireRight(Right::DismissEmployee, nullptr, QStringLiteral("dismissed list")))
        return true;
    MsgBox(permissionDenied(), MsgIcon::Critical);
    return false;
}

void FrmDespedidosViewer::EditDespensa()
{
    const int row = selectedRow();
    if (row < 0 || !mayChangeDismissals())
        return;
    // The dialog edits the selected dismissal: the row's ID becomes its RecordID, and the employee
    // and name come from the row's EmployeeID and Name columns.
    DespedirDialog *d = despedir();
    d->setIsNew(false);
    d->setRecordID(rowId(row));
    d->ShowDialog(rowValue(row, QStringLiteral("EmployeeID")).toInt(), rowValue(row, QStringLiteral("Name")).toString());
}

void FrmDespedidosViewer::ImprimirDespensa()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    BasReport::RunReport(QStringLiteral("Nota de despedimento.fr3"), Lifecycle::dismissalNoteReport(rowId(row)));
}

void FrmDespedidosViewer::ShowHistory()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    EmployeeDialogs::ShowHistory(rowValue(row, QStringLiteral("EmployeeID")).toInt(),
                                 rowValue(row, QStringLiteral("Name")).toString());
}

std::optional<std::pair<int, QString>> FrmDespedidosViewer::pickOwner()
{
    // A set picker's answer is returned as it is, without opening a window.
    if (ownerPicker())
        return ownerPicker()();
    if (!OBjOwner)
        OBjOwner = new FrmSelectEmp(this);
    std::optional<std::pair<int, QString>> chosen;
    // The lambda writes into a local, so the answer is caught only while ShowDialog runs. The
    // connection is dropped once it returns, and no SelectComplete in that time means nothing was
    // chosen.
    const QMetaObject::Connection c =
        connect(OBjOwner, &FrmSelectEmp::SelectComplete, this, [&chosen](int id, const QString &name) {
            chosen = {id, name};
        });
    OBjOwner->ShowDialog();
    disconnect(c);
    return chosen;
}

void FrmDespedidosViewer::SendBack()
{
    const int row = selectedRow();
    if (row < 0 || !mayChangeDismissals())
        return;
    const int employee = rowValue(row, QStringLiteral("EmployeeID")).toInt();
    const QString name = rowValue(row, QStringLiteral("Name")).toString();
    const QString ask = chooseText({.pelmora = "ten certesa que vais metter o funcionario despedido '",
                                    .corlanth = "Tem certesa que vais metter o funcionario despedido '"}) +
                        name + QStringLiteral("' a trabalhar novamente ?");
    if (MsgBox(ask, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const auto owner = pickOwner();
    if (!owner)
        return;
    if (MsgBox(QStringLiteral("Decisao final ?"), MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    QString error;
    // Only the chosen name is passed; the picker's ID is not used.
    if (!Lifecycle::sendBack(employee, owner->second, &error)) {
        LifecycleMessages::writeFailed(error, LifecycleMessages::operationFailed());
        return;
    }
    // Removed only after the return was stored; the list is not reloaded.
    removeRow(row);
}

void FrmDespedidosViewer::PrintData()
{
    // Checks the administrator flag, not Right::DismissEmployee.
    if (!BasSecurity::CurrentUserIsAdmin) {
        MsgBox(permissionDenied(), MsgIcon::Critical);
        return;
    }
    QDate from, to;
    if (!pickers().dates(from, to))
        return;
    const QList<int> branches = pickers().branches(false);
    // An empty branch choice ends without a message.
    if (branches.isEmpty())
        return;
    QString error;
    // The report runs only after fillDismissedList succeeds; on failure its error text is not
    // shown, only the general message.
    if (!Lifecycle::fillDismissedList(branches, from, to, &error)) {
        MsgBox(
            chooseText({.pelmora = "Can not generate requested data.", .corlanth = "Não é possível gerar dados solicitados.."}),
            MsgIcon::Information);
        return;
    }
    BasReport::RunReport(QStringLiteral("Lista de Despedidos.Fr3"), Lifecycle::dismissedListReport());
}
