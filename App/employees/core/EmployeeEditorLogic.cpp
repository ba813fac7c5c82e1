/*
 * Holds the employee editor's rules and its database work outside the window. The lookup tables
 * and queries feed the editor's combo boxes and branch list. validateNumber, feesRefused and the
 * refusal functions check input and rights before a save. save checks rights and opens a
 * transaction, and for an existing employee re-reads the dismissal flag under the write lock. It
 * then builds the row with rowColumns and, when the loaded form is known, writes only the columns
 * that changed, as an INSERT or UPDATE. readPhoto and storePhoto read and write the photo with the
 * same right and dismissal checks.
 */
#include "EmployeeEditorLogic.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "ListFilters.h"
#include "TextChoice.h"
#include "TypedNumber.h"

#include <algorithm>

namespace EmpEdit {

// Each entry names an editor combo box and the table lookupQuery reads for it; the two flags fill
// the next LookupBox fields in declaration order.
const QList<LookupBox> &lookupBoxes()
{
    // clang-format off
    static const QList<LookupBox> boxes{
        {"CboDepartment",  "Department",      true,  true},
        {"CboCategory",    "Category",        true,  true},
        {"CboStatus",      "Status",          false, false},
        {"CboGroup",       "Group",           false, true},
        {"CboParent",      "ParentCompany",   false, false},
        {"CboNationality", "Nationality",     true,  true},
        {"CboProvince",    "Porovincia",      true,  true},
        {"CboVillage",     "Village",         true,  true},
        {"CboGender",      "Gender",          false, true},
        {"CboEstadoCivil", "EstadoCivil",     false, true},
        {"CboEducation",   "EducationStatus", true,  true},
        {"CboProffession", "Profession",      true,  true},
        {"CboBanco",       "Banco",           true,  true},
    };
    // clang-format on
    return boxes;
}

const LookupBox *lookupBox(const QString &combo)
{
    // This is a linear search by object name, and an unknown name gives nullptr. The pointer
    // refers into the static list, so it stays valid for the program's life.
    for (const LookupBox &b : lookupBoxes())
        if (combo == QLatin1String(b.combo))
            return &b;
    return nullptr;
}

Db::SqlText lookupQuery(const LookupBox &box)
{
    // The table name is quoted by the dialect rather than bound, because a placeholder cannot
    // stand for a table name.
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM %1 WHERE Name IS NOT NULL ORDER BY Name")
                           .arg(Db::dialect().quote(QLatin1String(box.table))));
}

Db::SqlText branchQuery(int userId)
{
    // Only the branches that ListFilters::UserSites gives for this user are listed, in ID order.
    return QStringLiteral("SELECT ID, Name FROM Ponto WHERE ID IN ") + ListFilters::UserSites(userId) +
           QStringLiteral(" ORDER BY ID");
}

Db::SqlText recordQuery(int employeeId)
{
    return Db::SqlText(QStringLiteral("SELECT * FROM VwEmp WHERE ID = ?"), {employeeId});
}

Db::SqlText numberHolderQuery(int employeeId)
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM Employee WHERE ID = ?"), {employeeId});
}

int maxEmployeeNumber(Edition e)
{
    // The highest number a new employee may take: 32000 in Corlanth and 32767 in the other
    // editions.
    return e == Edition::Corlanth ? 32000 : 32767;
}

int typedNumber(const QString &typed)
{
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    // Anything but a positive whole number gives 0: " 42 " gives 42, while "-3", "4.5" and "" give
    // 0.
    return ok && n > 0 ? n : 0;
}

bool feesRefused(const Form &f)
{
    const std::optional<Decimal> hours = TypedNumber::checkedNumber(f.extraTime);
    // The fees are refused when transport or the other bonus is not a valid amount, or when extra
    // time is not a number or exceeds MaxMonthHours.
    return !TypedNumber::checkedAmount(f.transport) || !hours || *hours > Decimal(MaxMonthHours) ||
           !TypedNumber::checkedAmount(f.otherBonus);
}

