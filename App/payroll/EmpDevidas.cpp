/*
 * Lists one employee's debts with their amount, what has been paid and the remainder, and sends
 * adding, editing and deleting to the right place. Prepare checks the right and reloads the rows
 * from LoanStore; each row keeps its record id in column 0's user data. Insert and double-click
 * both fill the same reused FrmDevidaEditor and show it. Its SaveComplete updates or appends a row
 * and prints that debt's debit note. EmpDevidasDialog wraps the window for the employee list: it
 * passes the employee id on and, once the window closes, emits the total of the Resto column.
 */
#include "EmpDevidas.h"
#include "BasData.h"
#include "BasGlobals.h"
#include "BasReportRun.h"
#include "BasSecurity.h"
#include "EnterKeys.h"
#include "FrmDevidaEditor.h"
#include "LoanStore.h"
#include "Prompter.h"
#include "Rights.h"
#include "TextChoice.h"
#include "TypedNumber.h"
#include "WallClock.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The enum values are the column indexes, in the order of the header labels.
enum Column { Data, Tipo, Periodo, Valor, Pago, Resto };

// Null becomes empty text, and a double is shown through Decimal rather than QVariant's own double
// text.
QString numberText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return Decimal::fromDouble(v.toDouble()).toString();
    return v.toString();
}

// Resto is computed from the shown texts of Valor and Pago, so those two must be set first; for
// example, Valor 1000 and Pago 250 give 750.
void setRest(QTreeWidgetItem *item)
{
    item->setText(Resto, (TypedNumber::amount(item->text(Valor)) - TypedNumber::amount(item->text(Pago))).toPlain());
}

} // namespace

EmpDevidasWindow::EmpDevidasWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEmpDevidas"));
    setWindowTitle(chooseText({.pelmora = "Discount manager", .corlanth = "Gerente de Desconto"}));
    setModal(true);
    LV = new QTreeWidget(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Tipo"), QStringLiteral("Periodo"), QStringLiteral("Valor"),
                         QStringLiteral("Pago"), QStringLiteral("Resto")});
    // Widths follow the column order of the enum.
    const int widths[] = {90, 150, 60, 130, 130, 130};
    for (int c = 0; c < 6; ++c)
        LV->setColumnWidth(c, widths[c]);
    // The numeric columns are right-aligned in the header here and in each row as it is added.
    for (int c : {Periodo, Valor, Pago, Resto})
        LV->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    CmdInsert = new QPushButton(QStringLiteral("Inserir"), this);
    CmdInsert->setObjectName(QStringLiteral("CmdInsert"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdInsert);
    auto *top = new QVBoxLayout(this);
    top->addWidget(LV);
    top->addLayout(buttons);
    resize(740, 320);
    connect(CmdInsert, &QPushButton::clicked, this, &EmpDevidasWindow::CmdInsert_Click);
    connect(LV, &QTreeWidget::itemDoubleClicked, this, &EmpDevidasWindow::LV_DblClick);
    // Enter in a box or a list presses no button: each is pressed on purpose.
    EnterKeys::pressNoButton(this);
}

bool EmpDevidasWindow::Prepare()
{
    if (!BasSecurity::HasRight(Right::DebtsAndSalaryEffect)) {
        MsgBox(chooseText({.portuguese = "Nao ten autorisacao.", .english = "Permission denied."}), MsgIcon::Critical);
        return false;
    }
    // The list is cleared before the query, so a failed query leaves it empty and returns false.
    LV->clear();
    Recordset rs;
    if (!BasData::OpenRecordset(rs, LoanStore::debtsQuery(EmployeeID)))
        return false;
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *item = new QTreeWidgetItem(LV);
        // The record id is kept in column 0 under Qt::UserRole; editing and deleting read it back
        // from there.
        item->setData(0, Qt::UserRole, rs.value(r, "ID").toInt());
        item->setText(Data, WallClock::shownDate(rs.value(r, "Date").toDate()));
        item->setText(Tipo, rs.value(r, "Type").toString());
        item->setText(Periodo, numberText(rs.value(r, "Periodo")));
        item->setText(Valor, Money::fromDb(rs.value(r, "Valor")).toPlain());
        const QVariant paid = rs.value(r, "PaidValue");
        // An unpaid debt has a null PaidValue and shows an empty Pago.
        item->setText(Pago, paid.isNull() ? QString() : Money::fromDb(paid).toPlain());
        setRest(item);
        for (int c : {Periodo, Valor, Pago, Resto})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    return true;
}

// Sums the shown Resto texts, so edits saved through the editor since Prepare are included.
Money EmpDevidasWindow::RestTotal() const
{
    Money sum;
    for (int i = 0; i < LV->topLevelItemCount(); ++i)
        sum += TypedNumber::amount(LV->topLevelItem(i)->text(Resto));
    return sum;
}

