#pragma once

#include "Db.h"

#include <QDate>
#include <QString>

// The family control's reads and writes of table Filhos, without a window: every value bound.
namespace FamilyData {

// An employee's children in ID order: ID, Name, BirthDate, Sick, Studying, Working, Beneficiary
// and Note.
Db::SqlText childrenQuery(int employeeId);

// The four flags a child's check boxes write.
enum class Flag { Sick, Studying, Working, Beneficiary };
// Sets one flag of a child (1 or 0).
Db::SqlText flagStatement(int childId, Flag flag, bool on);
Db::SqlText birthDateStatement(int childId, const QDate &birth);
Db::SqlText noteStatement(int childId, const QString &note);
Db::SqlText nameStatement(int childId, const QString &name);

// A new child of the employee, born on birth, no flag set and an empty note, in one INSERT; the
// result carries the new row's ID.
Db::Result addChild(int employeeId, const QString &name, const QDate &birth);

} // namespace FamilyData
