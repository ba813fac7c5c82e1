/*
 * Edits one employee's record in a dialog. ShowDialog runs Prepare and then exec. Prepare refills
 * the lookup and branch combos, then either sets design defaults for a new employee or reads row
 * m_recordId through LoadRecord. LoadRecord applies the spouse, bank and start-date rules and
 * keeps form() in m_loaded. The event filter sends a double-click on the picture to IMG_DblClick,
 * sends F11/F12 on maintained lookup combos to AddLookupEntry or RenameLookupEntry, and swallows
 * input on locked combos. PhotoStep writes the photo after the row is stored. moveAlongList steps
 * through the list window's rows. m_createdId, cleared on each Prepare, marks the employee created
 * in this editor, whose rights then decide the family and photo writes.
 */
#include "FrmEmpEdit.h"
#include "BasData.h"
#include "BasDataWidgets.h"
#include "BasLanguage.h"
#include "BasSecurity.h"
#include "Clock.h"
#include "Db.h"
#include "EmployeeListModel.h"
#include "EmployeePhoto.h"
#include "FailureLog.h"
#include "Family.h"
#include "FrmEmployee.h"
#include "FrmSelectEmp.h"
#include "LookupMaintenance.h"
#include "Prompter.h"
#include "ShellCommands.h"
#include "TextChoice.h"
#include "WallClock.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

namespace {

QString moneyText(const QVariant &v)
{
    // Money::fromDb turns the column value into a money amount, and toPlain gives its plain text.
    return Money::fromDb(v).toPlain();
}

QString numberText(const QVariant &v)
{
    // A null value shows as "0". Otherwise up to 15 significant digits are shown without trailing
    // zeros, so 2.50 shows as "2.5".
    return v.isNull() ? QStringLiteral("0") : QString::number(v.toDouble(), 'g', 15);
}

} // namespace

FrmEmpEdit::FrmEmpEdit(QWidget *parent) : QDialog(parent)
{
    buildWindow();
    connect(CmdSave, &QPushButton::clicked, this, &FrmEmpEdit::CmdSave_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmEmpEdit::CmdCancel_Click);
    connect(CmdNext, &QPushButton::clicked, this, &FrmEmpEdit::CmdNext_Click);
    connect(CmdPrevious, &QPushButton::clicked, this, &FrmEmpEdit::CmdPrevious_Click);
    connect(CmdPartner, &QPushButton::clicked, this, &FrmEmpEdit::CmdPartner_Click);
    connect(CmdClearPic, &QPushButton::clicked, this, &FrmEmpEdit::CmdClearPic_Click);
    // Only the operator's clicks and choices act (not the loading of a record).
    connect(ChkPartner, &QCheckBox::clicked, this, &FrmEmpEdit::ChkPartner_Click);
    connect(ChkBank, &QCheckBox::clicked, this, &FrmEmpEdit::ChkBank_Click);
    connect(CboEstadoCivil, &QComboBox::activated, this, &FrmEmpEdit::CboEstadoCivil_Click);
    // The date box is enabled only while the check box is both ticked and itself enabled.
    connect(ChkStart, &QCheckBox::toggled, DtStart, [this](bool on) { DtStart->setEnabled(on && ChkStart->isEnabled()); });
}

FrmEmpEdit::~FrmEmpEdit() = default;

std::optional<int> FrmEmpEdit::selectedKey(const QComboBox *combo)
{
    // A box with nothing chosen gives nullopt, which compares unequal to every key, including 0.
    if (!combo || combo->currentIndex() < 0)
        return std::nullopt;
    return combo->currentData().toInt();
}

// ---- showing and loading ----------------------------------------------------------------------

void FrmEmpEdit::ShowDialog(const QString &ponto)
{
    // Prepare must fill the boxes before exec shows the dialog modally.
    Prepare(ponto);
    exec();
}

