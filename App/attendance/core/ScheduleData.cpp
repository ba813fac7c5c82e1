/*
 * Builds bound SQL statements for the work-time groups, their weekly Schedule rows and the Holiday
 * table, and runs the writes through Db. The group, preset and day-time writes first check
 * Right::PoliciesManager through BasSecurity; the holiday writes check no right. Writes of several
 * rows run inside Db::inTransaction, whose callback returns false to roll everything back.
 * Failures land in the caller's error text, and an update that changes no row counts as a failure.
 */
#include "ScheduleData.h"
#include "BasSecurity.h"
#include "Db.h"

namespace ScheduleData {

namespace {

// Succeeds only when the right is held, the statement runs and exactly one row changes, so an
// update of an ID that is gone (0 rows) fails with its own text instead of passing unnoticed.
bool writeOne(Right right, const char *context, const Db::SqlText &statement, QString *error)
{
    if (!BasSecurity::requireRight(right, error, QString::fromLatin1(context)))
        return false;
    const Db::Result r = Db::exec(statement);
    if (!r.ok && error)
        *error = r.error;
    if (r.ok && r.rowsAffected != 1 && error)
        *error = QStringLiteral("The row to change no longer exists.");
    return r.ok && r.rowsAffected == 1;
}

} // namespace

namespace {

// The day-off suffix: dayText appends it, and dayTextAfterPreset chops its 9 characters off the
// end.
const QString Holiday = QStringLiteral("(HOLIDAY)");

QVariant text(const char *t)
{
    return QString::fromLatin1(t);
}

// A null QVariant that still carries the string type of the other time values, bound where a time
// is NULL.
QVariant null()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// Quoted by the dialect, since GROUP is a reserved SQL word.
QString group()
{
    return Db::dialect().quote(QStringLiteral("Group"));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

DayTimes newGroupDay(int dayId)
{
    // Any dayId other than 1 gets the working day, including ids outside 1 to 7.
    if (dayId == 1)
        return {null(), null(), null(), null(), 0, 0};
    return {text("08:00"), text("12:00"), text("14:00"), text("18:00"), 2, 8};
}

QString presetCaption(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("Holiday");
    case 1:
        return QStringLiteral("One working times");
    case 2:
        return QStringLiteral("Tow working times");
    default:
        return QString();
    }
}

// Index 0, and any index outside 1 to 2, gives the day off; 1 is one period 08:00-14:00 (6 hours),
// 2 the two-period day.
DayTimes preset(int index)
{
    switch (index) {
    case 1:
        return {text("08:00"), text("14:00"), null(), null(), 1, 6};
    case 2:
        return {text("08:00"), text("12:00"), text("14:00"), text("18:00"), 2, 8};
    default:
        return {null(), null(), null(), null(), 0, 0};
    }
}

QString dayText(const QString &day, int periodo)
{
    return periodo == 0 ? day + Holiday : day;
}

// Example: "Monday(HOLIDAY)" with preset 1 loses its last 9 characters and becomes "Monday"; with
// preset 0 it becomes "Monday(HOLIDAY)" again, with one suffix.
QString dayTextAfterPreset(const QString &current, int presetIndex)
{
    QString t = current;
    if (t.contains(QStringLiteral("HOLIDAY")))
        t.chop(Holiday.size());
    return presetIndex == 0 ? t + Holiday : t;
}

Db::SqlText groupsQuery()
{
    return Db::SqlText(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(group()));
}

Db::SqlText weekQuery(int groupId)
{
    return Db::SqlText(QStringLiteral("SELECT * FROM VwSchedule WHERE GroupID = ? ORDER BY ID"), {groupId});
}

Db::SqlText dayQuery(int scheduleId)
{
    return Db::SqlText(QStringLiteral("SELECT * FROM VwSchedule WHERE ID = ?"), {scheduleId});
}

std::optional<int> createGroup(const QString &name, QString *error)
{
    if (!BasSecurity::requireRight(Right::PoliciesManager, error, QStringLiteral("policies manager")))
        return std::nullopt;
    // Cleared only after the right check, so a refusal keeps the permission text.
    setError(error, QString());
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    int groupId = 0;
    const bool made = Db::inTransaction(error, [&] {
        const Db::Result g = Db::insert(Db::SqlText(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(group()), {trimmed}));
        // Without a readable new key the Schedule rows cannot be tied to the group, so this also
        // fails and rolls the insert back.
        if (!g.ok || !g.newId.isValid()) {
            setError(error, g.ok ? QStringLiteral("The new group's key could not be read.") : g.error);
            return false;
        }
        groupId = g.newId.toInt();
        // DayID 1 to 7, each row taking its times from newGroupDay.
        for (int day = 1; day <= 7; ++day) {
            const DayTimes d = newGroupDay(day);
            const Db::Result r =
                Db::exec(Db::SqlText(QStringLiteral("INSERT INTO Schedule (GroupID, DayID, In1, Out1, In2, Out2, Periodo, "
                                                    "WorkingTimes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                     {groupId, day, d.in1, d.out1, d.in2, d.out2, d.periodo, d.workingTimes}));
            if (!r.ok) {
                setError(error, r.error);
                return false; // the transaction rolls back: no group without its week
            }
        }
        return true;
    });
    if (!made)
        return std::nullopt;
    return groupId;
}

bool renameGroup(int groupId, const QString &name, QString *error)
{
    return writeOne(Right::PoliciesManager, "policies manager",
                    Db::SqlText(QStringLiteral("UPDATE %1 SET Name = ? WHERE ID = ?").arg(group()), {name, groupId}), error);
}

Db::SqlText presetStatement(int scheduleId, int presetIndex)
{
    const DayTimes p = preset(presetIndex);
    // The placeholders follow the SET list (In1, In2, Out1, Out2), so the values are bound in that
    // order rather than in DayTimes' field order.
    return Db::SqlText(
        QStringLiteral("UPDATE Schedule SET In1 = ?, In2 = ?, Out1 = ?, Out2 = ?, Periodo = ?, WorkingTimes = ? WHERE ID = ?"),
        {p.in1, p.in2, p.out1, p.out2, p.periodo, p.workingTimes, scheduleId});
}

bool setPreset(int scheduleId, int presetIndex, QString *error)
{
    return writeOne(Right::PoliciesManager, "policies manager", presetStatement(scheduleId, presetIndex), error);
}

// Example: 08:00-12:00 and 14:00-18:00 give 240 + 240 minutes, 8.0 hours; 08:00-12:30 alone gives
// 270 minutes, 4.5 hours, where the 60.0 keeps the fraction that integer division would drop.
Db::SqlText recomputeWorkingTimesStatement()
{
    // Every row of every group, as the day editor has always done: a row whose hours went stale
    // is put right by the next save.
    return Db::SqlText(QStringLiteral("UPDATE Schedule SET WorkingTimes = "
                                      "(COALESCE(FnTimDiff(In1, Out1), 0) + COALESCE(FnTimDiff(In2, Out2), 0)) / 60.0"));
}

bool saveDayTimes(int scheduleId, int periodo, const QString &in1, const QString &out1, const QString &in2, const QString &out2,
                  QString *error, bool *recomputeFailed)
{
    setError(error, QString());
    if (recomputeFailed)
        *recomputeFailed = false;
    if (!BasSecurity::requireRight(Right::PoliciesManager, error, QStringLiteral("schedule editor")))
        return false;
    // A failure from the recomputation on (its commit included) is the recomputation's.
    bool timesWritten = false;
    const bool saved = Db::inTransaction(error, [&] {
        // Only periodo 2 writes both periods; any other periodo writes In1 and Out1 and leaves In2
        // and Out2 as stored.
        const Db::SqlText times =
            periodo == 2
                ? Db::SqlText(QStringLiteral("UPDATE Schedule SET In1 = ?, Out1 = ?, In2 = ?, Out2 = ? WHERE ID = ?"),
                              {in1, out1, in2, out2, scheduleId})
                : Db::SqlText(QStringLiteral("UPDATE Schedule SET In1 = ?, Out1 = ? WHERE ID = ?"), {in1, out1, scheduleId});
        const Db::Result t = Db::exec(times);
        if (!t.ok || t.rowsAffected != 1) {
            setError(error, t.ok ? QStringLiteral("The schedule row %1 no longer exists.").arg(scheduleId) : t.error);
            return false;
        }
        // Left false when the times update fails, so recomputeFailed stays false for that failure.
        timesWritten = true;
        const Db::Result r = Db::exec(recomputeWorkingTimesStatement());
        if (!r.ok) {
            setError(error, r.error);
            return false; // the transaction rolls back: the times stay as they were
        }
        return true;
    });
    // Here the rollback has undone the times as well: nothing is stored even though
    // recomputeFailed is set.
    if (!saved && timesWritten && recomputeFailed)
        *recomputeFailed = true;
    return saved;
}

Db::SqlText holidaysQuery()
{
    // The columns come back renamed Data and Notas; ID orders holidays of the same date.
    return Db::SqlText(QStringLiteral("SELECT ID, Date AS Data, Note AS Notas FROM Holiday ORDER BY Date, ID"));
}

std::optional<int> addHoliday(const QDate &date, const QString &note, QString *error)
{
    setError(error, QString());
    // An invalid QDate, a default-constructed one included, is refused before any database call.
    if (!date.isValid()) {
        setError(error, QStringLiteral("The holiday needs a date."));
        return std::nullopt;
    }
    const Db::Result r = Db::insert(Db::SqlText(QStringLiteral("INSERT INTO Holiday (Date, Note) VALUES (?, ?)"), {date, note}));
    // As in createGroup, a missing new key is a failure even though the insert succeeded.
    if (!r.ok || !r.newId.isValid()) {
        setError(error, r.ok ? QStringLiteral("The new holiday's key could not be read.") : r.error);
        return std::nullopt;
    }
    return r.newId.toInt();
}

bool updateHoliday(int id, const QDate &date, const QString &note, QString *error)
{
    setError(error, QString());
    if (!date.isValid()) {
        setError(error, QStringLiteral("The holiday needs a date."));
        return false;
    }
    const Db::Result r =
        Db::exec(Db::SqlText(QStringLiteral("UPDATE Holiday SET Date = ?, Note = ? WHERE ID = ?"), {date, note, id}));
    // Zero rows changed means the holiday was deleted meanwhile.
    if (!r.ok || r.rowsAffected != 1) {
        setError(error, r.ok ? QStringLiteral("The holiday no longer exists.") : r.error);
        return false;
    }
    return true;
}

bool deleteHoliday(int id, QString *error)
{
    setError(error, QString());
    // Unlike updateHoliday, the row count is not checked: deleting an ID that is already gone
    // returns true.
    const Db::Result r = Db::exec(Db::SqlText(QStringLiteral("DELETE FROM Holiday WHERE ID = ?"), {id}));
    if (!r.ok) {
        setError(error, r.error);
        return false;
    }
    return true;
}

} // namespace ScheduleData
