/*
 * Builds and drives a modal editor for one employee's single bonus row. The constructor lays out
 * one tab of labelled controls through EditorForm and connects every edit to enable Save. Prepare
 * checks the bonus right and fills the month and year lists. It then either loads the stored bonus
 * or sets defaults from the work date, and records whether this is a first entry and what the
 * opening amount is. CmdSave_Click compares against those two values to decide whether a history
 * note is saved with the row. The employee id must be set before Prepare, because the bonus query
 * is built from m_employeeId.
 */
#include "BonusEditor.h"
#include "BasData.h"
#include "BasDataWidgets.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "BonusPremio.h"
#include "Db.h"
#include "EditorForm.h"
#include "PayrollQueries.h"
#include "PayrollSettings.h"
#include "Prompter.h"
#include "Rights.h"
#include "TextChoice.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

namespace {

// Makes an empty named combo box of a given minimum width; Prepare fills it later with items whose
// data is an ID.
QComboBox *periodList(const char *name, QWidget *parent, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setMinimumWidth(width);
    return c;
}

} // namespace

BonusEditor::BonusEditor(QWidget *owner)
    : FrmBonus(owner),
      m_frame(owner, QStringLiteral("FrmBonus"), chooseText({.pelmora = "Bonus editor", .corlanth = "Bonus Editor"}))
{
    // Form and SSTab point into m_frame's dialog: Cancel rejects this Form and a successful save
    // accepts it.
    Form = m_frame.window();
    SSTab = m_frame.tabs();
    QWidget *page = m_frame.addPage(QStringLiteral("Bonus info"));
    auto *grid = new QGridLayout(page);

    TxtEmp = new QLineEdit(page);
    TxtEmp->setObjectName(QStringLiteral("TxtEmp"));
    // The employee name only comes from ShowDialog's argument, so the operator cannot type it.
    TxtEmp->setReadOnly(true);
    TxtEmp->setMinimumWidth(300);
    TxtBonusValue = new QLineEdit(page);
    TxtBonusValue->setObjectName(QStringLiteral("TxtBonusValue"));
    TxtBonusValue->setAlignment(Qt::AlignRight);
    TxtBonusValue->setMaximumWidth(160);
    DtBonusDate = EditorForm::dateBox(QStringLiteral("DtBonusDate"), page);
    DtBonusDate->setMaximumWidth(160);
    // Each end of the period is a month box and a year box; after Prepare, their item data holds
    // the month ID or the year number that the save writes.
    CboBonusFromMonth = periodList("CboBonusFromMonth", page, 130);
    CboBonusFromYear = periodList("CboBonusFromYear", page, 80);
    CboBonusToMonth = periodList("CboBonusToMonth", page, 130);
    CboBonusToYear = periodList("CboBonusToYear", page, 80);
    // TxtOwner and CmdOwner are taken from the picker, which also keeps the chosen id; the save
    // checks and writes that id, not the shown name.
    m_owner = std::make_unique<EditorForm::OwnerPicker>(QStringLiteral("TxtOwner"), QStringLiteral("CmdOwner"), page);
    TxtOwner = m_owner->name();
    CmdOwner = m_owner->button();
    // Buttons without autoDefault are not pressed by Enter in a text box, so Save and the picker
    // open only on purpose.
    CmdOwner->setAutoDefault(false);
    TxtBonusNote = EditorForm::noteBox(QStringLiteral("TxtBonusNote"), page, 90);

    EditorForm::addRow(grid, chooseText({.pelmora = "Employee", .corlanth = "Empregado"}), TxtEmp);
    EditorForm::addRow(grid, chooseText({.pelmora = "Valor ($)", .corlanth = "Valor"}), TxtBonusValue);
    EditorForm::addRow(grid, chooseText({.pelmora = "Date", .corlanth = "Data"}), DtBonusDate);
    auto *from = new QHBoxLayout;
    from->addWidget(CboBonusFromMonth);
    from->addWidget(CboBonusFromYear);
    from->addStretch();
    // The layout overload takes the parent explicitly, because a layout has no parent widget to
    // give the label.
    EditorForm::addRow(grid, chooseText({.pelmora = "De mes", .corlanth = "Apartir De Mes"}), from, page);
    auto *to = new QHBoxLayout;
    to->addWidget(CboBonusToMonth);
    to->addWidget(CboBonusToYear);
    to->addStretch();
    EditorForm::addRow(grid, chooseText({.pelmora = "Ate mes", .corlanth = "Para Mes"}), to, page);
    EditorForm::addRow(grid, chooseText({.pelmora = "Order of", .corlanth = "Ordem De"}), m_owner->row(), page);
    EditorForm::addRow(grid, chooseText({.pelmora = "Note", .corlanth = "Nota"}), TxtBonusNote);
    // Only the control column stretches, so labels keep their width and the controls take the
    // rest.
    grid->setColumnStretch(1, 1);

    CmdSave = new QPushButton(QStringLiteral("Guardar"), Form);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdSave->setAutoDefault(false);
    CmdCancel = new QPushButton(QStringLiteral("Cancelar"), Form);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setAutoDefault(false);
    m_frame.addButtons(CmdSave, CmdCancel);

    // Combo boxes report through activated, which fires only for the operator's picks. The text,
    // date and note signals also fire when Prepare fills the controls, which is why Prepare
    // disables Save again at its end.
    connect(TxtBonusValue, &QLineEdit::textChanged, this, &BonusEditor::edited);
    connect(TxtOwner, &QLineEdit::textChanged, this, &BonusEditor::edited);
    connect(TxtBonusNote, &QPlainTextEdit::textChanged, this, &BonusEditor::edited);
    connect(DtBonusDate, &QDateEdit::dateChanged, this, &BonusEditor::edited);
    for (QComboBox *c : {CboBonusFromMonth, CboBonusFromYear, CboBonusToMonth, CboBonusToYear})
        connect(c, &QComboBox::activated, this, &BonusEditor::edited);
    connect(CmdSave, &QPushButton::clicked, this, &BonusEditor::CmdSave_Click);
    // Cancel rejects the dialog directly, so no SaveComplete is emitted.
    connect(CmdCancel, &QPushButton::clicked, Form, &QDialog::reject);
    connect(CmdOwner, &QPushButton::clicked, this, &BonusEditor::CmdOwner_Click);
}

