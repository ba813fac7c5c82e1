/*
 * Edits one employee's premium row in a dialog. The constructor lays the controls out on one page
 * of an EditorForm frame and wires every edit so that it enables Save. setEmployeeID must come
 * before ShowDialog, because Prepare loads the premium row of m_employeeId and records its opening
 * amount and active flag. CmdSave_Click compares the edited values with those opening values to
 * choose the history notes. It then hands the row and the notes to BonusPremio::savePremio, which
 * writes both or neither. The owner picker supplies the person who ordered the change, and a save
 * requires one.
 */
#include "PremioEditor.h"
#include "BasData.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "BonusPremio.h"
#include "Db.h"
#include "EditorForm.h"
#include "Prompter.h"
#include "Rights.h"
#include "TextChoice.h"
#include "TypedNumber.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

PremioEditor::PremioEditor(QWidget *owner)
    : FrmPremio(owner),
      m_frame(owner, QStringLiteral("FrmPremio"), chooseText({.pelmora = "Promotion editor", .corlanth = "Editor Promoção"}))
{
    Form = m_frame.window();
    SSTab = m_frame.tabs();
    QWidget *page = m_frame.addPage(QStringLiteral("Promotion data"));
    auto *grid = new QGridLayout(page);

    TxtEmp = new QLineEdit(page);
    TxtEmp->setObjectName(QStringLiteral("TxtEmp"));
    TxtEmp->setReadOnly(true);
    TxtEmp->setMinimumWidth(300);
    TxtValue = new QLineEdit(page);
    TxtValue->setObjectName(QStringLiteral("TxtValue"));
    TxtValue->setAlignment(Qt::AlignRight);
    TxtValue->setMaximumWidth(160);
    DtPremioDate = EditorForm::dateBox(QStringLiteral("DtPremioDate"), page);
    DtPremioDate->setMaximumWidth(160);
    ChkPremio = new QCheckBox(page);
    ChkPremio->setObjectName(QStringLiteral("ChkPremio"));
    // TxtOwner and CmdOwner point at the picker's own name box and button.
    m_owner = std::make_unique<EditorForm::OwnerPicker>(QStringLiteral("TxtOwner"), QStringLiteral("CmdOwner"), page);
    TxtOwner = m_owner->name();
    CmdOwner = m_owner->button();
    CmdOwner->setAutoDefault(false);
    TxtNote = EditorForm::noteBox(QStringLiteral("TxtNote"), page, 90);

    EditorForm::addRow(grid, chooseText({.pelmora = "Employee", .corlanth = "Empregador"}), TxtEmp);
    EditorForm::addRow(grid, chooseText({.pelmora = "Valor ($)", .corlanth = "Valor"}), TxtValue);
    EditorForm::addRow(grid, chooseText({.pelmora = "Date", .corlanth = "Data"}), DtPremioDate);
    EditorForm::addRow(grid, chooseText({.pelmora = "Active", .corlanth = "Ativar"}), ChkPremio);
    EditorForm::addRow(grid, chooseText({.pelmora = "Order of", .corlanth = "Ordem de"}), m_owner->row(), page);
    EditorForm::addRow(grid, chooseText({.pelmora = "Note", .corlanth = "Nota"}), TxtNote);
    grid->setColumnStretch(1, 1);

    CmdSave = new QPushButton(QStringLiteral("Guardar"), Form);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdSave->setAutoDefault(false);
    CmdCancel = new QPushButton(QStringLiteral("Cancelar"), Form);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setAutoDefault(false);
    m_frame.addButtons(CmdSave, CmdCancel);

    // Any change to the value, owner, note, date or flag enables Save; Prepare disables it again
    // after loading.
    const auto edited = [this] { CmdSave->setEnabled(true); };
    connect(TxtValue, &QLineEdit::textChanged, this, edited);
    connect(TxtOwner, &QLineEdit::textChanged, this, edited);
    connect(TxtNote, &QPlainTextEdit::textChanged, this, edited);
    connect(DtPremioDate, &QDateEdit::dateChanged, this, edited);
    connect(ChkPremio, &QCheckBox::clicked, this, edited);
    connect(CmdSave, &QPushButton::clicked, this, &PremioEditor::CmdSave_Click);
    // Cancel rejects the dialog directly, so no save runs and no signal is emitted.
    connect(CmdCancel, &QPushButton::clicked, Form, &QDialog::reject);
    connect(CmdOwner, &QPushButton::clicked, this, &PremioEditor::CmdOwner_Click);
}