void FrmEmpEdit::Prepare(const QString &ponto)
{
    LoadLookups();
    // Each showing starts at the top of the scrolled details.
    Details->verticalScrollBar()->setValue(0);
    if (!ponto.isEmpty())
        CboPonto->setCurrentIndex(CboPonto->findText(ponto));
    // Cleared before loading, so a fresh showing never treats its employee as created here.
    m_createdId = 0;
    if (m_isNew)
        setNewDefaults();
    else
        LoadRecord();
    // The start date is set by an administrator only (then it can be changed here).
    ChkStart->setEnabled(BasSecurity::CurrentUserIsAdmin);
    DtStart->setEnabled(BasSecurity::CurrentUserIsAdmin && ChkStart->isChecked());
    // eventFilter reads m_locked to swallow keys, clicks and wheel turns on these combos.
    m_locked.clear();
    if (isCorlanth()) {
        // Corlanth: the money boxes follow the operator's rights.
        const bool money = BasSecurity::HasRight(Right::MoneyAndSalaryEffect);
        const bool overtime = BasSecurity::HasRight(Right::Overtime);
        // Transport and other bonus follow the money right, extra time follows the overtime right,
        // and a disabled box is also greyed.
        for (auto [box, on] : {std::pair{TxtTransport, money}, {TxtOtherBonus, money}, {TxtExtraTime, overtime}}) {
            box->setEnabled(on);
            setBoxWhite(box, on);
        }
    } else {
        // Branch moves and category changes are list actions.
        m_locked = {CboPonto, CboCategory};
    }
}

void FrmEmpEdit::LoadLookups()
{
    for (const EmpEdit::LookupBox &b : EmpEdit::lookupBoxes()) {
        // Each combo is found by its object name, so a lookup box the window lacks is skipped.
        auto *combo = findChild<QComboBox *>(QLatin1String(b.combo));
        if (!combo)
            continue; // not in this edition
        combo->clear();
        Db::Recordset rs;
        if (!BasData::OpenRecordset(rs, EmpEdit::lookupQuery(b)))
            continue;
        // Each item's data holds the row's ID. Index -1 afterwards leaves nothing chosen until a
        // record or a default picks one.
        for (int r = 0; r < rs.rowCount(); ++r)
            combo->addItem(rs.value(r, QStringLiteral("Name")).toString(), rs.value(r, QStringLiteral("ID")).toInt());
        combo->setCurrentIndex(-1);
    }
    CboPonto->clear();
    Db::Recordset rs;
    // Only the branches the query returns for the current user are offered.
    if (!BasData::OpenRecordset(rs, EmpEdit::branchQuery(BasSecurity::CurrentUserID)))
        return;
    for (int r = 0; r < rs.rowCount(); ++r)
        CboPonto->addItem(rs.value(r, QStringLiteral("Name")).toString(), rs.value(r, QStringLiteral("ID")).toInt());
    CboPonto->setCurrentIndex(-1);
}

void FrmEmpEdit::setNewDefaults()
{
    // Every showing for a new employee starts from the design values.
    for (QLineEdit *box :
         {TxtPass, TxtName, TxtBilhete, TxtApresentator, TxtTel1, TxtTel2, TxtAddress, TxtFixednote, TxtVarNote, TxtConta})
        if (box)
            box->clear();
    for (QLineEdit *box : {TxtTransport, TxtExtraTime, TxtOtherBonus})
        box->setText(QStringLiteral("0"));
    for (QCheckBox *box : {ChkActive, ChkEnglish, ChkFrensh, ChkTax, ChkIRT, ChkSS})
        if (box)
            box->setChecked(false);
    if (LblEndDate)
        LblEndDate->clear();
    m_apresentatorTag.clear();
    Family1->setEmployeeID(0);
    const QDate today = appClock().today();
    // 6570 days is 18 × 365, so a new employee's birth date starts about eighteen years back.
    DtBirth->setDate(today.addDays(-6570));
    DtApplication->setDate(today.addDays(-10));
    setStartDate(today);
    // The date behind DtPolitine starts 180 days ahead, and the application date 10 days back.
    if (DtPolitine)
        DtPolitine->setDate(today.addDays(180));
    ChkPartner->setChecked(false);
    ChkPartner->setEnabled(false);
    TxtPartner->clear();
    TxtPartner->setEnabled(false);
    setBoxWhite(TxtPartner, false);
    CmdPartner->setEnabled(false);
    m_partnerTag.clear();
    // Resetting the remembered state makes the first marital-state choice always count as a
    // change.
    m_spouseState.reset();
    // A null bank ID turns the bank off and empties the bank and account boxes.
    applyBankRule(QVariant(), QVariant());
    m_storedEstadoCivil = QVariant();
    // A new employee has no loaded snapshot to compare with.
    m_loaded.reset();
    showPicture(QImage());
}

