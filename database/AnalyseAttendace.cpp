// The attendance analysis: the records of the employees in TblIDs, day by day, against their
// group's weekly schedule, the holidays and their justified leave.
#include "AnalyseAttendace.h"
#include "Db.h"
#include "RowReader.h"
#include "RowWriter.h"
#include "Scratch.h"
#include "WallClock.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <array>
#include <vector>

namespace Db::Procedures {

namespace {

constexpr int SignsPerDay = 4;

// Restricts a query to the employees of the analysis.
const char kInRun[] = " IN (SELECT ID FROM TblIDs)";

struct ScheduleDay {
    int periodo = 0;
    double requiredHours = 0;
};

// The day's first records: minutes after midnight, in time order.
struct DaySigns {
    std::array<short, SignsPerDay> minute{};
    int count = 0;

    // Takes a record of the day in whatever order the records come: the day keeps its four
    // earliest minutes, in time order. A record at the same minute as the last one kept changes
    // nothing, so the minutes kept are those of the day's first four records by time.
    void add(short m)
    {
        if (count == SignsPerDay && m >= minute[SignsPerDay - 1])
            return;
        int at = count < SignsPerDay ? count++ : SignsPerDay - 1;
        for (; at > 0 && minute[at - 1] > m; --at)
            minute[at] = minute[at - 1];
        minute[at] = m;
    }
};

class Analysis {
public:
    Analysis(const QDate &first, const QDate &last) : m_first(first), m_last(last), m_days(int(first.daysTo(last)) + 1) {}

    bool run(QString *error)
    {
        m_error = error;
        QString err;
        if (!Scratch::prepare(QStringLiteral("TblIDs"), &err) || !Scratch::clear(QStringLiteral("TmpRecord"), &err))
            return fail(err);
        if (m_days <= 0)
            return true;
        return readEmployees() && readSchedule() && readHolidays() && readLeave() && readAttendance() && write();
    }

private:
    bool fail(const QString &what)
    {
        if (m_error && m_error->isEmpty())
            *m_error = what;
        return false;
    }
    // The rows are read forward once through the engine's own interface: a month holds a great
    // many records.
    bool read(const SqlText &sql, RowReader &rows)
    {
        QString err;
        return rows.exec(sql, &err) || fail(err);
    }
    bool finished(const RowReader &rows) { return !rows.failed() || fail(rows.error()); }
    int dayIndex(const QDate &day) const { return int(m_first.daysTo(day)); }
    bool inInterval(int index) const { return index >= 0 && index < m_days; }

    bool readEmployees()
    {
        RowReader rows;
        if (!read(QStringLiteral("SELECT ID, GroupID FROM Employee WHERE ID") + kInRun + QStringLiteral(" ORDER BY ID"), rows))
            return false;
        while (rows.next()) {
            m_index.insert(rows.toInt(0), int(m_employees.size()));
            m_employees.push_back({rows.toInt(0), rows.toInt(1)});
        }
        if (!finished(rows))
            return false;
        m_signs.assign(m_employees.size() * size_t(m_days), DaySigns{});
        m_leave.assign(m_employees.size() * size_t(m_days), QString());
        return true;
    }

    bool readSchedule()
    {
        RowReader rows;
        if (!read(QStringLiteral("SELECT GroupID, DayID, Periodo, WorkingTimes FROM Schedule ORDER BY GroupID, DayID, ID"), rows))
            return false;
        while (rows.next()) {
            const int group = rows.toInt(0), day = rows.toInt(1);
            if (day < 1 || day > 7 || m_schedule.contains(group * 8 + day))
                continue; // the first row of a weekday counts
            m_schedule.insert(group * 8 + day, ScheduleDay{rows.toInt(2), rows.real(3)});
        }
        return finished(rows);
    }

