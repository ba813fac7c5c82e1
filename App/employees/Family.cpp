/*
 * Shows one employee's children in a group box, with a detail panel and a rule that each edit is
 * written at once. ShowData reads the children into m_children and the list, and each list item
 * carries its child's ID in Qt::UserRole. Choosing an item fills the boxes through showChild. Each
 * edit (a flag click, the date or note losing the focus, an add or a rename) calls FamilyData with
 * the employee's ID and createdHere. stored() then either lets the caller update the cached Child,
 * or runs an undo that restores the box and shows the refusal or SQL failure. m_showing marks
 * boxes being filled by code, so those changes are never written back.
 */
#include "Family.h"
#include "BasData.h"
#include "BasGlobals.h"
#include "Clock.h"
#include "Db.h"
#include "EmployeeEditorLogic.h"
#include "FamilyData.h"
#include "Prompter.h"
#include "TextChoice.h"
#include "WallClock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QString alreadyExistsText()
{
    return chooseText({.pelmora = "This member already exists", .corlanth = "Este membro já existe"});
}

} // namespace

Family::Family(QWidget *parent) : QGroupBox(QStringLiteral("Filhos"), parent)
{
    setObjectName(QStringLiteral("Family1"));
    LV = new QListWidget(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setMinimumHeight(90);
    CmdInsert = new QPushButton(chooseText({.pelmora = "Filho novo", .corlanth = "Filho Novo"}), this);
    CmdInsert->setObjectName(QStringLiteral("CmdInsert"));
    // A button of the control never becomes the default of the window that hosts it: Enter in the
    // host's text boxes must not add a child.
    CmdInsert->setAutoDefault(false);
    LblDt = new QLabel(chooseText({.pelmora = "Data de nicemento", .corlanth = "Data de Nascimento"}), this);
    Dt = new QDateEdit(this);
    Dt->setObjectName(QStringLiteral("Dt"));
    Dt->setCalendarPopup(true);
    // The date box uses the same display format as the program's other dates.
    Dt->setDisplayFormat(WallClock::dateFormat());
    ChkSick = new QCheckBox(chooseText({.pelmora = "Dointe", .corlanth = "Doente"}), this);
    ChkSick->setObjectName(QStringLiteral("ChkSick"));
    ChkStudy = new QCheckBox(chooseText({.pelmora = "Estuda", .corlanth = "Estudando"}), this);
    ChkStudy->setObjectName(QStringLiteral("ChkStudy"));
    ChkWork = new QCheckBox(chooseText({.pelmora = "Trabalha", .corlanth = "Trabalhando"}), this);
    ChkWork->setObjectName(QStringLiteral("ChkWork"));
    ChkBenifit = new QCheckBox(
        chooseText({.pelmora = "Allow this member to benifit ...", .corlanth = "Permitir que este membro para beneficiar"}),
        this);
    ChkBenifit->setObjectName(QStringLiteral("ChkBenifit"));
    TxtNote = new QPlainTextEdit(this);
    TxtNote->setObjectName(QStringLiteral("TxtNote"));
    TxtNote->setMaximumHeight(60);
    TxtNote->setTabChangesFocus(true); // Tab leaves the note, as it leaves every other box
    // QPlainTextEdit has no editingFinished signal, so the note's focus loss is caught in
    // eventFilter instead.
    TxtNote->installEventFilter(this);

    auto *grid = new QGridLayout(this);
    // The list fills six rows of the first column, with the add button under it; the detail boxes
    // take columns 1 and 2.
    grid->addWidget(LV, 0, 0, 6, 1);
    grid->addWidget(CmdInsert, 6, 0);
    grid->addWidget(LblDt, 0, 1);
    grid->addWidget(Dt, 0, 2);
    grid->addWidget(ChkSick, 1, 1);
    grid->addWidget(ChkStudy, 1, 2);
    grid->addWidget(ChkWork, 2, 1);
    grid->addWidget(ChkBenifit, 3, 1, 1, 2);
    grid->addWidget(TxtNote, 4, 1, 3, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    connect(CmdInsert, &QPushButton::clicked, this, &Family::CmdInsert_Click);
    // Each change of the current entry refills the detail boxes from the cached child.
    connect(LV, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) { showChild(item); });
    connect(LV, &QListWidget::itemDoubleClicked, this, &Family::LV_DblClick);
    connect(Dt, &QDateEdit::editingFinished, this, &Family::Dt_LostFocus);
    // Only the operator's clicks write (clicked is not raised when a child is shown).
    connect(ChkSick, &QCheckBox::clicked, this, [this] { writeFlag(FamilyData::Flag::Sick, ChkSick, &Child::sick); });
    connect(ChkStudy, &QCheckBox::clicked, this, [this] { writeFlag(FamilyData::Flag::Studying, ChkStudy, &Child::studying); });
    connect(ChkWork, &QCheckBox::clicked, this, [this] { writeFlag(FamilyData::Flag::Working, ChkWork, &Child::working); });
    connect(ChkBenifit, &QCheckBox::clicked, this,
            [this] { writeFlag(FamilyData::Flag::Beneficiary, ChkBenifit, &Child::beneficiary); });
    // The date box starts at the program's work date when one is set, otherwise at today.
    Dt->setDate(BasMain::WorkDate.isValid() ? BasMain::WorkDate : appClock().today());
}

void Family::setEmployeeID(int id, bool createdHere)
{
    m_employeeId = id;
    m_createdHere = createdHere;
    ShowData();
}

void Family::ShowData()
{
    // The children are shown, and changed only by whom the editor lets change their employee.
    const bool locked = m_employeeId != 0 && FamilyData::refusal({m_employeeId, m_createdHere}).refused();
    Dt->setReadOnly(locked);
    TxtNote->setReadOnly(locked);
    // The reset date is set under m_showing, so Dt_LostFocus does not take it as an edit.
    m_showing = true;
    Dt->setDate(BasMain::WorkDate.isValid() ? BasMain::WorkDate : appClock().today());
    m_showing = false;
    LV->clear();
    m_children.clear();
    Db::Recordset rs;
    // A failed read leaves the list and cache empty, because both were cleared above.
    if (!BasData::OpenRecordset(rs, FamilyData::childrenQuery(m_employeeId)))
        return;
    for (int r = 0; r < rs.rowCount(); ++r) {
        Child c;
        c.id = rs.value(r, QStringLiteral("ID")).toInt();
        c.name = rs.value(r, QStringLiteral("Name")).toString();
        c.birth = Db::toDate(rs.value(r, QStringLiteral("BirthDate")));
        // Flags are stored as integers; any nonzero value counts as set.
        c.sick = rs.value(r, QStringLiteral("Sick")).toInt() != 0;
        c.studying = rs.value(r, QStringLiteral("Studying")).toInt() != 0;
        c.working = rs.value(r, QStringLiteral("Working")).toInt() != 0;
        c.beneficiary = rs.value(r, QStringLiteral("Beneficiary")).toInt() != 0;
        c.note = rs.value(r, QStringLiteral("Note")).toString();
        m_children << c;
        auto *item = new QListWidgetItem(c.name, LV);
        // The ID kept on the item links it to its cached Child; rows are never used as keys.
        item->setData(Qt::UserRole, c.id);
    }
    // Making the first row current raises currentItemChanged, which shows that child.
    if (LV->count() > 0)
        LV->setCurrentRow(0);
}

int Family::currentChild() const
{
    const QListWidgetItem *item = LV->currentItem();
    // A current item that is not also selected counts as no child, so clicks on the flags then
    // write nothing.
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

Family::Child *Family::child(int id)
{
    // The returned pointer points into m_children, so it must not be kept across ShowData or
    // AddMember, which change that list.
    for (Child &c : m_children)
        if (c.id == id)
            return &c;
    return nullptr;
}

void Family::showChild(QListWidgetItem *item)
{
    const Child *c = item ? child(item->data(Qt::UserRole).toInt()) : nullptr;
    if (!c)
        return;
    m_showing = true;
    // A child without a birth date leaves the date box showing its previous value.
    if (c->birth.isValid())
        Dt->setDate(c->birth);
    ChkSick->setChecked(c->sick);
    ChkStudy->setChecked(c->studying);
    ChkWork->setChecked(c->working);
    ChkBenifit->setChecked(c->beneficiary);
    TxtNote->setPlainText(c->note);
    m_showing = false;
}

// Asks only for the refusal, without writing anything; stored() handles the answer like the
// outcome of a write.
bool Family::mayChange(const std::function<void()> &undo)
{
    FamilyData::Outcome asked;
    asked.refusal = FamilyData::refusal({m_employeeId, m_createdHere});
    return stored(asked, undo);
}

bool Family::stored(const FamilyData::Outcome &outcome, const std::function<void()> &undo)
{
    if (outcome.ok())
        return true;
    // The box shows the stored value again before the message takes the focus away.
    if (undo) {
        m_showing = true;
        undo();
        m_showing = false;
    }
    if (outcome.refusal.refused())
        MsgBox(outcome.refusal.text, outcome.refusal.icon);
    else
        BasData::ShowSqlFailure(outcome.error);
    return false;
}

void Family::writeFlag(FamilyData::Flag which, QCheckBox *box, bool Child::*flag)
{
    Child *c = child(currentChild());
    if (!c)
        return; // no child selected: the click writes nothing
    const bool on = box->isChecked();
    // On refusal or failure the box is put back to the cached value. Only a stored write updates
    // the cache.
    if (stored(FamilyData::setFlag({m_employeeId, m_createdHere}, c->id, which, on), [&] { box->setChecked(c->*flag); }))
        c->*flag = on;
}

void Family::Dt_LostFocus()
{
    Child *c = child(currentChild());
    // No write happens while boxes are being filled, or when the date equals the cached one.
    if (!c || m_showing || Dt->date() == c->birth)
        return;
    const QDate birth = Dt->date();
    if (stored(FamilyData::setBirthDate({m_employeeId, m_createdHere}, c->id, birth), [&] { Dt->setDate(c->birth); }))
        c->birth = birth;
}

void Family::TxtNote_LostFocus()
{
    Child *c = child(currentChild());
    // Comparing with the cached note keeps each focus loss from writing the same text again.
    if (!c || TxtNote->toPlainText() == c->note)
        return;
    const QString note = TxtNote->toPlainText();
    if (stored(FamilyData::setNote({m_employeeId, m_createdHere}, c->id, note), [&] { TxtNote->setPlainText(c->note); }))
        c->note = note;
}

bool Family::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TxtNote && event->type() == QEvent::FocusOut)
        TxtNote_LostFocus();
    // The event is passed on, so the note still handles its own focus loss.
    return QGroupBox::eventFilter(watched, event);
}

