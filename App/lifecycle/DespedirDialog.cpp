/*
 * Edits a dismissal. load resets the fields and, for an existing record, fills them from
 * Lifecycle::loadDismissal. CmdSave_Click requires who ordered the dismissal and sends the values
 * to Lifecycle::saveDismissal. On success it raises SaveComplete and prints the dismissal note of
 * the saved row. setIsNew and setRecordID must be called before ShowDialog, since load reads them.
 */
#include "DespedirDialog.h"

#include "BasGlobals.h"
#include "BasReportRun.h"
#include "LifecycleMessages.h"
#include "Prompter.h"
#include "TextChoice.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using LifecycleMessages::operationFailed;

// A record that cannot be read: the engine's reason, then the dialog's own message.
void failed(const QString &error)
{
    // An empty reason shows only the dialog's own message.
    if (!error.isEmpty())
        MsgBox(error, MsgIcon::Critical);
    MsgBox(operationFailed(), MsgIcon::Critical);
}

} // namespace

DespedirDialog::DespedirDialog(QWidget *owner)
    : FrmDespedir(owner), m_frame(owner, QStringLiteral("FrmDespedir"),
                                  chooseText({.pelmora = "Despedimento editor", .corlanth = "Dispedimento Editor"}))
{
    build();
}

void DespedirDialog::build()
{
    QWidget *page = m_frame.addPage(chooseText({.pelmora = "Despedimento", .corlanth = "Dispedimento"}));
    auto *form = new QFormLayout(page);

    TxtName = new QLineEdit;
    TxtName->setObjectName(QStringLiteral("TxtName"));
    TxtName->setReadOnly(true);
    TxtName->setMinimumWidth(360);
    DtDate = EditorForm::dateBox(QStringLiteral("DtDate"), nullptr);
    m_responsible =
        std::make_unique<EditorForm::OwnerPicker>(QStringLiteral("TxtResposable"), QStringLiteral("CmdResposable"), nullptr);
    TxtResposable = m_responsible->name();
    CmdResposable = m_responsible->button();
    TxtLaw = new QLineEdit;
    TxtLaw->setObjectName(QStringLiteral("TxtLaw"));
    TxtNote = EditorForm::noteBox(QStringLiteral("TxtNote"), nullptr, 120);

    form->addRow(QStringLiteral("Pass && Nome"), TxtName);
    form->addRow(chooseText({.pelmora = "Data de despedimento", .corlanth = "Data de Despedimento"}), DtDate);
    form->addRow(chooseText({.pelmora = "Despedir a ordem de sr", .corlanth = "Despedir a Ordem de Sr"}), m_responsible->row());
    form->addRow(chooseText({.pelmora = "Capitulo e artigo", .corlanth = "Capitulo e Artigo"}), TxtLaw);
    form->addRow(chooseText({.pelmora = "Notas e observacaoes", .corlanth = "Notas e Observacaoes"}), TxtNote);

    CmdSave = new QPushButton(QStringLiteral("Guardar"));
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdCancel = new QPushButton(chooseText({.pelmora = "Close", .corlanth = "Fechar"}));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    m_frame.addButtons(CmdSave, CmdCancel);

    connect(CmdResposable, &QPushButton::clicked, this, &DespedirDialog::CmdResposable_Click);
    connect(CmdSave, &QPushButton::clicked, this, &DespedirDialog::CmdSave_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &DespedirDialog::CmdCancel_Click);
}

bool DespedirDialog::load(int EmployeeID, const QString &EmpName)
{
    // Every field is reset first, so a new dismissal starts from the working date with nobody
    // chosen, and an edited one never keeps values from the last record shown.
    m_employeeId = EmployeeID;
    TxtName->setText(EmpName);
    DtDate->setDate(BasMain::WorkDate);
    m_responsible->clear();
    TxtLaw->clear();
    TxtNote->clear();
    // A new dismissal needs no read; m_recordId is used only when editing.
    if (m_isNew)
        return true;
    Lifecycle::Dismissal d;
    QString error;
    if (!Lifecycle::loadDismissal(m_recordId, d, &error)) {
        failed(error);
        return false;
    }
    // A stored date that is not valid leaves the working date in the box.
    if (d.date.isValid())
        DtDate->setDate(d.date);
    m_responsible->set(d.byAdminId, d.byAdminName);
    TxtNote->setPlainText(d.note);
    TxtLaw->setText(d.law);
    return true;
}

void DespedirDialog::ShowDialog(int EmployeeID, const QString &EmpName)
{
    if (!load(EmployeeID, EmpName))
        return;
    window()->exec();
}

void DespedirDialog::CmdResposable_Click()
{
    m_responsible->pick(window());
}

void DespedirDialog::ObjResponsable_SelectComplete(int EmpID, const QString &EmpName)
{
    // Its ID is checked against 0 on save and becomes byAdminId.
    m_responsible->set(EmpID, EmpName);
}

void DespedirDialog::CmdSave_Click()
{
    // Unlike the category change, both editions require who ordered the dismissal.
    if (m_responsible->id() == 0) {
        MsgBox(chooseText(
                   {.pelmora = "Please verify who made this order.", .corlanth = "Por favor, especifique quem deu essa ordem."}),
               MsgIcon::Exclamation);
        return;
    }
    Lifecycle::Dismissal d;
    // 0 for a new record. saveDismissal also gets m_isNew and returns the saved row's ID, or 0 on
    // failure.
    d.recordId = m_isNew ? 0 : m_recordId;
    d.employeeId = m_employeeId;
    d.date = DtDate->date();
    d.byAdminId = m_responsible->id();
    // The name is taken from the picker's text box, as shown.
    d.byAdminName = TxtResposable->text();
    d.law = TxtLaw->text();
    d.note = TxtNote->toPlainText();
    QString error;
    const int id = Lifecycle::saveDismissal(d, m_isNew, &error);
    if (id == 0) {
        // Nothing was kept; the values stay for another try.
        LifecycleMessages::writeFailed(error, operationFailed());
        return;
    }
    // The window is hidden first and accepted only after RunReport returns, so exec in ShowDialog
    // ends after the note has been run.
    window()->hide();
    emit SaveComplete();
    // The note is built for the ID the save returned, not for m_recordId.
    BasReport::RunReport(QStringLiteral("Nota de despedimento.fr3"), Lifecycle::dismissalNoteReport(id));
    window()->accept();
}

void DespedirDialog::CmdCancel_Click()
{
    window()->reject();
}
