#pragma once

#include "Recordset.h"
#include "SqlText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// The work-time groups, their weekly schedules and the holiday table, without a window: what the
// policies window and the day editor read and write. Every value travels bound. The functions
// report failures through error (the engine's text) and show nothing themselves.
namespace ScheduleData {

// One day of a weekly schedule: 1 = Sunday ... 7 = Saturday. Periodo 0 is a day off (all four
// times NULL, no hours required), 1 one period (In1 to Out1), 2 two periods.
struct DayTimes {
    QVariant in1, out1, in2, out2; // "HH:mm" text or NULL
    int periodo = 0;
    double workingTimes = 0;
};

// The seven rows a new group starts with: Sunday off, Monday to Saturday 08:00-12:00 and
// 14:00-18:00 (8 hours).
DayTimes newGroupDay(int dayId);

// The presets of the schedule list's pop-up menu (index 0 to 2): "Holiday", "One working times",
// "Tow working times".
inline constexpr int PresetCount = 3;
QString presetCaption(int index);
DayTimes preset(int index);

// The day's text in the schedule list: the day's name, with "(HOLIDAY)" appended for a day off.
QString dayText(const QString &day, int periodo);
// The text after a preset is applied in place: a "(HOLIDAY)" suffix is cut off first, so that
// choosing "Holiday" twice leaves one suffix.
QString dayTextAfterPreset(const QString &current, int presetIndex);

// Groups: "SELECT * FROM Group ORDER BY ID".
Db::SqlText groupsQuery();
// The week of a group from VwSchedule, in the order of the Schedule rows.
Db::SqlText weekQuery(int groupId);
// One Schedule row of VwSchedule (the day editor).
Db::SqlText dayQuery(int scheduleId);

// Creates a group and its seven Schedule rows in one transaction and gives the group's key; no
// value for a blank name (error stays empty) or a failure (nothing is stored). The name is
// stored trimmed. It and saveDayTimes need Right::PoliciesManager (else the permission text).
std::optional<int> createGroup(const QString &name, QString *error);
// Renames a group (the name trimmed by the caller). Needs Right::PoliciesManager (else nothing is
// written and error takes the permission text); a group that is gone is an error.
bool renameGroup(int groupId, const QString &name, QString *error);
// The statement that sets a Schedule row to a preset, and its write, which needs
// Right::PoliciesManager as renameGroup does.
Db::SqlText presetStatement(int scheduleId, int presetIndex);
bool setPreset(int scheduleId, int presetIndex, QString *error);

// Stores a day's times (the second period only when periodo is 2) and recomputes the required
// hours of every Schedule row from its own times, in one transaction: on any failure nothing is
// changed. A day row that no longer exists is a failure. recomputeFailed tells the caller
// whether the times were written and only the recompute failed.
bool saveDayTimes(int scheduleId, int periodo, const QString &in1, const QString &out1, const QString &in2, const QString &out2,
                  QString *error, bool *recomputeFailed = nullptr);
// The recompute of every row's required hours: the minutes of both periods (a period with a NULL
// time counts 0) over 60, with the fraction kept.
Db::SqlText recomputeWorkingTimesStatement();

// The holiday table, earliest date first: ID, Data (the date), Notas (the note).
Db::SqlText holidaysQuery();
std::optional<int> addHoliday(const QDate &date, const QString &note, QString *error);
bool updateHoliday(int id, const QDate &date, const QString &note, QString *error);
bool deleteHoliday(int id, QString *error);

} // namespace ScheduleData
