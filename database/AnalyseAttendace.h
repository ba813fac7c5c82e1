#pragma once

#include "Db.h"

#include <QDate>
#include <QString>

namespace Db::Procedures {

// As the first statements of a transaction that writes attendance or its results (a discount run,
// the reset to schedule, the storing of a read or a record file): waits until no other such
// transaction is running, and keeps the others waiting until this one ends (Db::serialise). A wait
// longer than the busy timeout fails with busy set; the caller then rolls back and changes nothing.
Result serialiseAttendance();

// The attendance analysis. Refills this connection's TmpRecord (Db::Scratch) with one row per
// employee of the connection's TblIDs that Employee holds and per day from first to last, both
// included, inside the caller's transaction (one of its own when there is none):
// - Periodo and RequiredHours: the Schedule row of the employee's group for the weekday (Sunday
//   1 ... Saturday 7); both 0 without a group or a row.
// - Note: on a Holiday date its Note ("Holiday" when it has none); else, on a day whose midnight
//   lies within a justified leave (VwFerias, Done = 1), its FeriaType ("Leave" when it has
//   none); else NULL. A holiday comes before a leave.
// - In1, Out1, In2, Out2: the day's first four records in time order as "HH:mm" (records at one
//   time give the same minute, whichever comes first); later records are ignored.
// - DoneTime: the minutes In1 to Out1 plus In2 to Out2 (each pair counted when both are set),
//   in hours; TimeDiff: 0 on a day with a Note, else DoneTime less RequiredHours; D1 and D2: the
//   interval.
// Attendance, Schedule, Holiday and the leave are each read once; the rows go in through one
// prepared INSERT. An interval that ends before it starts leaves TmpRecord empty. False on a
// failure, with the reason in error; the caller then rolls back.
bool AnalyseAttendace(const QDate &first, const QDate &last, QString *error = nullptr);

} // namespace Db::Procedures