Refusal corlanthNumberCheck(const QString &typed)
{
    const std::optional<TypedNumber::Reading> number = TypedNumber::whole(typed);
    if (!number)
        return {QStringLiteral("Confirma numero de funcionario."), MsgIcon::Exclamation};
    // A number beyond Decimal's range is above the highest when it is positive.
    const std::optional<Decimal> value = Decimal::fromString(number->number);
    // With a parsed value, 32001 is refused and 32000 passes; a negative number in range also
    // passes this check.
    if (value ? *value > Decimal(maxEmployeeNumber(Edition::Corlanth)) : !number->number.startsWith(u'-'))
        return {QStringLiteral("O numero de funcionario noa pode ser mais de 32000."), MsgIcon::Exclamation};
    return {};
}

namespace {

Refusal dismissedEditRefusal()
{
    return {QStringLiteral("O funcionario selecionado esta dimitido e noa pode ser editado."), MsgIcon::Exclamation};
}

} // namespace

Refusal dismissedRefusal(int employeeId)
{
    // A new employee (ID 0), or an operator with the dismissed-edit right, is never refused here.
    if (employeeId == 0 || BasSecurity::HasRight(Right::EditDismissedEmployee))
        return {};
    const QVariant dismissed =
        Db::scalar(Db::SqlText(QStringLiteral("SELECT Despedido FROM Employee WHERE ID = ?"), {employeeId}));
    // A missing row reads as 0, that is, as not dismissed.
    if (dismissed.toInt() == 0)
        return {};
    return dismissedEditRefusal();
}

Refusal editRefusal(bool createdHere, bool dismissed)
{
    // No error text is asked for (nullptr), because the refusal carries its own message.
    if (!BasSecurity::requireRight(createdHere ? Right::CreateEmployee : Right::EditEmployee, nullptr,
                                   QStringLiteral("employee editor")))
        return {chooseText({.pelmora = "Access denied.", .corlanth = "Acesso negado."}), MsgIcon::Critical};
    if (dismissed && !BasSecurity::HasRight(Right::EditDismissedEmployee))
        return dismissedEditRefusal();
    return {};
}

Refusal validateNumber(Edition e, bool isNew, const QString &typed, int recordId, const std::optional<QString> &holder)
{
    const int languageId = 1; // the employee-number messages are chosen by edition alone
    if (!isNew) {
        // For an existing employee the typed text, trimmed, must equal his ID. "0042" against 42
        // is refused, since the texts differ.
        if (typed.trimmed() == QString::number(recordId))
            return {};
        return {TextChoice{.pelmora = "The Employee number can not be changed.",
                           .corlanth = "O número de funcionários não pode ser alterado."}
                    .in(e, languageId),
                MsgIcon::Critical};
    }
    if (typed.trimmed().isEmpty())
        return {TextChoice{.pelmora = "The employee number is required.", .corlanth = "É necessário o número de funcionário."}.in(
                    e, languageId),
                MsgIcon::Information};
    // typedNumber gives 0 for any non-number, so "abc" gets the verify message; Pelmora accepts up
    // to 32767 and Corlanth up to 32000.
    const int n = typedNumber(typed);
    if (n < 1 || n > maxEmployeeNumber(e))
        return {TextChoice{.pelmora = "Please verify the employee number.",
                           .corlanth = "Por favor, especifique o número de funcionário."}
                    .in(e, languageId),
                MsgIcon::Information};
    // holder is the name of the employee who already has the number, when the caller found one; it
    // is appended in parentheses.
    if (holder)
        return {TextChoice{.pelmora = "The employee number that you typed already exists for the employee (",
                           .corlanth = "O número de funcionário que você já digitou existe para o empregado ("}
                        .in(e, languageId) +
                    *holder + QLatin1Char(')'),
                MsgIcon::Exclamation};
    return {};
}