// The editor is made and connected once. QPointer becomes null if the editor is deleted, and then
// a new one is made and connected.
FrmDevidaEditor *EmpDevidasWindow::editor()
{
    if (!ObjEditor) {
        ObjEditor = new FrmDevidaEditor(this);
        connect(ObjEditor, &FrmDevidaEditor::SaveComplete, this, &EmpDevidasWindow::ObjEditor_SaveComplete);
    }
    return ObjEditor;
}

void EmpDevidasWindow::CmdInsert_Click()
{
    // An EmployeeID of 0 means no employee has been set.
    if (EmployeeID == 0) {
        MsgBox(chooseText({.pelmora = "You have to verify the emloyee first!",
                           .corlanth = "Você tem que verificar o empregado primeiro!"}),
               MsgIcon::Information);
        return;
    }
    FrmDevidaEditor *e = editor();
    // IsNew, EmployeeID and FaltaID are set before ShowDialog, because its Prepare reads them.
    e->IsNew = true;
    e->EmployeeID = EmployeeID;
    e->FaltaID = 0;
    e->ShowDialog();
}

void EmpDevidasWindow::LV_DblClick()
{
    QTreeWidgetItem *item = LV->currentItem();
    if (!item)
        return;
    FrmDevidaEditor *e = editor();
    e->IsNew = false;
    e->EmployeeID = EmployeeID;
    e->FaltaID = item->data(0, Qt::UserRole).toInt();
    e->ShowDialog();
}

void EmpDevidasWindow::ObjEditor_SaveComplete(int MyID, QDate fDate, Money Valor, const QString &Tipo, int Periodo,
                                              bool IsNewRecord)
{
    // A new record, or no current row, appends a row with right-aligned numeric columns; otherwise
    // the current row is overwritten.
    QTreeWidgetItem *item = IsNewRecord ? nullptr : LV->currentItem();
    if (!item) {
        item = new QTreeWidgetItem(LV);
        for (int c : {Column::Periodo, Column::Valor, Column::Pago, Column::Resto})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    item->setData(0, Qt::UserRole, MyID);
    item->setText(Data, WallClock::shownDate(fDate));
    item->setText(Column::Tipo, Tipo);
    // Pago is not changed here, so Resto is recomputed from the new Valor and the row's existing
    // Pago; a new row has an empty Pago.
    item->setText(Column::Periodo, QString::number(Periodo));
    item->setText(Column::Valor, Valor.toPlain());
    setRest(item);
    LV->setCurrentItem(item);
    // Every successful save, new or edited, prints the debit note.
    PrintDebitNote(MyID);
}

void EmpDevidasWindow::PrintDebitNote(int faltaId)
{
    BasReport::RunReport(QStringLiteral("Nota de debito.fr3"), LoanStore::debitNoteReport(faltaId));
}

void EmpDevidasWindow::keyPressEvent(QKeyEvent *event)
{
    // Delete is handled here; every other key, Esc included, goes to QDialog.
    if (event->key() == Qt::Key_Delete) {
        DeleteSelected();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EmpDevidasWindow::DeleteSelected()
{
    QTreeWidgetItem *item = LV->currentItem();
    if (!item)
        return;
    const QString question = chooseText({.portuguese = "Tens certeza que vais aoagar este recorde ?",
                                         .english = "Are you sure that you want to delete this record?"});
    // Order of steps: right, confirmation, check for paid instalments, a second confirmation if
    // some are paid, then the delete.
    if (!BasSecurity::HasRight(Right::DeleteDebt)) {
        MsgBox(chooseText({.portuguese = "Nao ten autorisacao.", .english = "Permission denied."}), MsgIcon::Critical);
        return;
    }
    if (MsgBox(question, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const int faltaId = item->data(0, Qt::UserRole).toInt();
    QString error;
    const bool paid = LoanStore::HasPaidInstalments(faltaId, &error);
    // Any error text from the check stops the delete, whatever the paid result.
    if (!error.isEmpty()) {
        MsgBox(error);
        return;
    }
    if (paid && MsgBox(QStringLiteral("This record have some payments paid...\nProceed anyway?"), MsgIcon::Exclamation,
                       MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // The delete note is built from the row's shown type and amount and its record id.
    if (!LoanStore::DeleteDebt(faltaId, EmployeeID, LoanStore::deleteNote(item->text(Tipo), faltaId, item->text(Valor)),
                               &error)) {
        BasData::ShowSqlFailure(error);
        MsgBox(chooseText({.pelmora = "This record can not be deleted.", .corlanth = "Este registro não pode ser excluído."}),
               MsgIcon::Exclamation);
        return;
    }
    // The row is removed only after the store reports success.
    delete item;
}

// The window is parented to the owner, not to this dialog.
EmpDevidasDialog::EmpDevidasDialog(QWidget *owner) : FrmEmpDevidas(owner), m_window(new EmpDevidasWindow(owner)) {}

void EmpDevidasDialog::setEmployeeID(int EmployeeID)
{
    m_window->EmployeeID = EmployeeID;
}

void EmpDevidasDialog::ShowDialog(const QString &)
{
    if (!m_window->Prepare())
        return;
    m_window->exec();
    // The total is emitted however the window was closed.
    emit CloseComplete(m_window->RestTotal());
}
