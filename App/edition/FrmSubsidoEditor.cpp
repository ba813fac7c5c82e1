/*
 * Builds and runs the modal subsidy editor. The constructor lays out the widgets and wires the
 * buttons and the change signals. Prepare fills the month and type lists and, for a stored record,
 * loads its row through SubsidoLogic::readRow. Each change of month, year or picked employee calls
 * ProposeAmount, which reads the employee's pay and writes SubsidoLogic's proposal into the
 * read-only amount box. Save gathers the widgets into a Form, validates it against the clock's
 * year, stores it, then emits SaveComplete and accepts. m_loadingLists stops proposals while the
 * month list is refilled.
 */
#include "FrmSubsidoEditor.h"
#include "BasData.h"
#include "Clock.h"
#include "EnterKeys.h"
#include "FailureLog.h"
#include "FrmSelectEmp.h"
#include "PickerLists.h"
#include "Prompter.h"
#include "TypedNumber.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmSubsidoEditor::FrmSubsidoEditor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSubsidoEditor"));
    setWindowTitle(QStringLiteral("Subsido Editor"));
    setModal(true);

    // Gives a widget its object name and hands the widget back.
    const auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    TxtEmp = new QLineEdit(this);
    named(TxtEmp, "TxtEmp");
    TxtEmp->setReadOnly(true);
    TxtEmp->setMinimumWidth(260);
    CmdEmp = new QPushButton(QStringLiteral("..."), this);
    named(CmdEmp, "CmdEmp");
    CmdEmp->setFixedWidth(32);
    CboMonth = new QComboBox(this);
    named(CboMonth, "CboMonth");
    TxtYear = new QLineEdit(this);
    named(TxtYear, "TxtYear");
    TxtYear->setMaximumWidth(90);
    TxtAmount = new QLineEdit(this);
    named(TxtAmount, "TxtAmount");
    // Read-only: the amount is written only by LoadRecord and by ProposeAmount, never typed.
    TxtAmount->setReadOnly(true);
    TxtAmount->setAlignment(Qt::AlignRight);
    TxtAmount->setMaximumWidth(160);
    QPalette yellow = TxtAmount->palette();
    yellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    TxtAmount->setPalette(yellow);
    CboType = new QComboBox(this);
    named(CboType, "CboType");
    CmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    named(CmdCancel, "CmdCancel");
    CmdSave = new QPushButton(QStringLiteral("Save"), this);
    named(CmdSave, "CmdSave");

    auto *empRow = new QHBoxLayout;
    empRow->addWidget(TxtEmp, 1);
    empRow->addWidget(CmdEmp);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Funcionario"), empRow);
    form->addRow(QStringLiteral("Mes"), CboMonth);
    form->addRow(QStringLiteral("Ano"), TxtYear);
    form->addRow(QStringLiteral("Valor"), TxtAmount);
    form->addRow(QStringLiteral("Tipo"), CboType);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CmdCancel);
    buttons->addWidget(CmdSave);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Enter in "Valor" or "Ano" opens no employee picker and saves nothing.
    EnterKeys::pressNoButton(this);
    connect(CmdEmp, &QPushButton::clicked, this, &FrmSubsidoEditor::CmdEmp_Click);
    connect(CmdSave, &QPushButton::clicked, this, &FrmSubsidoEditor::CmdSave_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmSubsidoEditor::CmdCancel_Click);
    // The guard is needed because clear, addItem and setCurrentIndex(-1) in Prepare all emit
    // currentIndexChanged; without it, each would start a proposal against a half-filled list.
    connect(CboMonth, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loadingLists)
            ProposeAmount();
    });
    // Unguarded: Prepare never touches the year box, so only the operator and LoadRecord change
    // it.
    connect(TxtYear, &QLineEdit::textChanged, this, [this] { ProposeAmount(); });
}

bool FrmSubsidoEditor::Prepare()
{
    m_loadingLists = true;
    CboMonth->clear();
    Recordset months;
    // If the read fails, the month list stays empty, so no month can be chosen and a loaded row's
    // month is not found.
    if (BasData::OpenRecordset(months, PickerLists::monthsQuery()))
        for (int r = 0; r < months.rowCount(); ++r)
            CboMonth->addItem(months.value(r, QStringLiteral("Name")).toString(), months.value(r, QStringLiteral("ID")).toInt());
    // Index -1 means no month; form() and ProposeAmount then read month 0.
    CboMonth->setCurrentIndex(-1);
    CboType->clear();
    CboType->addItems({QStringLiteral("FERIA"), QStringLiteral("NATAL")});
    CboType->setCurrentIndex(-1);
    m_loadingLists = false;
    // A record number of 0 or less is a new subsidy with nothing to load; otherwise a failed load
    // makes Run skip exec, so the window never shows.
    return m_recordId <= 0 || LoadRecord();
}

void FrmSubsidoEditor::Run()
{
    if (Prepare())
        exec();
}

