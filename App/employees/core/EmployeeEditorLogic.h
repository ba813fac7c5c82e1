#pragma once

#include "Edition.h"
#include "Money.h"
#include "Prompter.h"
#include "SqlText.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

// What the employee editor decides without a window: the lookup boxes and their tables, the
// employee-number checks, and the row a save writes under the rules of the Employee table.
namespace EmpEdit {

// A lookup combo box, the table it lists (a fixed name, never a widget's text) and whether F11
// and F12 may add to or rename entries of that table.
struct LookupBox {
    const char *combo;
    const char *table;
    bool maintained;
    bool corlanth; // the box exists in Corlanth's editor too
};
const QList<LookupBox> &lookupBoxes();
// The box of a combo name; nullptr for a name that is no lookup box.
const LookupBox *lookupBox(const QString &combo);

// "SELECT ID, Name FROM <table> ORDER BY Name" without the rows that have no name.
Db::SqlText lookupQuery(const LookupBox &box);
// The operator's branches, by ID.
Db::SqlText branchQuery(int userId);
// The employee's row of VwEmp, as the editor loads it.
Db::SqlText recordQuery(int employeeId);
// The employee who holds a number (ID and Name; no row when it is free).
Db::SqlText numberHolderQuery(int employeeId);

// The highest employee number each edition accepts: 32767 in Pelmora (16 bits), 32000 in Corlanth.
int maxEmployeeNumber(Edition e);

// A refusal: the text and its icon. Empty text: no refusal.
struct Refusal {
    QString text;
    MsgIcon icon = MsgIcon::None;
    bool refused() const { return !text.isEmpty(); }
};

// Corlanth's checks between the question and the card number, for new and existing employees:
// a text that is not wholly a number (TypedNumber::whole), and a number above 32000.
Refusal corlanthNumberCheck(const QString &typed);

// ValidateEmployeeNumber's decision. New: required, a whole number from 1 to the edition's
// highest, not in use (the name of the employee who holds it, read by the caller, is passed as
// holder). Existing: the typed text must still be recordId.
Refusal validateNumber(Edition e, bool isNew, const QString &typed, int recordId, const std::optional<QString> &holder);
// The number a valid typed text stands for (0 when it stands for none).
int typedNumber(const QString &typed);

// A dismissed employee is changed only by an operator holding right 36: by the editor's save and
// by every write of the family control alike. Reads the employee's Despedido now (another
// workstation may have dismissed him since he was shown); the refusal when he is dismissed and
// the operator lacks the right, none otherwise (also when he cannot be read: the write reports).
Refusal dismissedRefusal(int employeeId);
// The one rule of who may change an employee through the editor, for the family control's writes
// as for the save: right 1 for the employee created in this editor, right 2 for any other, and
// right 36 as well for a dismissed one. "Access denied." (critical icon) without the first right,
// dismissedRefusal's text without the second; no refusal when he may be changed.
Refusal editRefusal(bool createdHere, bool dismissed);

// What the boxes hold when a save writes the row. A key that is not set stands for a box with no
// selection: its column is left as it is.
struct Form {
    QString name;
    std::optional<int> ponto, department, category, status, group, parent;
    std::optional<int> nationality, province, village, gender, estadoCivil, education, profession, banco;
    QString bilhete, tel1, tel2, address, fixedNote, varNote;
    bool active = false, english = false, frensh = false, taxable = false, irt = false, ss = false;
    QString apresentatorTag;
    QString partnerName, partnerTag;
    bool partnerChecked = false;
    bool bank = false;
    QString conta;
    QString transport, extraTime, otherBonus;
    QDate birth, application, start, politine; // null: the column is NULL
};

// How the save writes: the edition, new or existing, the operator's money right (Corlanth), the
// head office (new employees), and the marital state the row held before (for the spouse rule
// when no state is selected).
struct SaveContext {
    Edition edition = Edition::Pelmora;
    bool isNew = true;
    int employeeId = 0;
    bool moneyRight = false;
    int headOffice = 0;
    QVariant storedEstadoCivil;
    // The boxes as the editor showed the stored row (an existing employee): the save then writes
    // only the columns the operator changed since, so that what another operation changed in the
    // meantime (a group move, a politine date, a transfer) is not put back. Without it every
    // column is written.
    std::optional<Form> loaded;
};

// The spouse rule: married (state 2) keeps the typed or picked name, and the picked employee's
// number only when the spouse is an employee; any other state clears both. A married row whose
// state box shows no selection keeps its stored spouse.
inline constexpr int Married = 2;

using Columns = QList<std::pair<QString, QVariant>>;
// The columns a save writes, in the order the editor writes them.
Columns rowColumns(const Form &f, const SaveContext &c);
// The most hours a month holds (31 days of 24 hours): no month has more overtime.
inline constexpr int MaxMonthHours = 744;
// Whether Transport, Extra Time or Other bonus holds a text that a box of money refuses
// (TypedNumber::checkedAmount; checkedNumber for the hours, which also refuses more than
// MaxMonthHours): rowColumns would store another number.
bool feesRefused(const Form &f);
// The columns of `columns` whose value differs from the one `before` holds for that column (or
// that `before` does not hold): what an UPDATE needs to write.
Columns changedColumns(const Columns &columns, const Columns &before);
// One INSERT of the columns, or one UPDATE of the employee's row.
Db::SqlText insertSql(const Columns &columns);
Db::SqlText updateSql(const Columns &columns, int employeeId);

// What a save came to: stored; failed (the reason in error); or the existing employee's row is
// gone (another workstation removed it) and nothing was stored.
enum class SaveOutcome { Saved, Failed, Gone };
// The save's one transaction: a new employee without a chosen branch in Corlanth (and every new
// one in Pelmora) takes the head office, the lowest branch marked IsHeadOffice, read into
// c.headOffice ("There is no head office among the branches." without one); then the one INSERT
// of the new row or UPDATE of the existing one (only its changed columns when c.loaded is set).
// Nothing is written unless all of it is. The operator needs right 1 for a new employee, 2 for an
// existing one (else the permission text) and 36 for a dismissed one (dismissedRefusal's text,
// read under the write lock, as the first read of the transaction); each refusal is a failure.
SaveOutcome save(const Form &f, SaveContext &c, QString *error);

// The employee's stored photo (Employee.Img): the bytes of its file, empty for none or when it
// cannot be read (the reason in error).
QByteArray readPhoto(int employeeId, QString *error);
// Writes the bytes into the employee's row (NULL for empty bytes) in a transaction of its own,
// under the editor's rights (editRefusal: createdHere for the employee this editor created; the
// employee's dismissal read under the write lock). False with refusal set when the operator may
// not change him, with error set on any other failure; nothing is written then.
bool storePhoto(int employeeId, bool createdHere, const QByteArray &bytes, Refusal *refusal, QString *error);

} // namespace EmpEdit