    bool readHolidays()
    {
        RowReader rows;
        if (!read(SqlText(QStringLiteral("SELECT Date, Note FROM Holiday WHERE Date >= ? AND Date < ? ORDER BY Date, ID"),
                          {m_first, m_last.addDays(1)}),
                  rows))
            return false;
        m_holidays.assign(size_t(m_days), QString());
        m_isHoliday.assign(size_t(m_days), false);
        while (rows.next()) {
            const QDate day = rows.date(0);
            const int d = day.isValid() ? dayIndex(day) : -1;
            if (!inInterval(d) || m_isHoliday[d])
                continue;
            const QString note = rows.text(1).trimmed();
            m_isHoliday[d] = true;
            m_holidays[d] = note.isEmpty() ? QStringLiteral("Holiday") : note;
        }
        return finished(rows);
    }

    // A justified leave excuses a day when the day's midnight lies within FromDate..ToDate.
    bool readLeave()
    {
        RowReader rows;
        const Dialect &dl = dialect();
        if (!read(SqlText(QStringLiteral("SELECT EmployeeID, %1, %2, FeriaType FROM VwFerias WHERE Done = 1 AND "
                                         "EmployeeID")
                                  .arg(dl.dateTimeText(QStringLiteral("FromDate")), dl.dateTimeText(QStringLiteral("ToDate"))) +
                              kInRun + QStringLiteral(" AND FromDate <= ? AND ToDate >= ? ORDER BY EmployeeID, FromDate, ID"),
                          {WallClock::at(m_last, QTime(0, 0)), WallClock::at(m_first, QTime(0, 0))}),
                  rows))
            return false;
        QList<QDateTime> midnights;
        while (rows.next()) {
            const auto e = m_index.constFind(rows.toInt(0));
            const QDateTime from = rows.dateTime(1), to = rows.dateTime(2);
            if (e == m_index.constEnd() || !from.isValid() || !to.isValid())
                continue;
            for (int d = int(midnights.size()); d < m_days; ++d)
                midnights << WallClock::at(m_first.addDays(d), QTime(0, 0));
            const QString type = rows.text(3).trimmed();
            for (int d = 0; d < m_days; ++d) {
                const QDateTime &midnight = midnights[d];
                QString &note = m_leave[size_t(*e) * m_days + d];
                if (note.isEmpty() && from <= midnight && midnight <= to)
                    note = type.isEmpty() ? QStringLiteral("Leave") : type;
            }
        }
        return finished(rows);
    }

    // Every record of the interval once, in the order the engine finds them; each day keeps its
    // first four by time (DaySigns::add). The read asks for no order, since the result does not
    // depend on one: sorting a month's records made the server sort them all (on disk once they
    // outgrow its working memory) wherever its plan did not read them from the unique index.
    bool readAttendance()
    {
        RowReader rows;
        if (!read(SqlText(QStringLiteral("SELECT EmployeeID, %1 FROM Attendance WHERE EmployeeID")
                                  .arg(dialect().dateTimeText(QStringLiteral("Time"))) +
                              kInRun + QStringLiteral(" AND Time >= ? AND Time < ?"),
                          {WallClock::at(m_first, QTime(0, 0)), WallClock::at(m_last.addDays(1), QTime(0, 0))}),
                  rows))
            return false;
        int lastEmployee = -1, slot = -1;
        while (rows.next()) {
            const int employee = rows.toInt(0);
            if (employee != lastEmployee) {
                lastEmployee = employee;
                const auto e = m_index.constFind(employee);
                slot = e == m_index.constEnd() ? -1 : *e;
            }
            QDate day;
            QTime time;
            if (slot < 0 || !rows.wallClock(1, day, time))
                continue;
            const int d = dayIndex(day);
            if (!inInterval(d))
                continue;
            m_signs[size_t(slot) * m_days + d].add(short(time.hour() * 60 + time.minute()));
        }
        return finished(rows);
    }

