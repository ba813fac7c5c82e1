// The reset's records from schedules, holidays and leave, without a database.
#include "AttendanceReset.h"
#include "ResetWeek.h"
#include "WallClock.h"

#include <gtest/gtest.h>

using AttendanceReset::Input;
using AttendanceReset::Leave;
using AttendanceReset::Sign;

using ResetWeek::week;

namespace {

// The distinct dates of the signs, in the order they first appear.
QList<QDate> days(const QList<Sign> &signs)
{
    QList<QDate> out;
    for (const Sign &s : signs)
        if (!out.contains(s.time.date()))
            out << s.time.date();
    return out;
}

} // namespace

TEST(AttendanceResetGeneratorTest, AWeekOfTwoPeriodsGivesFourRecordsPerWorkingDay)
{
    // Employee 12 in group 1 gets four signs on each of six working days, 1 to 7 Sep without
    // Sunday the 4th, which makes 24.
    const QList<Sign> signs = AttendanceReset::scheduledSigns(week({{12, 1}}));
    ASSERT_EQ(signs.size(), 24);
    EXPECT_FALSE(days(signs).contains(QDate(2011, 9, 4))); // Sunday
    const QList<QTime> times{QTime(8, 0), QTime(12, 0), QTime(14, 0), QTime(18, 0)};
    for (int i = 0; i < signs.size(); ++i) {
        EXPECT_EQ(signs[i].employeeId, 12);
        // The signs come day by day in time order, so each day repeats the cycle 8:00, 12:00,
        // 14:00, 18:00.
        EXPECT_EQ(signs[i].time.time(), times[i % 4]);
    }
    EXPECT_EQ(signs.first().time, WallClock::at(QDate(2011, 9, 1), QTime(8, 0)));
    EXPECT_EQ(signs.last().time, WallClock::at(QDate(2011, 9, 7), QTime(18, 0)));
    // Days are numbered from Sunday as 1 to Saturday as 7.
    EXPECT_EQ(AttendanceReset::weekdayNumber(QDate(2011, 9, 4)), 1); // Sunday
    EXPECT_EQ(AttendanceReset::weekdayNumber(QDate(2011, 9, 3)), 7); // Saturday
    EXPECT_EQ(AttendanceReset::weekdayNumber(QDate(2011, 9, 5)), 2); // Monday
}

TEST(AttendanceResetGeneratorTest, HolidaysLeaveAndOddSchedulesGiveNoRecords)
{
    struct Case {
        const char *label;
        std::function<void(Input &)> change;
        QList<QDate> missing; // working days without records
        int records;
    };
    // Each record count starts from 24. A holiday or a whole day of leave takes away 4. The leave
    // from 2 Sep 08:00 to 5 Sep 17:00 takes 3 and 5 Sep, which is 8, while Sunday the 4th had
    // none. One period on days 2 to 7 halves the count to 12. A time that does not read drops that
    // one sign, giving 23. A group without schedule rows, or group 0, gives none.
    const QList<Case> cases{
        {"holiday", [](Input &in) { in.holidays.insert(QDate(2011, 9, 6)); }, {QDate(2011, 9, 6)}, 20},
        {"one day of leave",
         [](Input &in) {
             in.leaves << Leave{12, WallClock::at(QDate(2011, 9, 1), QTime(0, 0)),
                                WallClock::at(QDate(2011, 9, 1), QTime(23, 0))};
         },
         {QDate(2011, 9, 1)},
         20},
        {"leave from 2 Sep 08:00 to 5 Sep 17:00",
         [](Input &in) {
             in.leaves << Leave{12, WallClock::at(QDate(2011, 9, 2), QTime(8, 0)),
                                WallClock::at(QDate(2011, 9, 5), QTime(17, 0))};
         },
         {QDate(2011, 9, 3), QDate(2011, 9, 5)},
         16},
        {"another employee's leave",
         [](Input &in) {
             in.leaves << Leave{13, QDate(2011, 9, 1).startOfDay(), QDate(2011, 9, 30).startOfDay()};
         },
         {},
         24},
        {"one period",
         [](Input &in) {
             for (int d = 2; d <= 7; ++d)
                 in.schedule[1][d].periodo = 1;
         },
         {},
         12},
        {"a time that does not read", [](Input &in) { in.schedule[1][2].in2 = QStringLiteral("2pm"); }, {}, 23},
        {"no Monday row", [](Input &in) { in.schedule[1].remove(2); }, {QDate(2011, 9, 5)}, 20},
        {"group without rows",
         [](Input &in) {
             in.employees = {{12, 2}};
         },
         {QDate(2011, 9, 1)},
         0},
        {"group 0",
         [](Input &in) {
             in.employees = {{12, 0}};
         },
         {QDate(2011, 9, 1)},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a fresh week, so the changes do not add up.
        Input in = week({{12, 1}});
        c.change(in);
        const QList<Sign> signs = AttendanceReset::scheduledSigns(in);
        EXPECT_EQ(signs.size(), c.records);
        for (const QDate &d : c.missing)
            EXPECT_FALSE(days(signs).contains(d)) << qPrintable(d.toString(Qt::ISODate));
    }
    // The leave of 2 Sep 08:00 keeps 2 Sep.
    Input in = week({{12, 1}});
    // Although this leave starts on 2 Sep, it must not take that day away.
    in.leaves << Leave{12, WallClock::at(QDate(2011, 9, 2), QTime(8, 0)), WallClock::at(QDate(2011, 9, 5), QTime(17, 0))};
    EXPECT_TRUE(days(AttendanceReset::scheduledSigns(in)).contains(QDate(2011, 9, 2)));
}