namespace {

void key(Columns &c, const char *column, const std::optional<int> &value)
{
    // An absent optional leaves the column out. An insert then leaves it to the table's default,
    // and an update keeps the stored value.
    if (value)
        c.append({QLatin1String(column), *value});
}

QVariant nullableDate(const QDate &d)
{
    // An invalid date is written as a NULL of date type.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QVariant nullInt()
{
    return QVariant(QMetaType(QMetaType::Int));
}

QVariant nullText()
{
    return QVariant(QMetaType(QMetaType::QString));
}

} // namespace

Columns rowColumns(const Form &f, const SaveContext &c)
{
    const bool corlanth = c.edition == Edition::Corlanth;
    Columns cols;
    if (c.isNew) {
        cols.append({QStringLiteral("ID"), c.employeeId});
        // For a new row, Corlanth uses the chosen branch when there is one; every other case takes
        // the head office that save looked up.
        cols.append({QStringLiteral("PontoID"), corlanth && f.ponto ? *f.ponto : c.headOffice});
        cols.append({QStringLiteral("Despedido"), 0});
        // A new row outside Corlanth always starts with a NULL category. Corlanth writes its
        // chosen category below, or NULL when none is chosen.
        if (!corlanth || !f.category)
            cols.append({QStringLiteral("CategoryID"), nullInt()});
    }
    cols.append({QStringLiteral("Name"), f.name.trimmed()});
    key(cols, "DepartmentID", f.department);
    if (corlanth)
        key(cols, "CategoryID", f.category);
    cols.append({QStringLiteral("BirthDate"), nullableDate(f.birth)});
    cols.append({QStringLiteral("StartDate"), nullableDate(f.start)});
    if (!corlanth)
        cols.append({QStringLiteral("Politine"), nullableDate(f.politine)});
    cols.append({QStringLiteral("Bilhete"), f.bilhete.trimmed()});
    cols.append({QStringLiteral("Tel1"), f.tel1});
    cols.append({QStringLiteral("Tel2"), f.tel2});
    // Outside Corlanth the three fee columns are always written; Corlanth writes them only with
    // moneyRight.
    if (!corlanth || c.moneyRight) {
        cols.append({QStringLiteral("Transport"), QVariant(TypedNumber::amount(f.transport))});
        cols.append({QStringLiteral("ExtraTime"), TypedNumber::toDouble(f.extraTime)});
        cols.append({QStringLiteral("OtherBonus"), QVariant(TypedNumber::amount(f.otherBonus))});
    }
    key(cols, "NationalityID", f.nationality);
    key(cols, "OriginalStateID", f.province);
    key(cols, "VillageID", f.village);
    cols.append({QStringLiteral("Address"), f.address});
    key(cols, "GenderID", f.gender);
    if (!corlanth)
        key(cols, "ParentID", f.parent);
    key(cols, "EducationStatusID", f.education);
    key(cols, "ProfessionID", f.profession);
    // The bank and the account are NULL together: the salary is paid in cash.
    if (f.bank && f.banco) {
        cols.append({QStringLiteral("BancoID"), *f.banco});
        cols.append({QStringLiteral("NoConta"), f.conta});
    } else {
        cols.append({QStringLiteral("BancoID"), nullInt()});
        cols.append({QStringLiteral("NoConta"), nullText()});
    }
    key(cols, "EstadoCivilID", f.estadoCivil);
    // The marital state is the form's choice, or the stored one when the box shows none.
    const QVariant state = f.estadoCivil ? QVariant(*f.estadoCivil) : c.storedEstadoCivil;
    // Only the Married value counts; a NULL stored state counts as not married.
    const bool married = !state.isNull() && state.toInt() == Married;
    if (!married) {
        cols.append({QStringLiteral("RelationshipName"), nullText()});
        cols.append({QStringLiteral("RelationShipID"), nullInt()});
    } else if (f.estadoCivil) {
        cols.append({QStringLiteral("RelationshipName"), f.partnerName});
        const int spouse = typedNumber(f.partnerTag);
        // The spouse ID is written only when partnerChecked is set and the tag is a positive
        // number; otherwise it is NULL.
        cols.append({QStringLiteral("RelationShipID"), f.partnerChecked && spouse > 0 ? QVariant(spouse) : nullInt()});
    }
    // A married employee whose state box shows no selection had no spouse shown either: the stored
    // spouse stays as it is.
    if (!corlanth && !f.apresentatorTag.trimmed().isEmpty())
        cols.append({QStringLiteral("ApresentatorID"), typedNumber(f.apresentatorTag)});
    cols.append({QStringLiteral("FixedNote"), f.fixedNote});
    cols.append({QStringLiteral("VarNote"), f.varNote});
    cols.append({QStringLiteral("ApplicationDate"), nullableDate(f.application)});
    key(cols, "GroupID", f.group);
    if (!corlanth)
        key(cols, "StatusID", f.status);
    cols.append({QStringLiteral("Active"), f.active ? 1 : 0});
    // Corlanth clears EndDate for an active employee; an inactive one keeps the stored date.
    if (corlanth && f.active)
        cols.append({QStringLiteral("EndDate"), nullableDate(QDate())});
    cols.append({QStringLiteral("English"), f.english ? 1 : 0});
    cols.append({QStringLiteral("Frensh"), f.frensh ? 1 : 0});
    if (corlanth) {
        // These two columns are 1 or NULL, never 0, as Taxable is.
        cols.append({QStringLiteral("applyirt"), f.irt ? QVariant(1) : nullInt()});
        cols.append({QStringLiteral("applyss"), f.ss ? QVariant(1) : nullInt()});
    } else {
        // Taxable is 1 or NULL, never 0.
        cols.append({QStringLiteral("Taxable"), f.taxable ? QVariant(1) : nullInt()});
    }
    return cols;
}

Db::SqlText insertSql(const Columns &columns)
{
    QStringList names, marks;
    QVariantList values;
    // Names, placeholders and values line up by index. For example, {Name:"X", Active:1} gives
    // "INSERT INTO Employee (Name,Active) VALUES (?,?)" bound to "X" and 1.
    for (const auto &[name, value] : columns) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    return Db::SqlText(
        QStringLiteral("INSERT INTO Employee (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
        values);
}

Columns changedColumns(const Columns &columns, const Columns &before)
{
    const auto same = [](const QVariant &a, const QVariant &b) {
        // A NULL of a type equals that type's zero as a QVariant: NULL-ness is compared first.
        return a.isNull() == b.isNull() && (a.isNull() || (a.metaType() == b.metaType() && a == b));
    };
    Columns changed;
    for (const auto &[name, value] : columns) {
        const auto was = std::find_if(before.begin(), before.end(), [&](const auto &c) { return c.first == name; });
        // A column missing from before is always written.
        if (was == before.end() || !same(was->second, value))
            changed.append({name, value});
    }
    return changed;
}

Db::SqlText updateSql(const Columns &columns, int employeeId)
{
    QStringList sets;
    QVariantList values;
    for (const auto &[name, value] : columns) {
        sets << name + QStringLiteral(" = ?");
        values << value;
    }
    // The ID is bound last, to match the placeholder in the WHERE clause.
    values << employeeId;
    return Db::SqlText(QStringLiteral("UPDATE Employee SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), values);
}

SaveOutcome save(const Form &f, SaveContext &c, QString *error)
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return SaveOutcome::Failed;
    };
    // The editor's rights, checked here too, whoever calls: 1 creates, 2 edits, and a dismissed
    // employee is changed only with 36.
    QString denied;
    if (!BasSecurity::requireRight(c.isNew ? Right::CreateEmployee : Right::EditEmployee, &denied,
                                   QStringLiteral("employee editor")))
        return failed(denied);
    // The transaction is opened before the locked read, so that read and the write below form one
    // unit.
    Db::Transaction tx;
    if (!tx.isActive())
        return failed(tx.error());
    if (!c.isNew) {
        // Whether he is dismissed is read under the write lock, so that a dismissal at another
        // workstation either comes before this save (and is seen) or waits for it.
        Db::Recordset row;
        const Db::Result locked =
            Db::queryForWrite(QStringLiteral("Employee"),
                              Db::SqlText(QStringLiteral("SELECT Despedido FROM Employee WHERE ID = ?"), {c.employeeId}), row);
        if (!locked.ok) {
            tx.rollback();
            return failed(locked.busy ? BasData::EmployeeBusyText({c.employeeId}) : locked.error);
        }
        if (row.isEmpty()) {
            tx.rollback();
            // A row that vanished is reported as Gone, not Failed, so the caller can tell the two
            // apart.
            return SaveOutcome::Gone;
        }
        if (row.value(0, 0).toInt() == 1 && !BasSecurity::HasRight(Right::EditDismissedEmployee)) {
            tx.rollback();
            return failed(dismissedEditRefusal().text);
        }
    }
    // The head office is needed only for a new row that does not take a chosen Corlanth branch; it
    // is the lowest ID among head offices.
    if (c.isNew && !(c.edition == Edition::Corlanth && f.ponto)) {
        QString why;
        const QVariant head = Db::scalar(Db::SqlText(QStringLiteral("SELECT MIN(ID) FROM Ponto WHERE IsHeadOffice = 1")), &why);
        if (head.isNull())
            return failed(why.isEmpty() ? QStringLiteral("There is no head office among the branches.") : why);
        c.headOffice = head.toInt();
    }
    Columns cols = rowColumns(f, c);
    if (!c.isNew && c.loaded) {
        const Columns all = cols;
        // Comparing with the row built from the loaded form, in the same context, writes only what
        // the operator changed, so other columns keep their stored values.
        cols = changedColumns(all, rowColumns(*c.loaded, c));
        // What the row's rules clear is cleared at every save, as before: no spouse unless
        // married, no account without a bank, no end date for an active employee in Corlanth.
        // No other operation writes these columns.
        static const QStringList ruleColumns{QStringLiteral("RelationshipName"), QStringLiteral("RelationShipID"),
                                             QStringLiteral("BancoID"), QStringLiteral("NoConta"), QStringLiteral("EndDate")};
        for (const auto &[name, value] : all) {
            const bool listed =
                std::any_of(cols.begin(), cols.end(), [&name = name](const auto &col) { return col.first == name; });
            // A rule column is added back only when its new value is NULL and the changed list
            // does not hold it already.
            if (value.isNull() && ruleColumns.contains(name) && !listed)
                cols.append({name, value});
        }
    }
    // When nothing changed, no statement runs; the empty transaction still commits and the save
    // counts as Saved.
    if (!cols.isEmpty()) {
        const Db::Result r = Db::exec(c.isNew ? insertSql(cols) : updateSql(cols, c.employeeId));
        if (!r.ok) {
            tx.rollback();
            return failed(r.error);
        }
        // Any count other than 1 is taken to mean the row is gone, and the transaction is undone.
        if (r.rowsAffected != 1) {
            tx.rollback();
            return SaveOutcome::Gone;
        }
    }
    if (!tx.commit())
        return failed(tx.error());
    return SaveOutcome::Saved;
}

QByteArray readPhoto(int employeeId, QString *error)
{
    const QVariant v = Db::scalar(Db::SqlText(QStringLiteral("SELECT Img FROM Employee WHERE ID = ?"), {employeeId}), error);
    // A NULL Img, or a failed read, gives an empty array; on failure the text is in error.
    return v.isNull() ? QByteArray() : v.toByteArray();
}

bool storePhoto(int employeeId, bool createdHere, const QByteArray &bytes, Refusal *refusal, QString *error)
{
    Refusal refused = editRefusal(createdHere, false); // the rights alone refuse before any read
    QString why;
    // When the rights refuse, the transaction is never started.
    const bool done = !refused.refused() && Db::inTransaction(&why, [&] {
        Db::Recordset employee;
        const Db::Result locked = Db::queryForWrite(
            QStringLiteral("Employee"), Db::SqlText(QStringLiteral("SELECT Despedido FROM Employee WHERE ID = ?"), {employeeId}),
            employee);
        if (!locked.ok) {
            why = locked.busy ? BasData::EmployeeBusyText({employeeId}) : locked.error;
            return false;
        }
        if (employee.isEmpty()) {
            why = QStringLiteral("The employee %1 no longer exists.").arg(employeeId);
            return false;
        }
        // The rights are checked again, now with the dismissal flag read under the lock.
        refused = editRefusal(createdHere, employee.value(0, 0).toInt() != 0);
        if (refused.refused())
            return false;
        // An empty byte array clears the photo to NULL.
        const QVariant value = bytes.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(bytes);
        const Db::Result r = Db::exec(Db::SqlText(QStringLiteral("UPDATE Employee SET Img = ? WHERE ID = ?"), {value, employeeId}));
        if (!r.ok)
            why = r.error;
        return r.ok;
    });
    // The refusal is reported whether or not the photo was stored; after a success its refused()
    // is false.
    if (refusal)
        *refusal = refused;
    // error is set only for failures that are not refusals, and a failure without a text gets a
    // general message.
    if (!done && !refused.refused() && error)
        *error = why.isEmpty() ? QStringLiteral("The photo was not stored.") : why;
    return done;
}

} // namespace EmpEdit
