#include "FamilyData.h"
#include "BasData.h"

namespace FamilyData {

namespace {

// The column of each flag, from this fixed list only.
QString column(Flag flag)
{
    switch (flag) {
    case Flag::Sick:
        return QStringLiteral("Sick");
    case Flag::Studying:
        return QStringLiteral("Studying");
    case Flag::Working:
        return QStringLiteral("Working");
    case Flag::Beneficiary:
        break;
    }
    return QStringLiteral("Beneficiary");
}

// One write of the owner's children in its own transaction: the owner is read under the write lock
// first, then the rule decides, then the statement runs. A child that is not the owner's (or is
// gone) is a failure: nothing is written.
Outcome write(const Owner &owner, const std::function<Db::Result()> &statement)
{
    Outcome out;
    // The rights alone refuse before anything is read.
    out.refusal = EmpEdit::editRefusal(owner.createdHere, false);
    if (out.refusal.refused())
        return out;
    QString error;
    const bool done = Db::inTransaction(&error, [&] {
        Db::Recordset employee;
        const Db::Result locked = Db::queryForWrite(
            QStringLiteral("Employee"),
            Db::SqlText(QStringLiteral("SELECT Despedido FROM Employee WHERE ID = ?"), {owner.employeeId}), employee);
        if (!locked.ok) {
            error = locked.busy ? BasData::EmployeeBusyText({owner.employeeId}) : locked.error;
            return false;
        }
        if (employee.isEmpty()) {
            error = QStringLiteral("The employee %1 no longer exists.").arg(owner.employeeId);
            return false;
        }
        out.refusal = EmpEdit::editRefusal(owner.createdHere, employee.value(0, 0).toInt() != 0);
        if (out.refusal.refused())
            return false;
        const Db::Result r = statement();
        if (!r.ok) {
            error = r.error;
            return false;
        }
        if (r.rowsAffected != 1 && r.newId.isNull()) { // an UPDATE that met no child of his
            error = QStringLiteral("The family member is no longer stored for the employee %1.").arg(owner.employeeId);
            return false;
        }
        out.newId = r.newId.toInt();
        return true;
    });
    if (!done && !out.refusal.refused())
        out.error = error.isEmpty() ? QStringLiteral("The family member was not stored.") : error;
    return out;
}

// An UPDATE of one column of a child of the owner.
Outcome update(const Owner &owner, int childId, const QString &columnName, const QVariant &value)
{
    return write(owner, [&] {
        return Db::exec(Db::SqlText(QStringLiteral("UPDATE Filhos SET %1 = ? WHERE ID = ? AND EmployeeID = ?").arg(columnName),
                                    {value, childId, owner.employeeId}));
    });
}

} // namespace

Db::SqlText childrenQuery(int employeeId)
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name, BirthDate, Sick, Studying, Working, "
                                      "Beneficiary, Note FROM Filhos WHERE EmployeeID = ? ORDER BY ID"),
                       {employeeId});
}

EmpEdit::Refusal refusal(const Owner &owner)
{
    const EmpEdit::Refusal rights = EmpEdit::editRefusal(owner.createdHere, false);
    return rights.refused() ? rights : EmpEdit::dismissedRefusal(owner.employeeId);
}

Outcome setFlag(const Owner &owner, int childId, Flag flag, bool on)
{
    return update(owner, childId, column(flag), on ? 1 : 0);
}

Outcome setBirthDate(const Owner &owner, int childId, const QDate &birth)
{
    return update(owner, childId, QStringLiteral("BirthDate"), birth);
}

Outcome setNote(const Owner &owner, int childId, const QString &note)
{
    return update(owner, childId, QStringLiteral("Note"), note);
}

Outcome rename(const Owner &owner, int childId, const QString &name)
{
    return update(owner, childId, QStringLiteral("Name"), name);
}

Outcome addChild(const Owner &owner, const QString &name, const QDate &birth)
{
    return write(owner, [&] {
        return Db::insert(Db::SqlText(QStringLiteral("INSERT INTO Filhos (EmployeeID, Name, BirthDate, Sick, Studying, "
                                                     "Working, Beneficiary, Note) VALUES (?, ?, ?, 0, 0, 0, 0, '')"),
                                      {owner.employeeId, name, birth}));
    });
}

} // namespace FamilyData