void FrmEmpEdit::setBoxWhite(QWidget *box, bool white)
{
    QPalette p = box->palette();
    // An editable box gets a white background; a disabled one takes the window's button colour.
    p.setColor(QPalette::Base, white ? QColor(Qt::white) : palette().color(QPalette::Button));
    box->setPalette(p);
}

void FrmEmpEdit::setStartDate(const QDate &d)
{
    // A missing date leaves the box unticked, while the date box still shows today.
    ChkStart->setChecked(d.isValid());
    DtStart->setDate(d.isValid() ? d : appClock().today());
}

bool FrmEmpEdit::LoadRecord(bool *gone)
{
    Db::Recordset rs;
    if (!BasData::OpenRecordset(rs, EmpEdit::recordQuery(m_recordId)))
        return false;
    // An empty result sets gone, which tells a removed employee apart from a failed read (false
    // with gone untouched).
    if (rs.isEmpty()) {
        if (gone)
            *gone = true;
        return false;
    }
    rs.moveFirst();
    // The family control is changed under the rights of a save of this employee.
    Family1->setEmployeeID(m_recordId, m_createdId != 0 && m_recordId == m_createdId);
    LoadPhoto(m_recordId);
    const auto key = [&rs](QComboBox *combo, const char *column) {
        if (combo)
            combo->setCurrentIndex(BasData::FindItemDataIndex(combo, rs[QLatin1String(column)]));
    };
    const auto str = [&rs](const char *column) { return rs[QLatin1String(column)].toString(); };
    if (TxtApresentator) {
        // A null presenter leaves the tag empty, so no presenter link is kept.
        m_apresentatorTag = rs[QStringLiteral("ApresentatorID")].isNull() ? QString() : str("ApresentatorID");
        TxtApresentator->setText(str("Apresentator"));
    }
    TxtPass->setText(str("ID"));
    TxtName->setText(str("Name"));
    key(CboPonto, "PontoID");
    key(CboDepartment, "DepartmentID");
    key(CboCategory, "CategoryID");
    key(CboStatus, "StatusID");
    key(CboGroup, "GroupID");
    TxtBilhete->setText(str("Bilhete"));
    TxtTel1->setText(str("Tel1"));
    TxtTel2->setText(str("Tel2"));
    ChkActive->setChecked(rs[QStringLiteral("Active")].toInt() != 0);
    key(CboNationality, "NationalityID");
    key(CboProvince, "OriginalStateID");
    key(CboVillage, "VillageID");
    TxtAddress->setText(str("Address"));
    key(CboGender, "GenderID");
    key(CboEstadoCivil, "EstadoCivilID");
    // The raw stored value is kept, whatever the combo could match.
    m_storedEstadoCivil = rs[QStringLiteral("EstadoCivilID")];
    key(CboParent, "ParentID");
    TxtTransport->setText(moneyText(rs[QStringLiteral("Transport")]));
    TxtExtraTime->setText(numberText(rs[QStringLiteral("ExtraTime")]));
    TxtOtherBonus->setText(moneyText(rs[QStringLiteral("OtherBonus")]));

    // The spouse rule.
    if (selectedKey(CboEstadoCivil) == EmpEdit::Married) {
        ChkPartner->setEnabled(true);
        TxtPartner->setEnabled(true);
        if (rs[QStringLiteral("WorkRelationID")].isNull()) {
            TxtPartner->setText(str("OutWorkRelationName"));
            m_partnerTag.clear();
            TxtPartner->setReadOnly(false);
            setBoxWhite(TxtPartner, true);
            ChkPartner->setChecked(false);
            CmdPartner->setEnabled(false);
        } else {
            TxtPartner->setText(str("WorkRelationName"));
            m_partnerTag = str("WorkRelationID");
            TxtPartner->setReadOnly(true);
            setBoxWhite(TxtPartner, false);
            ChkPartner->setChecked(true);
            CmdPartner->setEnabled(true);
        }
    } else {
        ChkPartner->setChecked(false);
        ChkPartner->setEnabled(false);
        TxtPartner->clear();
        m_partnerTag.clear();
        TxtPartner->setEnabled(false);
        setBoxWhite(TxtPartner, false);
        CmdPartner->setEnabled(false);
    }
    // Remembering the loaded state lets CboEstadoCivil_Click ignore a re-choice of the same state.
    m_spouseState = selectedKey(CboEstadoCivil);
    applyBankRule(rs[QStringLiteral("BancoID")], rs[QStringLiteral("NoConta")]);
    if (ChkTax)
        ChkTax->setChecked(rs[QStringLiteral("Taxable")].toInt() != 0);
    const auto date = [&rs](QDateEdit *box, const char *column) {
        if (!box)
            return;
        const QDate d = Db::toDate(rs[QLatin1String(column)]);
        // A missing date shows as the box's minimum date, which eventFilter treats as an empty
        // box.
        box->setDate(d.isValid() ? d : box->minimumDate());
    };
    date(DtBirth, "BirthDate");
    date(DtApplication, "ApplicationDate");

    // The start-date rule: a stored start date is not changed here; a missing one may be set.
    const QDate start = Db::toDate(rs[QStringLiteral("StartDate")]);
    setStartDate(start);
    ChkStart->setEnabled(!start.isValid());
    DtStart->setEnabled(!start.isValid() && ChkStart->isChecked());

    date(DtPolitine, "Politine");
    key(CboEducation, "EducationStatusID");
    key(CboProffession, "ProfessionID");
    TxtFixednote->setText(str("FixedNote"));
    TxtVarNote->setText(str("VarNote"));
    ChkEnglish->setChecked(rs[QStringLiteral("English")].toInt() != 0);
    ChkFrensh->setChecked(rs[QStringLiteral("Frensh")].toInt() != 0);
    if (ChkIRT) {
        ChkIRT->setChecked(rs[QStringLiteral("applyirt")].toInt() != 0);
        ChkSS->setChecked(rs[QStringLiteral("applyss")].toInt() != 0);
        const QDate end = Db::toDate(rs[QStringLiteral("EndDate")]);
        // LblEndDate shows the end date as text; it is only shown, not edited.
        LblEndDate->setText(WallClock::shownDate(end));
    }
    // Snapshot of the boxes as loaded.
    m_loaded = form();
    return true;
}