bool PremioEditor::Prepare(const QString &EmpName)
{
    // The right is checked on each opening, before any control is touched.
    if (!BasSecurity::HasRight(Right::Premium)) {
        MsgBox(chooseText({.pelmora = "Permission denied.", .corlanth = "Acesso negado"}), MsgIcon::Critical);
        return false;
    }
    TxtValue->clear();
    TxtNote->clear();
    // These are cleared first so that values from the previous employee do not remain when this
    // one has no row.
    m_owner->clear();
    ChkPremio->setChecked(false);
    Db::Recordset rs;
    if (!BasData::OpenRecordset(rs, BonusPremio::premioQuery(m_employeeId)))
        return false;
    // No premium row exists yet, so the opening values are a default Money and false. A save with
    // another amount, or with the flag checked, then writes history notes. The date starts at the
    // work date.
    if (rs.isEmpty()) {
        m_openingValue = Money();
        m_openingActive = false;
        DtPremioDate->setDate(BasMain::WorkDate);
        m_isFirstEntry = true;
    } else {
        // Only the first row is read. Its value and flag are kept so that the save can decide
        // which history notes to write.
        m_openingValue = Money::fromDb(rs.value(0, QStringLiteral("Value")));
        m_openingActive = rs.value(0, QStringLiteral("Active")).toInt() != 0;
        DtPremioDate->setDate(Db::toDate(rs.value(0, QStringLiteral("Date"))));
        TxtValue->setText(m_openingValue.toPlain());
        TxtNote->setPlainText(rs.value(0, QStringLiteral("Note")).toString());
        m_owner->set(rs.value(0, QStringLiteral("OwnerID")).toInt(), rs.value(0, QStringLiteral("OwnerName")).toString());
        ChkPremio->setChecked(m_openingActive);
        m_isFirstEntry = false;
    }
    TxtEmp->setText(EmpName);
    CmdSave->setEnabled(false); // filling the controls has enabled it
    return true;
}

void PremioEditor::ShowDialog(const QString &EmpName)
{
    if (!Prepare(EmpName))
        return;
    SSTab->setCurrentIndex(0);
    // Each opening starts on the first tab with the cursor in the amount box.
    TxtValue->setFocus();
    Form->exec();
}

void PremioEditor::CmdOwner_Click()
{
    m_owner->pick(Form);
}

void PremioEditor::OBjOwner_SelectComplete(int EmpID, const QString &EmpName)
{
    m_owner->set(EmpID, EmpName);
}

void PremioEditor::CmdSave_Click()
{
    if (MsgBox(chooseText({.pelmora = "Are you sure that you want to modify this employee's promotion informations?",
                           .corlanth = "Tem certeza que você deseja modificar a informação de promoção deste empregado?"}),
               MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // An owner id of 0 means no one was picked. This refusal comes after the confirmation question
    // has already been asked.
    if (m_owner->id() == 0) {
        MsgBox(chooseText({.pelmora = "You have to say how gave ordem to update this promotion.",
                           .corlanth = "Você tem que dizer como a ordem dada para atualizar esta promoção."}),
               MsgIcon::Information);
        return;
    }
    // checkedAmount gives nothing for text it rejects, and the save then stops with TypedNumber's
    // message.
    const std::optional<Money> value = TypedNumber::checkedAmount(TxtValue->text());
    if (!value) {
        MsgBox(TypedNumber::invalidInputText(), MsgIcon::Information);
        return;
    }
    BonusPremio::PremioRow row;
    row.employeeId = m_employeeId;
    row.date = DtPremioDate->date();
    row.value = *value;
    row.note = TxtNote->toPlainText();
    row.active = ChkPremio->isChecked();
    row.orderOf = m_owner->id();
    row.userId = BasSecurity::CurrentUserID;
    QStringList notes;
    // Notes are written only for real changes. The value note quotes the opening amount and the
    // new text as typed; the active note gives the new state. When neither changed, the row is
    // still saved, with no history.
    if (row.value != m_openingValue)
        notes << BonusPremio::premioValueNote(m_openingValue, TxtValue->text(), BasSecurity::CurrentUserName, TxtOwner->text());
    if (row.active != m_openingActive)
        notes << BonusPremio::premioActiveNote(row.active, BasSecurity::CurrentUserName, TxtOwner->text());
    QString error;
    // On failure the dialog stays open with its edits, so the user can retry.
    if (!BonusPremio::savePremio(row, notes, &error)) {
        BasData::ShowSqlFailure(error);
        return;
    }
    // Form is hidden before SaveComplete is emitted and accepted after it, so exec() in ShowDialog
    // returns only after the emit.
    Form->hide();
    emit SaveComplete(row.value, row.active);
    Form->accept();
}