bool FrmSubsidoEditor::LoadRecord()
{
    SubsidoLogic::Row row;
    QString error;
    // readRow leaves error empty for a missing row, so the log gets "no such row" and the operator
    // a generic message.
    if (!SubsidoLogic::readRow(m_recordId, row, &error)) {
        Log::failure(QStringLiteral("subsidy %1").arg(m_recordId), error.isEmpty() ? QStringLiteral("no such row") : error);
        MsgBox(error.isEmpty() ? QStringLiteral("Operacao falhou.") : error, MsgIcon::Exclamation);
        return false;
    }
    // In the order of the original editor: the year while no month is chosen proposes nothing;
    // choosing the month then proposes the amount of today's base salary.
    TxtEmp->setText(row.name);
    m_employeeTag = QString::number(row.employee);
    TxtYear->setText(QString::number(row.year));
    TxtAmount->setText(row.amount.toPlain());
    // A month ID that is not in the list gives index -1, which leaves the month unset.
    CboMonth->setCurrentIndex(CboMonth->findData(row.month));
    // A stored type other than FERIA or NATAL gives -1, so form() later reports an empty type.
    CboType->setCurrentIndex(CboType->findText(row.type));
    return true;
}

void FrmSubsidoEditor::ProposeAmount(bool employeePicked)
{
    // No chosen month becomes 0, which proposalMonthStart refuses.
    const int month = CboMonth->currentIndex() >= 0 ? CboMonth->currentData().toInt() : 0;
    const int currentYear = appClock().today().year();
    // A refused month or year leaves the amount box as it is, before any database read is made.
    if (!SubsidoLogic::proposalMonthStart(month, TxtYear->text(), currentYear))
        return;
    std::optional<SubsidoLogic::EmployeePay> pay;
    const int employee = int(TypedNumber::number(m_employeeTag).roundedToWhole());
    // Without a positive employee number, no read is made and pay stays empty, so the proposal is
    // Empty and clears the box.
    if (employee > 0) {
        QString error;
        if (!SubsidoLogic::readEmployeePay(employee, pay, &error)) {
            Log::failure(QStringLiteral("subsidy proposal"), error);
            TxtAmount->clear();
            // Only a pick shows the error. Changes to the month or the year just log it and clear
            // the amount, so typing a year does not raise a box at each key.
            if (employeePicked)
                MsgBox(error, MsgIcon::Critical);
            return;
        }
    }
    const SubsidoLogic::Proposal p = SubsidoLogic::ProposeAmount(month, TxtYear->text(), currentYear, pay);
    // Kind::Unchanged falls through both branches and leaves the box untouched.
    if (p.kind == SubsidoLogic::Proposal::Kind::Empty)
        TxtAmount->clear();
    else if (p.kind == SubsidoLogic::Proposal::Kind::Amount)
        TxtAmount->setText(p.amount.toPlain());
}

void FrmSubsidoEditor::CmdEmp_Click()
{
    // Drops a picker left from an earlier "..."; the QPointer turns null once that picker is
    // destroyed.
    if (ObjFrmEmp)
        ObjFrmEmp->deleteLater();
    ObjFrmEmp = new FrmSelectEmp(this);
    connect(ObjFrmEmp, &FrmSelectEmp::SelectComplete, this, &FrmSubsidoEditor::ObjFrmEmp_SelectComplete);
    ObjFrmEmp->ShowDialog();
    // Checked again because the picker may already be gone when ShowDialog returns. deleteLater
    // only schedules the deletion.
    if (ObjFrmEmp)
        ObjFrmEmp->deleteLater();
}

void FrmSubsidoEditor::ObjFrmEmp_SelectComplete(int EmpID, const QString &EmpName)
{
    m_employeeTag = QString::number(EmpID);
    TxtEmp->setText(EmpName);
    // true: a failed pay read after a pick is shown, not only logged.
    ProposeAmount(true);
}

SubsidoLogic::Form FrmSubsidoEditor::form() const
{
    SubsidoLogic::Form f;
    f.employeeTag = m_employeeTag;
    // Month 0 and an empty type stand for "nothing chosen", which ValidateInput refuses.
    f.month = CboMonth->currentIndex() >= 0 ? CboMonth->currentData().toInt() : 0;
    f.yearText = TxtYear->text();
    f.amountText = TxtAmount->text();
    f.type = CboType->currentIndex() >= 0 ? CboType->currentText() : QString();
    return f;
}

void FrmSubsidoEditor::CmdSave_Click()
{
    const SubsidoLogic::Form f = form();
    // The save allows years up to the current one, while the proposal allows one more. With a
    // clock year of 2024, choosing 2025 still proposes an amount, but Save refuses it as "Ano
    // invalido".
    if (const std::optional<SubsidoLogic::Refusal> r = SubsidoLogic::ValidateInput(f, appClock().today().year())) {
        MsgBox(r->text, r->icon);
        return;
    }
    // The save runs inside the lambda, so SubsidoLogic::save writes the error it reports. The
    // operator sees only a generic failure.
    if (!BasData::ExecuteProcedure([&](QString *error) { return SubsidoLogic::save(m_recordId, f, error); }, false)) {
        MsgBox(QStringLiteral("Pedido falhou."), MsgIcon::Exclamation);
        return;
    }
    // SaveComplete comes before accept. The viewer's handler reloads its list and schedules this
    // editor's deletion, which deleteLater only defers.
    emit SaveComplete();
    accept();
}

void FrmSubsidoEditor::CmdCancel_Click()
{
    reject();
}
