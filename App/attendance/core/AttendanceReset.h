#pragma once

#include "AttendanceViewerLogic.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The reset to schedule: the records an interval should hold by the employees' weekly schedules,
// and the replacement of the interval's records by them.
namespace AttendanceReset {

using AttendanceViewerLogic::SelectedEmployee;

// One weekday of a group's schedule. Times are the stored "HH:mm" texts.
struct ScheduleDay {
    int periodo = 0;
    QString in1, out1, in2, out2;
};

// A justified leave: it covers a day when that day's midnight lies within from..to (wall-clock
// values, WallClock.h).
struct Leave {
    int employeeId = 0;
    QDateTime from;
    QDateTime to;
};

struct Input {
    QList<SelectedEmployee> employees; // in list order
    QDate first;
    QDate last;
    QHash<int, QHash<int, ScheduleDay>> schedule; // group -> weekday (1 Sunday .. 7 Saturday) -> day
    QSet<QDate> holidays;
    QList<Leave> leaves;
};

// One record the reset writes.
struct Sign {
    int employeeId = 0;
    QDateTime time; // the day at the schedule's time, a wall-clock value (WallClock.h)
    bool operator==(const Sign &) const = default;
};

// Sunday 1, Monday 2 ... Saturday 7.
inline int weekdayNumber(const QDate &day)
{
    return day.dayOfWeek() % 7 + 1;
}

// The records the schedules prescribe: per employee in list order, per day from first to last,
// nothing on a holiday or a day of justified leave; one period gives In1 and Out1, two periods
// add In2 and Out2; a time that does not read as "HH:mm" gives no record.
QList<Sign> scheduledSigns(const Input &input);

// Reads the schedules of the employees' groups, the holidays of the interval and the justified
// leave (VwFerias, Done = 1) of the employees that overlaps it. False with error on a failed read.
bool readInput(Input &input, QString *error);

// In the caller's transaction: deletes the interval's records of the employees and inserts the
// signs as records without terminal of the operator. False with error on the first failure.
bool replaceRecords(const QList<int> &employeeIds, const QDate &first, const QDate &last, const QList<Sign> &signs, int userId,
                    QString *error);

// The whole reset of the employees' interval: the reads, the records, and in one transaction
// the replacement, which waits for the other attendance runs (Db::Procedures::serialiseAttendance).
// The number of records written (0: nothing scheduled, nothing changed), Busy when another run
// kept attendance longer than the wait, or -1 on a failure (error says why); nothing changed then.
// Without Right::ResetAttendance: -1 with the permission text.
constexpr int Busy = -2;
int run(const QList<SelectedEmployee> &employees, const QDate &first, const QDate &last, int userId, QString *error);

} // namespace AttendanceReset