void FrmEmpEdit::applyBankRule(const QVariant &bancoId, const QVariant &noConta)
{
    // Both null and invalid variants mean no bank.
    const bool bank = !bancoId.isNull() && bancoId.isValid();
    ChkBank->setChecked(bank);
    // The bank is found by its ID in the combo's item data.
    CboBanco->setCurrentIndex(bank ? BasData::FindItemDataIndex(CboBanco, bancoId) : -1);
    CboBanco->setEnabled(bank);
    TxtConta->setEnabled(bank);
    TxtConta->setText(bank ? noConta.toString() : QString());
    setBoxWhite(CboBanco, bank);
    setBoxWhite(TxtConta, bank);
}

// ---- reacting to the operator -----------------------------------------------------------------

void FrmEmpEdit::CboEstadoCivil_Click()
{
    // Choosing the state the box already showed changes nothing: the spouse stays as it was.
    if (selectedKey(CboEstadoCivil) == m_spouseState)
        return;
    // A real change always unticks the partner box and clears the name and link. Example: going
    // from married to single empties TxtPartner and disables the spouse controls.
    m_spouseState = selectedKey(CboEstadoCivil);
    const bool married = m_spouseState == EmpEdit::Married;
    ChkPartner->setEnabled(married);
    ChkPartner->setChecked(false);
    TxtPartner->setEnabled(married);
    TxtPartner->setReadOnly(false);
    setBoxWhite(TxtPartner, married);
    CmdPartner->setEnabled(married);
    TxtPartner->clear();
    m_partnerTag.clear();
}

void FrmEmpEdit::ChkPartner_Click()
{
    // Each click, ticking or unticking, drops the name and the link typed or chosen before.
    TxtPartner->clear();
    m_partnerTag.clear();
    const bool picked = ChkPartner->isChecked();
    // Ticked: the spouse is an employee, chosen with the picker; cleared: the name is typed.
    TxtPartner->setReadOnly(picked);
    setBoxWhite(TxtPartner, !picked);
    CmdPartner->setEnabled(picked);
}

void FrmEmpEdit::CmdPartner_Click()
{
    // The picker is created once and reused, so its connection is made only once.
    if (!ObjPartner) {
        ObjPartner = new FrmSelectEmp(this);
        connect(ObjPartner, &FrmSelectEmp::SelectComplete, this, [this](int id, const QString &name) {
            // A spouse chosen from the employees is an employee: the check box says so, and the
            // save keeps the link, whichever was done first.
            TxtPartner->setText(name);
            // The link is kept as the chosen ID in text form.
            m_partnerTag = QString::number(id);
            ChkPartner->setChecked(true);
            TxtPartner->setReadOnly(true);
            setBoxWhite(TxtPartner, false);
        });
    }
    ObjPartner->ShowDialog();
}

