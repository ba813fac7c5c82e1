#include "FamilyData.h"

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

} // namespace

Db::SqlText childrenQuery(int employeeId)
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name, BirthDate, Sick, Studying, Working, "
                                      "Beneficiary, Note FROM Filhos WHERE EmployeeID = ? ORDER BY ID"),
                       {employeeId});
}

Db::SqlText flagStatement(int childId, Flag flag, bool on)
{
    return Db::SqlText(QStringLiteral("UPDATE Filhos SET %1 = ? WHERE ID = ?").arg(column(flag)), {on ? 1 : 0, childId});
}

Db::SqlText birthDateStatement(int childId, const QDate &birth)
{
    return Db::SqlText(QStringLiteral("UPDATE Filhos SET BirthDate = ? WHERE ID = ?"), {birth, childId});
}

Db::SqlText noteStatement(int childId, const QString &note)
{
    return Db::SqlText(QStringLiteral("UPDATE Filhos SET Note = ? WHERE ID = ?"), {note, childId});
}

Db::SqlText nameStatement(int childId, const QString &name)
{
    return Db::SqlText(QStringLiteral("UPDATE Filhos SET Name = ? WHERE ID = ?"), {name, childId});
}

Db::Result addChild(int employeeId, const QString &name, const QDate &birth)
{
    return Db::insert(Db::SqlText(QStringLiteral("INSERT INTO Filhos (EmployeeID, Name, BirthDate, Sick, Studying, "
                                                 "Working, Beneficiary, Note) VALUES (?, ?, ?, 0, 0, 0, 0, '')"),
                                  {employeeId, name, birth}));
}

} // namespace FamilyData
