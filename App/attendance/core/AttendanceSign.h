#pragma once

#include "Db.h"
#include "Edition.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// One attendance record typed by an operator: its read for the editor and its save.
namespace AttendanceSign {

// The record's time; no value when the record is not there (then error is empty) or the read
// failed (error says why).
std::optional<QDateTime> recordTime(int recordId, QString *error);

// The moment a record is saved at: the date with the time's hour and minute (seconds dropped), a
// wall-clock value (WallClock.h) that every time of every night has.
QDateTime signTime(const QDate &date, const QTime &time);

struct Save {
    bool isNew = true;
    int employeeId = 0; // new records
    int recordId = 0;   // edited records
    QDateTime time;
    int userId = 0;
};

// The statement of a save. A new record is one INSERT without terminal. An edit sets the time
// and the operator; Pelmora also makes it a record without terminal, Corlanth keeps its terminal
// and employee.
Db::SqlText statement(Edition edition, const Save &save);

// Runs the save; a new record's key comes back in newId. An edit of a record that is gone is a
// failure. A new record needs Right::AddAttendanceRecord, an edit Right::EditAttendanceRecord: without
// it nothing is written and error holds the permission text.
Db::Result run(Edition edition, const Save &save);

} // namespace AttendanceSign