void FrmEmpEdit::Label25_Click()
{
    if (!TxtApresentator)
        return;
    // A window without the presenter box ignores the click.
    if (!ObjApresentator) {
        ObjApresentator = new FrmSelectEmp(this);
        connect(ObjApresentator, &FrmSelectEmp::SelectComplete, this, [this](int id, const QString &name) {
            TxtApresentator->setText(name);
            m_apresentatorTag = QString::number(id);
        });
    }
    ObjApresentator->ShowDialog();
}

void FrmEmpEdit::ChkBank_Click()
{
    // Unticking also empties the account and drops the chosen bank.
    const bool bank = ChkBank->isChecked();
    CboBanco->setEnabled(bank);
    TxtConta->setEnabled(bank);
    setBoxWhite(CboBanco, bank);
    setBoxWhite(TxtConta, bank);
    if (!bank) {
        TxtConta->clear();
        CboBanco->setCurrentIndex(-1);
    }
}

bool FrmEmpEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the event, so the picture label itself never sees the double-click.
    if (watched == IMG && event->type() == QEvent::MouseButtonDblClick) {
        IMG_DblClick();
        return true;
    }
    if (Label25 && watched == Label25 && event->type() == QEvent::MouseButtonRelease) {
        Label25_Click();
        return true;
    }
    // A date box that shows no date keeps Tab to itself (it has no day, month or year to step
    // through): Tab and Shift+Tab go on to the next or previous field as everywhere else.
    if (auto *date = qobject_cast<QDateEdit *>(watched); date && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Ctrl+Tab and Alt+Tab keep their usual meaning. Only a box showing its minimum date with
        // special text, so an empty-looking date, is handled.
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && date->date() == date->minimumDate() &&
            !date->specialValueText().isEmpty()) {
            // Plain Tab moves forward; Shift+Tab or Backtab moves back.
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    auto *combo = qobject_cast<QComboBox *>(watched);
    if (combo && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        const EmpEdit::LookupBox *box = EmpEdit::lookupBox(combo->objectName());
        // F11 adds and F12 renames, and only on lookup boxes marked as maintained.
        if ((k == Qt::Key_F11 || k == Qt::Key_F12) && box && box->maintained) {
            if (k == Qt::Key_F11)
                AddLookupEntry(combo);
            else
                RenameLookupEntry(combo);
            return true;
        }
        // A locked box changes by no key; Tab, Esc and Enter go on as from any other box (Esc
        // closes the editor).
        if (m_locked.contains(combo) && k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Escape && k != Qt::Key_Return &&
            k != Qt::Key_Enter)
            return true;
    }
    // Clicks and wheel turns on a locked combo are swallowed, so its list neither opens nor
    // scrolls.
    if (combo && m_locked.contains(combo) &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::Wheel))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool FrmEmpEdit::focusNextPrevChild(bool next)
{
    // Once the base class has moved the focus, the scroll area brings the newly focused field into
    // view.
    if (!QDialog::focusNextPrevChild(next))
        return false;
    QWidget *now = focusWidget();
    if (now && Details->widget()->isAncestorOf(now))
        Details->ensureWidgetVisible(now);
    return true;
}

// ---- lookup maintenance -----------------------------------------------------------------------