    bool write()
    {
        RowWriter rows(QStringLiteral("TmpRecord"),
                       QString::fromLatin1("EmployeeID, Date, Periodo, RequiredHours, Note, In1, Out1, In2, Out2, D1, D2, "
                                           "DoneTime, TimeDiff")
                           .split(QStringLiteral(", ")));
        // The texts that repeat, made once, in UTF-8.
        std::vector<QByteArray> dayTexts;
        for (int d = 0; d < m_days; ++d)
            dayTexts.push_back(m_first.addDays(d).toString(QStringLiteral("yyyy-MM-dd")).toUtf8());
        std::vector<QByteArray> times;
        for (int m = 0; m < 24 * 60; ++m)
            times.push_back(WallClock::shownTime(QTime(m / 60, m % 60)).toUtf8());
        std::vector<QByteArray> holidays;
        for (const QString &h : m_holidays)
            holidays.push_back(h.toUtf8());
        QHash<QString, QByteArray> leaveTexts;
        const QByteArray &d1 = dayTexts.front(), &d2 = dayTexts.back();
        QString err;
        for (size_t e = 0; e < m_employees.size(); ++e) {
            const Employee &emp = m_employees[e];
            for (int d = 0; d < m_days; ++d) {
                const int weekday = m_first.addDays(d).dayOfWeek() % 7 + 1;
                const ScheduleDay due = emp.group == 0 ? ScheduleDay{} : m_schedule.value(emp.group * 8 + weekday);
                const QString &leave = m_leave[e * m_days + d];
                rows.integer(emp.id);
                rows.text(QByteArrayView(dayTexts[size_t(d)]));
                rows.integer(due.periodo);
                rows.real(due.requiredHours);
                const bool noted = m_isHoliday[d] || !leave.isEmpty();
                if (m_isHoliday[d]) {
                    rows.text(QByteArrayView(holidays[size_t(d)]));
                } else if (!leave.isEmpty()) {
                    auto t = leaveTexts.constFind(leave);
                    if (t == leaveTexts.constEnd())
                        t = leaveTexts.insert(leave, leave.toUtf8());
                    rows.text(QByteArrayView(*t));
                } else {
                    rows.null();
                }
                const DaySigns &s = m_signs[e * m_days + d];
                for (int k = 0; k < SignsPerDay; ++k) {
                    if (k < s.count)
                        rows.text(QByteArrayView(times[size_t(s.minute[k])]));
                    else
                        rows.null();
                }
                int done = 0;
                for (int k = 0; k + 1 < s.count; k += 2)
                    done += s.minute[k + 1] - s.minute[k];
                // Whole minutes on both sides, so that a day of 475 of 480 minutes is exactly -5/60.
                const qint64 required = qRound64(due.requiredHours * 60);
                const double diff = noted ? 0.0 : double(done - required) / 60.0;
                rows.text(QByteArrayView(d1));
                rows.text(QByteArrayView(d2));
                rows.real(double(done) / 60.0);
                rows.real(diff);
                if (!rows.endRow(&err))
                    return fail(err);
            }
        }
        return rows.flush(&err) || fail(err);
    }

    struct Employee {
        int id = 0;
        int group = 0;
    };

    const QDate m_first;
    const QDate m_last;
    const int m_days;
    QString *m_error = nullptr;
    std::vector<Employee> m_employees;  // by number
    QHash<int, int> m_index;            // employee number to its place in m_employees
    QHash<int, ScheduleDay> m_schedule; // group * 8 + weekday
    std::vector<QString> m_holidays;    // per day: the holiday's note
    std::vector<bool> m_isHoliday;
    std::vector<QString> m_leave;  // per employee and day: the leave's type, empty for none
    std::vector<DaySigns> m_signs; // per employee and day
};

} // namespace

Result serialiseAttendance()
{
    // No salary run locks year 0, so the two numbers name attendance alone.
    return serialise(QStringLiteral("Attendance"), 0, 1);
}

bool AnalyseAttendace(const QDate &first, const QDate &last, QString *error)
{
    if (!first.isValid() || !last.isValid()) {
        if (error)
            *error = QStringLiteral("The interval of the attendance analysis is not valid.");
        return false;
    }
    const LongWrite longWrite;
    return inTransaction(error, [&] {
        Analysis a(first, last);
        return a.run(error);
    });
}

} // namespace Db::Procedures