void BonusEditor::edited()
{
    // Save starts disabled after every Prepare, so it can only be pressed once something has
    // changed.
    CmdSave->setEnabled(true);
}

bool BonusEditor::Prepare(const QString &EmpName)
{
    // The right is checked before any control is touched; false keeps ShowDialog from opening the
    // form.
    if (!BasSecurity::HasRight(Right::Bonus)) {
        MsgBox(chooseText({.pelmora = "Permission denied.", .corlanth = "Acesso negado"}), MsgIcon::Critical);
        return false;
    }
    CmdSave->setEnabled(false);
    TxtEmp->setText(EmpName);
    TxtBonusValue->clear();
    TxtBonusNote->clear();
    m_owner->clear();

    // If any of the three queries fails, the result is false and the dialog stays closed, with the
    // controls already cleared.
    Db::Recordset months, years, bonus;
    if (!BasData::OpenRecordset(months, PayrollQueries::months()) || !BasData::OpenRecordset(years, PayrollQueries::years()) ||
        !BasData::OpenRecordset(bonus, BonusPremio::bonusQuery(m_employeeId)))
        return false;
    for (QComboBox *c : {CboBonusFromMonth, CboBonusToMonth}) {
        c->clear();
        for (int r = 0; r < months.rowCount(); ++r)
            c->addItem(months.value(r, QStringLiteral("Name")).toString(), months.value(r, QStringLiteral("ID")).toInt());
        // Index 0 when the list has rows, otherwise -1; the save refuses any period box left at
        // -1.
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    for (QComboBox *c : {CboBonusFromYear, CboBonusToYear}) {
        c->clear();
        for (int r = 0; r < years.rowCount(); ++r) {
            // The year's ID column is used as the year itself, so the work date's year can be
            // matched against it directly.
            const int year = years.value(r, QStringLiteral("ID")).toInt();
            c->addItem(QString::number(year), year);
        }
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    // Selects the item whose data equals value, so a stored month ID of 3 picks the item added
    // with data 3, whatever its name.
    const auto select = [](QComboBox *c, const QVariant &value) { c->setCurrentIndex(BasData::FindItemDataIndex(c, value)); };

    // No stored row means a first entry: the date is the work date, and both ends of the period
    // are the work month and year.
    if (bonus.isEmpty()) {
        m_isFirstEntry = true;
        // The typed amount is later compared with this default Money to decide whether a history
        // note is written.
        m_openingValue = Money();
        DtBonusDate->setDate(BasMain::WorkDate);
        for (QComboBox *c : {CboBonusFromMonth, CboBonusToMonth})
            select(c, BasMain::WorkDate.month());
        for (QComboBox *c : {CboBonusFromYear, CboBonusToYear})
            select(c, BasMain::WorkDate.year());
    } else {
        m_isFirstEntry = false;
        // Only row 0 of the bonus query is read.
        m_openingValue = Money::fromDb(bonus.value(0, QStringLiteral("Value")));
        TxtBonusValue->setText(m_openingValue.toPlain());
        DtBonusDate->setDate(Db::toDate(bonus.value(0, QStringLiteral("Date"))));
        select(CboBonusFromMonth, bonus.value(0, QStringLiteral("StartMonthID")));
        select(CboBonusFromYear, bonus.value(0, QStringLiteral("StartYearID")));
        select(CboBonusToMonth, bonus.value(0, QStringLiteral("EndMonthID")));
        select(CboBonusToYear, bonus.value(0, QStringLiteral("EndYearID")));
        // Id and name are set together, so a loaded bonus passes the owner check without a new
        // pick.
        m_owner->set(bonus.value(0, QStringLiteral("OwnerID")).toInt(), bonus.value(0, QStringLiteral("OwnerName")).toString());
        TxtBonusNote->setPlainText(bonus.value(0, QStringLiteral("Note")).toString());
    }
    CmdSave->setEnabled(false); // filling the controls has enabled it
    return true;
}

void BonusEditor::ShowDialog(const QString &EmpName)
{
    // When Prepare fails (no right or a query failure), nothing is shown.
    if (!Prepare(EmpName))
        return;
    SSTab->setCurrentIndex(0);
    TxtBonusValue->setFocus();
    // Blocks until Save accepts or Cancel or Esc rejects.
    Form->exec();
}

void BonusEditor::CmdOwner_Click()
{
    // The chosen person is stored in m_owner, whose id is what the save checks.
    m_owner->pick(Form);
}

void BonusEditor::OBjOwner_SelectComplete(int EmpID, const QString &EmpName)
{
    // Has the same effect as a pick made through the owner button.
    m_owner->set(EmpID, EmpName);
}

void BonusEditor::CmdSave_Click()
{
    // The confirmation comes before every check, so answering No leaves all input untouched.
    if (MsgBox(chooseText({.pelmora = "Are you sure that you want to modify this employee's bonus informations?",
                           .corlanth = "Tem certeza que você deseja modificar a informação de bônus este empregado?"}),
               MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // An owner id of 0 means nobody has been chosen.
    if (m_owner->id() == 0) {
        MsgBox(chooseText({.pelmora = "You have to say how gave ordem to update the bonus.",
                           .corlanth = "Você tem que dizer como ter Ordem para atualizar o bônus."}),
               MsgIcon::Information);
        return;
    }
    const QString trueValue =
        chooseText({.pelmora = "Please specify a true value.", .corlanth = "Por favor, especifique um valor verdadeiro."});
    // The amount is empty when the text is not read as an amount; that and any period box without
    // a selection get the same message.
    const std::optional<Money> value = PayrollSettings::readAmount(TxtBonusValue->text());
    const QList<QComboBox *> period{CboBonusFromMonth, CboBonusFromYear, CboBonusToMonth, CboBonusToYear};
    if (!value || std::any_of(period.begin(), period.end(), [](const QComboBox *c) { return c->currentIndex() < 0; })) {
        MsgBox(trueValue, MsgIcon::Information);
        return;
    }
    BonusPremio::BonusRow row;
    row.employeeId = m_employeeId;
    row.date = DtBonusDate->date();
    row.value = *value;
    row.note = TxtBonusNote->toPlainText();
    row.orderOf = m_owner->id();
    row.userId = BasSecurity::CurrentUserID;
    // The period is stored as item data, so month IDs and year numbers are saved, not the shown
    // texts.
    row.startMonth = CboBonusFromMonth->currentData().toInt();
    row.startYear = CboBonusFromYear->currentData().toInt();
    row.endMonth = CboBonusToMonth->currentData().toInt();
    row.endYear = CboBonusToYear->currentData().toInt();
    // Whether the period covers the work date; it is passed on with SaveComplete.
    const bool active = BonusPremio::IsBonusActive(row.startMonth, row.startYear, row.endMonth, row.endYear, BasMain::WorkDate);
    QStringList notes;
    // A history note is added when the period is active, on a first entry, or when the amount
    // differs from the loaded one. A loaded 500 saved again as 500 in an inactive period adds no
    // note, while 600 does. The note is built from the shown texts.
    if (active || m_isFirstEntry || row.value != m_openingValue)
        notes << BonusPremio::bonusNote(TxtBonusValue->text(), CboBonusFromMonth->currentText(), CboBonusFromYear->currentText(),
                                        CboBonusToMonth->currentText(), CboBonusToYear->currentText(),
                                        BasSecurity::CurrentUserName, TxtOwner->text());
    QString error;
    // On failure the SQL error is shown and the dialog stays open with the operator's input.
    if (!BonusPremio::saveBonus(row, notes, &error)) {
        BasData::ShowSqlFailure(error);
        return;
    }
    // The form is hidden before SaveComplete so the handlers run with it off screen; accept then
    // ends the exec in ShowDialog.
    Form->hide();
    emit SaveComplete(row.value, active);
    Form->accept();
}