bool Family::nameTaken(const QString &name, int exceptId) const
{
    for (int i = 0; i < LV->count(); ++i) {
        const QListWidgetItem *item = LV->item(i);
        // Callers pass the name already upper-cased. exceptId skips the entry being renamed, so
        // renaming "ANA" to "ana" (which becomes "ANA") is not refused.
        if (item->data(Qt::UserRole).toInt() != exceptId && item->text().toUpper() == name)
            return true;
    }
    return false;
}

void Family::CmdInsert_Click()
{
    AddMember();
}

void Family::AddMember()
{
    // An employee ID of 0 means the host has not set an employee yet.
    if (m_employeeId == 0) {
        MsgBox(chooseText({.pelmora = "You have to verify the emloyee first!",
                           .corlanth = "Você tem que verificar o empregado primeiro!"}),
               MsgIcon::Information);
        return;
    }
    if (!mayChange())
        return;
    // A cancelled prompt gives nullopt, and a name of only blanks is ignored as well.
    const std::optional<QString> answer = prompter().input(QStringLiteral("Enter the name:"), QString(), QString());
    if (!answer || answer->trimmed().isEmpty())
        return;
    // Upper case, blanks kept: " ANA" and "ANA" are two names.
    const QString name = answer->toUpper();
    if (nameTaken(name, 0)) {
        MsgBox(alreadyExistsText(), MsgIcon::None, MsgButtons::Ok);
        return;
    }
    const QDate today = appClock().today();
    // The new child's birth date is today; the data layer returns its new ID in newId.
    const FamilyData::Outcome r = FamilyData::addChild({m_employeeId, m_createdHere}, name, today);
    if (!stored(r))
        return;
    Child c;
    c.id = r.newId;
    c.name = name;
    c.birth = today;
    // The cached child has every flag cleared and no note, which matches the boxes reset below.
    m_children << c;
    auto *item = new QListWidgetItem(name, LV);
    item->setData(Qt::UserRole, c.id);
    // Becoming current runs showChild; the boxes are then set explicitly under m_showing.
    LV->setCurrentItem(item);
    m_showing = true;
    Dt->setDate(today);
    ChkSick->setChecked(false);
    ChkStudy->setChecked(false);
    ChkWork->setChecked(false);
    ChkBenifit->setChecked(false);
    TxtNote->clear();
    m_showing = false;
}

void Family::LV_DblClick(QListWidgetItem *item)
{
    if (!item || !mayChange())
        return;
    // The prompt starts from the entry's current name.
    const std::optional<QString> answer = prompter().input(QStringLiteral("Escreve o nome correcto:"), QString(), item->text());
    if (!answer || answer->trimmed().isEmpty())
        return;
    // Unlike AddMember, the rename trims blanks first, so " ana " becomes "ANA".
    const QString name = answer->trimmed().toUpper();
    const int id = item->data(Qt::UserRole).toInt();
    if (nameTaken(name, id)) {
        MsgBox(alreadyExistsText(), MsgIcon::None, MsgButtons::Ok);
        return;
    }
    if (!stored(FamilyData::rename({m_employeeId, m_createdHere}, id, name)))
        return; // the entry keeps its old name
    item->setText(name);
    if (Child *c = child(id))
        c->name = name;
}