void FrmEmpEdit::AddLookupEntry(QComboBox *combo)
{
    const EmpEdit::LookupBox *box = combo ? EmpEdit::lookupBox(combo->objectName()) : nullptr;
    if (!box || !box->maintained)
        return;
    // The order is: confirm first, then check the right, then ask for the text.
    if (MsgBox(chooseText({.pelmora = "Insert new entry ?", .corlanth = "Insira nova entrada ?"}), MsgIcon::Exclamation,
               MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    if (!BasSecurity::HasRight(Right::EditLookupTables)) {
        MsgBox(chooseText({.pelmora = "Access denied.", .corlanth = "Acesso negado."}), MsgIcon::Critical);
        return;
    }
    const std::optional<QString> typed = prompter().input(QStringLiteral("Type the new entry:"), QString(), QString());
    // Cancel or an empty text adds nothing.
    if (!typed || typed->isEmpty())
        return;
    QString error;
    // Any failure is logged with its reason, but the operator is always shown the duplicate-value
    // message.
    const std::optional<int> id = LookupMaintenance::addEntry(*box, *typed, &error);
    if (!id) {
        Log::failure(QStringLiteral("employee editor"),
                     QStringLiteral("new %1 entry refused: %2").arg(QString::fromLatin1(box->table), error));
        MsgBox(
            chooseText({.pelmora = "Can not insert dupplicate value.", .corlanth = "Não é possível inserir valor dupplicate."}),
            MsgIcon::Exclamation);
        return;
    }
    // The entry shows as typed until the editor is shown again.
    combo->addItem(*typed, *id);
    combo->setCurrentIndex(BasData::FindItemDataIndex(combo, *id));
}

void FrmEmpEdit::RenameLookupEntry(QComboBox *combo)
{
    const EmpEdit::LookupBox *box = combo ? EmpEdit::lookupBox(combo->objectName()) : nullptr;
    // With no current entry there is nothing to rename.
    if (!box || !box->maintained || combo->currentIndex() < 0)
        return;
    if (MsgBox(chooseText({.pelmora = "Edit entry ?", .corlanth = "Editar entrada ?"}), MsgIcon::Exclamation,
               MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    if (!BasSecurity::HasRight(Right::EditLookupTables)) {
        MsgBox(chooseText({.pelmora = "Access denied.", .corlanth = "Acesso negado."}), MsgIcon::Critical);
        return;
    }
    const std::optional<QString> typed =
        prompter().input(QStringLiteral("Type the correct entry:"), QString(), combo->currentText());
    if (!typed || typed->isEmpty())
        return;
    const int id = combo->currentData().toInt();
    if (!BasData::ExecuteProcedure([&](QString *error) { return LookupMaintenance::renameEntry(*box, id, *typed, error); },
                                   true)) {
        MsgBox(chooseText({.pelmora = "Edit operation failed.", .corlanth = "Editar operação falhou."}), MsgIcon::Critical);
        return;
    }
    // The combo shows the new name upper-cased.
    combo->setItemText(combo->currentIndex(), typed->toUpper());
}

// ---- the photo --------------------------------------------------------------------------------

void FrmEmpEdit::showPicture(const QImage &img)
{
    // The unscaled picture is kept for PhotoStep; only the shown copy is scaled.
    m_picture = img;
    if (img.isNull()) {
        IMG->clear();
        return;
    }
    // The picture is stretched, ignoring its proportions, to two pixels less than the label in
    // each dimension.
    IMG->setPixmap(QPixmap::fromImage(img.scaled(IMG->size() - QSize(2, 2), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void FrmEmpEdit::LoadPhoto(int employeeId)
{
    QString error;
    // A read failure is only logged; the picture area stays empty.
    showPicture(EmployeePhoto::load(employeeId, &error));
    if (!error.isEmpty())
        Log::failure(QStringLiteral("employee editor"),
                     QStringLiteral("photo of %1 not read: %2").arg(QString::number(employeeId), error));
}

void FrmEmpEdit::IMG_DblClick()
{
    const QString path = prompter().openFileName(QString(), QString(), QString());
    if (path.isEmpty())
        return; // cancelled: nothing changes, nothing is shown
    QImageReader reader(path);
    // The reader applies the orientation the file records, so photos appear upright.
    reader.setAutoTransform(true);
    const QImage img = reader.read();
    if (img.isNull()) {
        MsgBox(reader.errorString(), MsgIcon::Critical);
        return;
    }
    showPicture(img);
    // The tag is the file's absolute path; in Pelmora, PhotoStep stores the picture only while
    // that file still exists.
    m_pictureTag = QFileInfo(path).absoluteFilePath();
}

void FrmEmpEdit::CmdClearPic_Click()
{
    showPicture(QImage()); // the tag stays
}

// Runs after the row is stored; false when a failure was reported (the row stays stored).
bool FrmEmpEdit::PhotoStep(int employeeId)
{
    QString error;
    EmpEdit::Refusal refusal;
    // A photo is written under the rights of the employee created here only when it is that one.
    const bool createdHere = m_createdId != 0 && employeeId == m_createdId;
    // With no picture shown, the stored photo is cleared.
    if (m_picture.isNull()) {
        if (EmployeePhoto::clear(employeeId, createdHere, &refusal, &error))
            return true;
        if (refusal.refused())
            MsgBox(refusal.text, refusal.icon);
        else
            BasData::ShowSqlFailure(error);
        return false;
    }
    // Pelmora stores a picture chosen from a file; a photo read from the database stays as it is.
    // Corlanth stores the shown picture after every save.
    if (!isCorlanth() && (m_pictureTag.isEmpty() || !QFileInfo::exists(m_pictureTag)))
        return true;
    const QByteArray bitmap = EmployeePhoto::toBitmap(m_picture);
    // An empty bitmap, or one over MaxBytes, is refused with the size message and nothing is
    // stored.
    if (bitmap.isEmpty() || bitmap.size() > EmployeePhoto::MaxBytes) {
        MsgBox(
            chooseText({.pelmora = "The file size is too big, plz try reducing this file's size before saving it.",
                        .corlanth =
                            "O tamanho do arquivo é muito grande, PLZ tente reduzir o tamanho deste arquivo antes de salvá-lo."}),
            MsgIcon::Information);
        return false;
    }
    // A refusal shows its own text; any other failure is logged and its error shown.
    if (!EmployeePhoto::store(employeeId, createdHere, bitmap, &refusal, &error)) {
        if (refusal.refused()) {
            MsgBox(refusal.text, refusal.icon);
            return false;
        }
        Log::failure(QStringLiteral("employee editor"),
                     QStringLiteral("photo of %1 not stored: %2").arg(QString::number(employeeId), error));
        MsgBox(error, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

// ---- moving along the list --------------------------------------------------------------------

FrmEmployee *FrmEmpEdit::employeeList() const
{
    return dynamic_cast<FrmEmployee *>(WindowRegistry::existingListWindow(QString(Cmd::FrmEmployee)));
}

void FrmEmpEdit::moveAlongList(int step)
{
    // A new employee has no list row to move from.
    if (m_isNew)
        return;
    FrmEmployee *list = employeeList();
    if (!list)
        return;
    const QModelIndex current = list->LV->currentIndex();
    if (!current.isValid())
        return;
    // step is +1 for Next and -1 for Previous.
    int row = current.row() + step;
    if (row < 0 || row >= list->model()->rowCount())
        return; // at either end nothing happens
    // The move happens only when the next employee could be read: otherwise the boxes would still
    // show this one under the other's number, and a save would write them over him. A row whose
    // employee another workstation removed meanwhile is passed over, so that the rows beyond it
    // stay within reach; when no row further on can be read the operator is told why nothing moved.
    const int previous = m_recordId;
    int skipped = 0;
    for (; row >= 0 && row < list->model()->rowCount(); row += step) {
        bool gone = false;
        // Each candidate row's employee is tried in turn until one loads.
        m_recordId = list->model()->employeeId(row);
        if (LoadRecord(&gone))
            break;
        // The old ID is restored, so the ID matches the boxes still showing the previous employee.
        m_recordId = previous;
        if (!gone)
            return; // the read failed and said so
        ++skipped;
    }
    // Leaving the loop past an end means every remaining row was removed. Example: at row 3
    // stepping forward, with removed employees in rows 4 and 5 and row 5 last, skipped is 2 and
    // the plural message shows; the selection stays put.
    if (row < 0 || row >= list->model()->rowCount()) {
        MsgBox(skipped == 1 ? chooseText({.pelmora = "The employee in that row no longer exists: another workstation "
                                                     "removed it. Refresh the list.",
                                          .corlanth = "O empregado dessa linha já não existe: outro posto removeu-o. "
                                                      "Actualize a lista."})
                            : chooseText({.pelmora = "The employees in those rows no longer exist: another workstation "
                                                     "removed them. Refresh the list.",
                                          .corlanth = "Os empregados dessas linhas já não existem: outro posto removeu-os. "
                                                      "Actualize a lista."}),
               MsgIcon::Information);
        return;
    }
    // The list's selection follows the employee just loaded.
    list->LV->clearSelection();
    list->LV->setCurrentIndex(list->model()->index(row, 0));
    list->LV->selectRow(row);
}

void FrmEmpEdit::CmdNext_Click()
{
    moveAlongList(1);
}

void FrmEmpEdit::CmdPrevious_Click()
{
    moveAlongList(-1);
}

// ---- closing ----------------------------------------------------------------------------------

void FrmEmpEdit::CmdCancel_Click()
{
    // reject closes the dialog without saving.
    reject();
}
