#include "DespedirDialog.h"

#include "BasData.h"
#include "BasGlobals.h"
#include "BasReportRun.h"
#include "FrmSelectEmp.h"
#include "Prompter.h"
#include "TextChoice.h"

#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString operationFailed()
{
    return chooseText({.pelmora = "Operation failed.", .corlanth = "Operação falhou."});
}

// A record that cannot be read: the engine's reason, then the dialog's own message.
void failed(const QString &error)
{
    if (!error.isEmpty())
        MsgBox(error, MsgIcon::Critical);
    MsgBox(operationFailed(), MsgIcon::Critical);
}

// A statement that failed: the data layer's messages (the engine's text and "General system
// error."), then the dialog's own message.
void statementFailed(const QString &error)
{
    BasData::ShowSqlFailure(error.isEmpty() ? QStringLiteral("The dismissal could not be stored.") : error);
    MsgBox(operationFailed(), MsgIcon::Critical);
}

} // namespace

DespedirDialog::DespedirDialog(QWidget *owner) : FrmDespedir(owner)
{
    build(owner);
}

DespedirDialog::~DespedirDialog()
{
    delete m_window;
}

void DespedirDialog::build(QWidget *owner)
{
    m_window = new QDialog(owner);
    m_window->setObjectName(QStringLiteral("FrmDespedir"));
    m_window->setWindowTitle(chooseText({.pelmora = "Despedimento editor", .corlanth = "Dispedimento Editor"}));
    m_window->setModal(true);

    auto *tabs = new QTabWidget(m_window);
    auto *page = new QWidget;
    tabs->addTab(page, chooseText({.pelmora = "Despedimento", .corlanth = "Dispedimento"}));
    auto *form = new QFormLayout(page);

    TxtName = new QLineEdit;
    TxtName->setObjectName(QStringLiteral("TxtName"));
    TxtName->setReadOnly(true);
    TxtName->setMinimumWidth(360);
    DtDate = new QDateEdit;
    DtDate->setObjectName(QStringLiteral("DtDate"));
    DtDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DtDate->setCalendarPopup(true);
    TxtResposable = new QLineEdit;
    TxtResposable->setObjectName(QStringLiteral("TxtResposable"));
    TxtResposable->setReadOnly(true);
    CmdResposable = new QPushButton(QStringLiteral("#"));
    CmdResposable->setObjectName(QStringLiteral("CmdResposable"));
    CmdResposable->setFixedWidth(32);
    auto *responsible = new QHBoxLayout;
    responsible->addWidget(TxtResposable);
    responsible->addWidget(CmdResposable);
    TxtLaw = new QLineEdit;
    TxtLaw->setObjectName(QStringLiteral("TxtLaw"));
    TxtNote = new QPlainTextEdit;
    TxtNote->setObjectName(QStringLiteral("TxtNote"));
    TxtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtNote->setMinimumHeight(120);

    form->addRow(QStringLiteral("Pass && Nome"), TxtName);
    form->addRow(chooseText({.pelmora = "Data de despedimento", .corlanth = "Data de Despedimento"}), DtDate);
    form->addRow(chooseText({.pelmora = "Despedir a ordem de sr", .corlanth = "Despedir a Ordem de Sr"}), responsible);
    form->addRow(chooseText({.pelmora = "Capitulo e artigo", .corlanth = "Capitulo e Artigo"}), TxtLaw);
    form->addRow(chooseText({.pelmora = "Notas e observacaoes", .corlanth = "Notas e Observacaoes"}), TxtNote);

    CmdSave = new QPushButton(QStringLiteral("Guardar"));
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdCancel = new QPushButton(chooseText({.pelmora = "Close", .corlanth = "Fechar"}));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdCancel);

    auto *layout = new QVBoxLayout(m_window);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    connect(CmdResposable, &QPushButton::clicked, this, &DespedirDialog::CmdResposable_Click);
    connect(CmdSave, &QPushButton::clicked, this, &DespedirDialog::CmdSave_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &DespedirDialog::CmdCancel_Click);
}

bool DespedirDialog::load(int EmployeeID, const QString &EmpName)
{
    m_employeeId = EmployeeID;
    TxtName->setText(EmpName);
    DtDate->setDate(BasMain::WorkDate);
    m_responsibleId = 0;
    TxtResposable->clear();
    TxtLaw->clear();
    TxtNote->clear();
    if (m_isNew)
        return true;
    Lifecycle::Dismissal d;
    QString error;
    if (!Lifecycle::loadDismissal(m_recordId, d, &error)) {
        failed(error);
        return false;
    }
    if (d.date.isValid())
        DtDate->setDate(d.date);
    m_responsibleId = d.byAdminId;
    TxtResposable->setText(d.byAdminName);
    TxtNote->setPlainText(d.note);
    TxtLaw->setText(d.law);
    return true;
}

void DespedirDialog::ShowDialog(int EmployeeID, const QString &EmpName)
{
    if (!load(EmployeeID, EmpName))
        return;
    m_window->exec();
}

void DespedirDialog::CmdResposable_Click()
{
    if (!ObjResponsable) {
        ObjResponsable = new FrmSelectEmp(m_window);
        connect(ObjResponsable, &FrmSelectEmp::SelectComplete, this, &DespedirDialog::ObjResponsable_SelectComplete);
    }
    ObjResponsable->ShowDialog();
}

void DespedirDialog::ObjResponsable_SelectComplete(int EmpID, const QString &EmpName)
{
    m_responsibleId = EmpID;
    TxtResposable->setText(EmpName);
}

void DespedirDialog::CmdSave_Click()
{
    if (m_responsibleId == 0) {
        MsgBox(chooseText(
                   {.pelmora = "Please verify who made this order.", .corlanth = "Por favor, especifique quem deu essa ordem."}),
               MsgIcon::Exclamation);
        return;
    }
    Lifecycle::Dismissal d;
    d.recordId = m_isNew ? 0 : m_recordId;
    d.employeeId = m_employeeId;
    d.date = DtDate->date();
    d.byAdminId = m_responsibleId;
    d.byAdminName = TxtResposable->text();
    d.law = TxtLaw->text();
    d.note = TxtNote->toPlainText();
    QString error;
    const int id = Lifecycle::saveDismissal(d, m_isNew, &error);
    if (id == 0) {
        // Nothing was kept; the values stay for another try.
        statementFailed(error);
        return;
    }
    m_window->hide();
    emit SaveComplete();
    BasReport::RunReport(QStringLiteral("Nota de despedimento.fr3"), QStringLiteral(" SELECT * "),
                         QStringLiteral(" VwDespedidos  "), Db::SqlText(QStringLiteral(" WHERE ID = ?"), {id}));
    m_window->accept();
}

void DespedirDialog::CmdCancel_Click()
{
    m_window->reject();
}
