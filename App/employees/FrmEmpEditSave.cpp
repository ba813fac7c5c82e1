// The employee editor's save: the checks, the save of the row (EmpEdit::save), the photo step.
#include "BasData.h"
#include "BasGlobals.h"
#include "BasLanguage.h"
#include "BasSecurity.h"
#include "Db.h"
#include "FailureLog.h"
#include "FrmEmpEdit.h"
#include "Prompter.h"
#include "TextChoice.h"
#include "TypedNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace {

// A date box without a date (its special empty value) stands for NULL.
QDate dateOf(const QDateEdit *box)
{
    // A null box pointer also yields an invalid QDate, so a form without that box stores the date
    // as empty.
    if (!box || box->date() == box->minimumDate())
        return QDate();
    return box->date();
}

} // namespace

// Gathers the editor's controls into one EmpEdit::Form, which the fee check and EmpEdit::save read
// and which becomes m_loaded after a save. Combo boxes give the key of their choice through
// selectedKey, and that key can be absent. Text boxes are taken exactly as typed, without
// trimming.
EmpEdit::Form FrmEmpEdit::form() const
{
    EmpEdit::Form f;
    f.name = TxtName->text();
    f.ponto = selectedKey(CboPonto);
    f.department = selectedKey(CboDepartment);
    f.category = selectedKey(CboCategory);
    f.status = selectedKey(CboStatus);
    f.group = selectedKey(CboGroup);
    f.parent = selectedKey(CboParent);
    f.nationality = selectedKey(CboNationality);
    f.province = selectedKey(CboProvince);
    f.village = selectedKey(CboVillage);
    f.gender = selectedKey(CboGender);
    f.estadoCivil = selectedKey(CboEstadoCivil);
    f.education = selectedKey(CboEducation);
    f.profession = selectedKey(CboProffession);
    f.banco = selectedKey(CboBanco);
    f.bilhete = TxtBilhete->text();
    f.tel1 = TxtTel1->text();
    f.tel2 = TxtTel2->text();
    f.address = TxtAddress->text();
    f.fixedNote = TxtFixednote->text();
    f.varNote = TxtVarNote->text();
    f.active = ChkActive->isChecked();
    f.english = ChkEnglish->isChecked();
    f.frensh = ChkFrensh->isChecked();
    // ChkTax, ChkIRT and ChkSS are tested for null first, so a form built without them reports
    // false for those flags.
    f.taxable = ChkTax && ChkTax->isChecked();
    f.irt = ChkIRT && ChkIRT->isChecked();
    f.ss = ChkSS && ChkSS->isChecked();
    f.apresentatorTag = m_apresentatorTag;
    f.partnerName = TxtPartner->text();
    f.partnerTag = m_partnerTag;
    f.partnerChecked = ChkPartner->isChecked();
    f.bank = ChkBank->isChecked();
    f.conta = TxtConta->text();
    f.transport = TxtTransport->text();
    f.extraTime = TxtExtraTime->text();
    f.otherBonus = TxtOtherBonus->text();
    f.birth = dateOf(DtBirth);
    f.application = dateOf(DtApplication);
    // The start date counts only while ChkStart is ticked; an unticked box gives an invalid QDate
    // whatever DtStart shows.
    f.start = ChkStart->isChecked() ? DtStart->date() : QDate();
    f.politine = dateOf(DtPolitine);
    return f;
}

// Returns false, after showing a message, when the pass number is refused. For a new employee a
// typed number from 1 to maxEmployeeNumber(edition) is looked up first, and the name of whoever
// holds it goes to EmpEdit::validateNumber as holder. Example: typing 12 while employee 12 exists
// passes that employee's name. A number outside the range reaches validateNumber with no holder.
bool FrmEmpEdit::ValidateEmployeeNumber()
{
    const Edition e = edition();
    std::optional<QString> holder;
    if (m_isNew) {
        const int n = EmpEdit::typedNumber(TxtPass->text());
        if (n > 0 && n <= EmpEdit::maxEmployeeNumber(e)) {
            Db::Recordset rs;
            // A failed lookup stops the save at once, with no refusal text of its own.
            if (!BasData::OpenRecordset(rs, EmpEdit::numberHolderQuery(n)))
                return false; // the data layer has shown why
            if (!rs.isEmpty())
                holder = rs.value(0, QStringLiteral("Name")).toString();
        }
    }
    const EmpEdit::Refusal r = EmpEdit::validateNumber(e, m_isNew, TxtPass->text(), m_recordId, holder);
    if (!r.refused())
        return true;
    MsgBox(r.text, r.icon);
    // For an existing employee a refused number is put back to the stored ID, so the box does not
    // keep an edited number that was never saved.
    if (!m_isNew)
        TxtPass->setText(QString::number(m_recordId));
    return false;
}

// The save checks the rights itself: 1 creates, 2 edits, 36 edits a dismissed employee.
bool FrmEmpEdit::saveRights()
{
    // A new employee needs only the create right. An existing one needs the edit right and must
    // then pass EmpEdit::dismissedRefusal for its stored ID. Either refusal shows its message and
    // returns false.
    if (m_isNew ? !BasSecurity::HasRight(Right::CreateEmployee) : !BasSecurity::HasRight(Right::EditEmployee)) {
        MsgBox(chooseText({.pelmora = "Access denied.", .corlanth = "Acesso negado."}), MsgIcon::Critical);
        return false;
    }
    if (!m_isNew) {
        const EmpEdit::Refusal dismissed = EmpEdit::dismissedRefusal(m_recordId);
        if (dismissed.refused()) {
            MsgBox(dismissed.text, dismissed.icon);
            return false;
        }
    }
    return true;
}

