#pragma once

#include "LogTable.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// What one write of terminal rows did. Every row of the table is counted in exactly one of
// stored, alreadyStored and keptAside (which holds the skipped and the unknown rows).
struct AttendanceWriteResult {
    bool ok = false;       // false: nothing was stored (the database refused or was lost)
    QString error;         // the database's reason when not ok
    bool busy = false;     // not ok because another attendance run kept attendance longer than the wait
    int stored = 0;        // new Attendance rows
    int alreadyStored = 0; // rows Attendance held already (the same employee, minute and terminal)
    int skipped = 0;       // rows whose date or time does not read
    int unknown = 0;       // rows of employee numbers missing from Employee
    // The rows that cannot become a punch (skipped and unknown), in the table's order, each with
    // its Reason: kept in a record file, never dropped.
    LogTable keptAside;
};

// The one way terminal rows reach Attendance, for terminal reads and record files alike.
// A row's Date is read day first ("5/3/2011" is 5 March, whatever the locale) and its Time as
// hour:minute (seconds are dropped); the record's Time is bound as "yyyy-MM-dd HH:mm:00", with
// the operator's UserID. The whole table goes in one transaction: the punches Attendance holds
// over the rows' span are read first, a row that repeats one of them (or an earlier row) adds
// nothing, the new rows go through the bulk insert, and a failure stores nothing at all.
class AttendanceWriter {
public:
    // After each row (written, skipped or kept) with the rows done so far and the table's size.
    using Progress = std::function<void(int done, int total)>;

    AttendanceWriter(); // the current operator (BasSecurity::CurrentUserID)
    explicit AttendanceWriter(int userId);

    int userId() const { return m_userId; }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    AttendanceWriteResult write(const LogTable &rows) const;

    // The wall-clock time (WallClock.h) a row stands for: Date "d/M/yyyy" (one or two digit day and month, four digit
    // year) and Time "H:m" or "H:m:s"; no value when either does not read as a real day or time.
    static std::optional<QDateTime> recordTime(const QString &date, const QString &time);
    static std::optional<QDateTime> recordTime(const LogRow &row) { return recordTime(row.Date, row.Time); }
    // The bound text of a record's Time: "yyyy-MM-dd HH:mm:00".
    static QString boundTime(const QDateTime &at);

    // The reasons a kept-aside row carries.
    static QString unreadableReason();
    static QString unknownEmployeeReason();

    // Test seam: every write fails just before it would store row `row` (0-based, in the table's
    // order) as a database lost at that point would; -1 (the default) turns it off.
    static void setFaultBeforeRow(int row);

private:
    int m_userId = 0;
    Progress m_progress;
};
