// The wall-clock value itself: made, read and written as it reads, whatever the workstation's time
// zone, on the nights the clocks change too. (How the attendance stores, shows and analyses such
// times: tests/attendance/core/WallClockTest.cpp.)
#include "WallClock.h"
#include "ZoneGuard.h"

#include <QByteArray>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// Lisbon's two nights: 01:00 jumps to 02:00 on the first, 02:00 goes back to 01:00 on the second.
const QDate Spring(2027, 3, 28);
const QDate Autumn(2026, 10, 25);

TEST(WallClockValue, TextsReadAsTheyStandInEveryZone)
{
    const struct {
        const char *text;
        const char *written; // nullptr: does not read
    } cases[] = {
        {"2027-03-28 01:30:00", "2027-03-28 01:30:00"},
        {"2027-03-28 01:30", "2027-03-28 01:30:00"},
        {" 2027-03-28 01:30:00 ", "2027-03-28 01:30:00"},
        {"2027-03-28T01:30:00.000Z", "2027-03-28 01:30:00"},
        {"2027-03-28", "2027-03-28 00:00:00"},
        {"2026-10-25 01:30:59", "2026-10-25 01:30:59"},
        {"2027-03-28 1:30", nullptr},
        {"2027-02-30 01:30", nullptr},
        {"2027-03-28 25:00", nullptr},
        {"2027-03-28X01:30", nullptr},
        {"28/03/2027 01:30", nullptr},
        {"", nullptr},
    };
    for (const char *zone : {"UTC", "Europe/Lisbon", "America/Sao_Paulo"}) {
        ZoneGuard z(zone);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.text);
            const QDateTime t = WallClock::fromText(QString::fromLatin1(c.text));
            ASSERT_EQ(t.isValid(), c.written != nullptr);
            if (t.isValid()) {
                EXPECT_EQ(t.timeSpec(), Qt::UTC);
                EXPECT_EQ(WallClock::text(t), QString::fromLatin1(c.written));
                EXPECT_EQ(t, WallClock::at(t.date(), t.time()));
            }
        }
    }
    EXPECT_EQ(WallClock::fromText(QStringLiteral("2027-03-28 01:30")), WallClock::at(Spring, QTime(1, 30)));
}

TEST(WallClockValue, ALocalTimeKeepsTheDateAndTimeItNames)
{
    ZoneGuard z("Europe/Lisbon");
    // A local time of the spring gap is no instant, and one of the repeated autumn hour is two:
    // either still names its date and time.
    for (const QDateTime &local :
         {QDateTime(Spring, QTime(1, 30)), QDateTime(Autumn, QTime(1, 30)), QDateTime(Autumn, QTime(2, 30))}) {
        const QDateTime t = WallClock::of(local);
        EXPECT_EQ(t.date(), local.date());
        EXPECT_EQ(t.time(), local.time());
        EXPECT_EQ(t.timeSpec(), Qt::UTC);
    }
    EXPECT_EQ(WallClock::text(WallClock::at(Spring, QTime(1, 30))), QStringLiteral("2027-03-28 01:30:00"));
    EXPECT_EQ(WallClock::of(WallClock::at(Autumn, QTime(1, 30))), WallClock::at(Autumn, QTime(1, 30)));
    EXPECT_FALSE(WallClock::at(QDate(2027, 2, 30), QTime(1, 30)).isValid());
    EXPECT_FALSE(WallClock::at(Spring, QTime()).isValid());
    EXPECT_TRUE(WallClock::text(QDateTime()).isEmpty());
}

} // namespace

TEST(WallClockShown, DatesTimesAndPunchesShowDayFirst)
{
    const QDateTime night = WallClock::at(Spring, QTime(1, 30, 9));
    const struct {
        QDateTime at;
        const char *date, *time, *dateTime, *punch;
    } cases[] = {
        {WallClock::at(QDate(2011, 3, 5), QTime(8, 5)), "05/03/2011", "08:05", "05/03/2011 08:05", "05/03/2011 08:05:00"},
        {night, "28/03/2027", "01:30", "28/03/2027 01:30", "28/03/2027 01:30:09"},
        {WallClock::at(QDate(2024, 12, 31), QTime(23, 59, 59)), "31/12/2024", "23:59", "31/12/2024 23:59", "31/12/2024 23:59:59"},
        {WallClock::at(QDate(999, 1, 2), QTime(0, 0)), "02/01/0999", "00:00", "02/01/0999 00:00", "02/01/0999 00:00:00"},
        {QDateTime(), "", "", "", ""},
    };
    for (const char *zone : {"UTC", "Europe/Lisbon", "America/Sao_Paulo"}) {
        ZoneGuard z(zone);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.punch);
            EXPECT_EQ(WallClock::shownDate(c.at.date()), QString::fromLatin1(c.date));
            EXPECT_EQ(WallClock::shownTime(c.at.time()), QString::fromLatin1(c.time));
            EXPECT_EQ(WallClock::shownDateTime(c.at), QString::fromLatin1(c.dateTime));
            EXPECT_EQ(WallClock::shownPunch(c.at), QString::fromLatin1(c.punch));
            // The stored text shows the same, rearranged or read.
            EXPECT_EQ(WallClock::shownPunch(QStringView(WallClock::text(c.at))), QString::fromLatin1(c.punch));
            // The date boxes' display format writes the same day.
            if (c.at.isValid()) {
                EXPECT_EQ(c.at.date().toString(WallClock::dateFormat()), QString::fromLatin1(c.date));
            }
        }
    }
    EXPECT_EQ(WallClock::shownPunch(u"2027-03-28 01:30"), QStringLiteral("28/03/2027 01:30:00")); // read, not rearranged
    EXPECT_EQ(WallClock::shownPunch(u"2027-03-28 1:30:00"), QString());
    EXPECT_EQ(WallClock::shownPunch(u"not a time"), QString());
}