// Logs the failure with the typed pass number, then shows the error itself and a general reminder
// to check the values; the reminder's icon depends on the edition.
void FrmEmpEdit::saveFailed(const QString &error)
{
    Log::failure(QStringLiteral("employee editor"), QStringLiteral("save of %1 failed: %2").arg(TxtPass->text(), error));
    MsgBox(error, MsgIcon::Critical);
    MsgBox(QStringLiteral("Por favor confirma cada valor e confirma que o numero de bilhete inserido noa existe por autro "
                          "funcionario e confirma se este funciona ja existe caso nova lancamento..."),
           isCorlanth() ? MsgIcon::Exclamation : MsgIcon::Information);
}

// Runs the checks in a fixed order, and any of them can stop the save with a message: the
// confirmation, the rights, the Corlanth number check, the required ID card number, the pass
// number, the fee fields and the bank choice. Only a Saved outcome updates the editor's state,
// runs the photo step and emits SaveComplete.
void FrmEmpEdit::CmdSave_Click()
{
    if (MsgBox(chooseText({.portuguese = "Ten certeza que vais guardar?", .english = "Are you sure that you wan to save?"}),
               MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    if (!saveRights())
        return;
    if (isCorlanth()) {
        const EmpEdit::Refusal r = EmpEdit::corlanthNumberCheck(TxtPass->text());
        if (r.refused()) {
            MsgBox(r.text, r.icon);
            return;
        }
    }
    // A number made only of spaces counts as empty.
    if (TxtBilhete->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Numero de bilhete e obragatorio."), MsgIcon::Exclamation);
        return;
    }
    // ValidateEmployeeNumber has already shown its own message; this second one asks the operator
    // to check the values, and falls back to a fixed text when BasLanguage::MsgCheckValues is
    // empty.
    if (!ValidateEmployeeNumber()) {
        const QString check =
            BasLanguage::MsgCheckValues.isEmpty() ? QStringLiteral("Por favor confirma cada valor") : BasLanguage::MsgCheckValues;
        MsgBox(check, MsgIcon::Information);
        return;
    }
    const EmpEdit::Form f = form();
    // Money and hours typed with a decimal comma ("12,50"), an exponent or letters after the
    // digits, or beyond what the column keeps, would be stored as another number.
    if (EmpEdit::feesRefused(f)) {
        MsgBox(TypedNumber::invalidInputText(), MsgIcon::Information);
        return;
    }
    // Ticking the bank box without choosing a bank is refused; with the box unticked, banco may
    // stay empty.
    if (f.bank && !f.banco) {
        MsgBox(chooseText({.pelmora = "Please choose the bank.", .corlanth = "Por favor, escolha o banco."}),
               MsgIcon::Exclamation);
        return;
    }

    // wasNew keeps the mode from before the save, because m_isNew is cleared only at the end and
    // m_createdId, the new-pass message and SaveComplete all need the old value.
    const bool wasNew = m_isNew;
    EmpEdit::SaveContext c;
    c.edition = edition();
    c.isNew = wasNew;
    // A new employee's ID is the typed pass number, while an existing one keeps m_recordId; after
    // a Saved outcome m_recordId is taken back from c.employeeId.
    c.employeeId = wasNew ? EmpEdit::typedNumber(TxtPass->text()) : m_recordId;
    c.moneyRight = BasSecurity::HasRight(Right::MoneyAndSalaryEffect);
    c.storedEstadoCivil = m_storedEstadoCivil;
    // c.loaded is filled only for an existing employee, from the form as last loaded or saved.
    if (!wasNew)
        c.loaded = m_loaded;
    QString error;
    switch (EmpEdit::save(f, c, &error)) {
    case EmpEdit::SaveOutcome::Saved:
        break;
    case EmpEdit::SaveOutcome::Failed:
        saveFailed(error);
        return;
    case EmpEdit::SaveOutcome::Gone:
        // The row is gone (another workstation removed it): nothing was stored.
        MsgBox(chooseText({.pelmora = "Can not perform your request.\nOperation failed.",
                           .corlanth = "Não é possível efectuar o seu pedido.\nOperation failed."}),
               MsgIcon::Critical);
        return;
    }
    // From here the editor describes a stored row: the record ID, the created ID for a new
    // employee, and m_loaded all follow the saved form.
    m_recordId = c.employeeId;
    if (wasNew)
        m_createdId = m_recordId;
    // An empty marital-status choice keeps the stored value instead of clearing it.
    m_storedEstadoCivil = f.estadoCivil ? QVariant(*f.estadoCivil) : m_storedEstadoCivil;
    m_loaded = f;
    // Only an active employee has the end-date label emptied; for an inactive one the label stays
    // as it was.
    if (LblEndDate && f.active)
        LblEndDate->clear();

    PhotoStep(m_recordId); // the row is stored whatever happens here
    if (wasNew)
        MsgBox(QStringLiteral("NOVO PASS : %1").arg(m_recordId), MsgIcon::None, MsgButtons::Ok);
    emit SaveComplete(m_recordId, wasNew);
    // Cleared last, so a second save in the same editor edits the row just created instead of
    // creating another one.
    m_isNew = false;
}
