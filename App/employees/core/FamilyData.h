#pragma once

#include "Db.h"
#include "EmployeeEditorLogic.h"

#include <QDate>
#include <QString>

// The family control's reads and writes of table Filhos, without a window: every value bound.
// Every write checks, whoever calls it, that the operator may change the children's employee
// (EmpEdit::editRefusal), his dismissal read under the write lock, in the write's transaction;
// a refused write stores nothing.
namespace FamilyData {

// An employee's children in ID order: ID, Name, BirthDate, Sick, Studying, Working, Beneficiary
// and Note.
Db::SqlText childrenQuery(int employeeId);

// The employee whose children are written, and whether he was created in the editor that writes.
struct Owner {
    int employeeId = 0;
    bool createdHere = false;
};

// What a write came to: stored; refused (refusal says why, nothing stored); or failed (error
// holds the database's reason, nothing stored). A new child's ID comes back in newId.
struct Outcome {
    EmpEdit::Refusal refusal;
    QString error;
    int newId = 0;
    bool ok() const { return !refusal.refused() && error.isEmpty(); }
};

// Whether the operator may change the owner's children now (his dismissal as stored now), for a
// window that asks before it prompts; each write asks again.
EmpEdit::Refusal refusal(const Owner &owner);

// The four flags a child's check boxes write.
enum class Flag { Sick, Studying, Working, Beneficiary };
// Sets one flag of a child of the owner (1 or 0).
Outcome setFlag(const Owner &owner, int childId, Flag flag, bool on);
Outcome setBirthDate(const Owner &owner, int childId, const QDate &birth);
Outcome setNote(const Owner &owner, int childId, const QString &note);
Outcome rename(const Owner &owner, int childId, const QString &name);

// A new child of the owner, born on birth, no flag set and an empty note, in one INSERT; its ID
// comes back in newId.
Outcome addChild(const Owner &owner, const QString &name, const QDate &birth);

} // namespace FamilyData
