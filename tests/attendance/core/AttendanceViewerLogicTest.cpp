#include "AttendanceViewerLogic.h"
#include "Db.h"
#include "TestDatabase.h"
#include "WallClock.h"

#include <gtest/gtest.h>

using namespace AttendanceViewerLogic;

namespace {

class AttendanceViewerLogicTest : public DbTest {};

// The records of an interval run from its first day's midnight up to, not including, the
// midnight after its last day, for the chosen employees only.
TEST_P(AttendanceViewerLogicTest, RecordQueryShowsTheIntervalUpToTheNextMidnight)
{
    auto run = [](const char *sql) {
        const Db::Result r = Db::exec(Db::SqlText(QString::fromUtf8(sql)));
        ASSERT_TRUE(r.ok) << qPrintable(r.error) << "\n" << sql;
    };
    run("INSERT INTO Ponto (ID, Name) VALUES (1, 'Central')");
    run("INSERT INTO Employee (ID, Name, PontoID) VALUES (12, 'ANA', 1), (40, 'Bruno', 1), (13, 'Carla', 1)");
    const QList<std::pair<int, QDateTime>> punches{
        {12, WallClock::at(QDate(2011, 8, 31), QTime(23, 59))}, // the evening before the first day
        {12, WallClock::at(QDate(2011, 9, 1), QTime(0, 0))},    // the first day's midnight
        {40, WallClock::at(QDate(2011, 9, 15), QTime(8, 0))},
        {13, WallClock::at(QDate(2011, 9, 15), QTime(8, 0))},   // not chosen
        {12, WallClock::at(QDate(2011, 9, 30), QTime(23, 59))}, // the last day's last minute
        {40, WallClock::at(QDate(2011, 10, 1), QTime(0, 0))},   // the midnight after the last day
    };
    for (const auto &[employee, time] : punches)
        ASSERT_TRUE(Db::exec(Db::SqlText(QStringLiteral("INSERT INTO Attendance (EmployeeID, Time, UserID) VALUES (?, ?, 1)"),
                                         {employee, time}))
                        .ok);

    Db::Recordset rs;
    QList<RecordRow> rows;
    QString error;
    ASSERT_TRUE(readRecords({12, 40}, QDate(2011, 9, 1), QDate(2011, 9, 30), rows, &error)) << qPrintable(error);
    QStringList shown;
    for (const RecordRow &row : rows)
        shown << QStringLiteral("%1 %2").arg(row.employeeId).arg(row.time);
    EXPECT_EQ(shown, (QStringList{"12 01/09/2011 00:00:00", "12 30/09/2011 23:59:00", "40 15/09/2011 08:00:00"}));

    // One day: its own midnight in, the next one out.
    ASSERT_TRUE(Db::query(recordQuery({12, 40}, QDate(2011, 9, 30), QDate(2011, 9, 30)), rs));
    EXPECT_EQ(rs.rowCount(), 1);
    ASSERT_TRUE(Db::query(recordQuery({40}, QDate(2011, 10, 1), QDate(2011, 10, 1)), rs));
    EXPECT_EQ(rs.rowCount(), 1);
}

HR_INSTANTIATE_ENGINES(AttendanceViewerLogicTest);

} // namespace
