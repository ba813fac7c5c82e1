// The attendance analysis on both engines: the rows it makes of records, schedules, holidays and
// leave, which employees and days it covers, and that each connection reads only its own result.
#include "AnalyseAttendace.h"
#include "Db.h"
#include "Scratch.h"
#include "TestDatabase.h"

#include <QDateTime>
#include <QThread>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

using namespace Db;
using Procedures::AnalyseAttendace;

namespace {

// One TmpRecord row as text: "Periodo Required Note In1 Out1 In2 Out2 Done(min) Diff(min)".
struct Row {
    int periodo = 0;
    double required = 0;
    QString note, in1, out1, in2, out2;
    int doneMinutes = 0;
    int diffMinutes = 0;
    // The defaulted comparison lets EXPECT_EQ compare whole rows, and the stream operator below
    // prints a mismatch readably.
    bool operator==(const Row &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Row &r)
{
    return os << r.periodo << " " << r.required << " note=" << qPrintable(r.note) << " [" << qPrintable(r.in1) << " "
              << qPrintable(r.out1) << " " << qPrintable(r.in2) << " " << qPrintable(r.out2) << "] done=" << r.doneMinutes
              << " diff=" << r.diffMinutes;
}

// Each test runs on both engines through HR_INSTANTIATE_ENGINES, with the same groups, schedules,
// employees and leave types.
class AttendanceAnalysisTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops when the base setup failed or skipped this engine, so no inserts run against it.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Group 1 works Monday to Saturday 08:00-12:00 and 14:00-18:00 (8 h), Sunday off; group
        // 2 has no schedule rows. 12 and 13 are in group 1, 14 in group 2, 15 in none.
        run("INSERT INTO Ponto (ID, Name) VALUES (1, 'Sede')");
        // The {q:...} placeholder is expanded per engine by run through dialect().expandDdl.
        run("INSERT INTO {q:Group} (ID, Name) VALUES (1, 'Day shift'), (2, 'Unscheduled')");
        // Day 1 is the Sunday off, with Periodo 0 and no required hours; days 2 to 7 are Monday to
        // Saturday, each with two periods and 8 hours.
        run("INSERT INTO Schedule (GroupID, DayID, Periodo, WorkingTimes) VALUES (1, 1, 0, 0)");
        for (int day = 2; day <= 7; ++day)
            run(SqlText(QStringLiteral("INSERT INTO Schedule (GroupID, DayID, In1, Out1, In2, Out2, Periodo, WorkingTimes)"
                                       " VALUES (1, ?, '08:00', '12:00', '14:00', '18:00', 2, 8)"),
                        {day}));
        run("INSERT INTO Employee (ID, Name, PontoID, GroupID) VALUES (12, 'ANA', 1, 1), (13, 'Joao Santos', 1, 1), "
            "(14, 'Pedro Silva', 1, 2), (15, 'Rosa Almeida', 1, NULL)");
        // Type 51 has a blank name; a leave of that type gets the note "Leave".
        run("INSERT INTO FeriaType (ID, Name) VALUES (50, 'Annual'), (51, ' ')");
    }

    // Every insert goes through expandDdl; an ASSERT inside a helper only leaves the helper, so
    // the calling test carries on after a failed statement.
    static void run(const SqlText &sql)
    {
        const Result r = exec(SqlText(dialect().expandDdl(sql.text), sql.params));
        ASSERT_TRUE(r.ok) << qPrintable(r.error) << "\n" << qPrintable(sql.text);
    }
    static void run(const char *sql) { run(SqlText(QString::fromUtf8(sql))); }

    static void sign(int employee, const QDate &day, const QTime &time)
    {
        run(SqlText(QStringLiteral("INSERT INTO Attendance (EmployeeID, Time, UserID) VALUES (?, ?, 1)"),
                    {employee, QDateTime(day, time)}));
    }
    static void signs(int employee, const QDate &day, const QStringList &times)
    {
        for (const QString &t : times)
            sign(employee, day, QTime::fromString(t, QStringLiteral("HH:mm")));
    }
    // done defaults to 1, a justified leave; with 0 the leave excuses nothing, as the DayShapes
    // case shows.
    static void leave(int employee, int type, const QDateTime &from, const QDateTime &to, int done = 1)
    {
        run(SqlText(QStringLiteral("INSERT INTO Ferias (EmployeeID, FeriaTypeID, FromDate, ToDate, Done) VALUES (?, ?, ?, ?, ?)"),
                    {employee, type, from, to, done}));
    }

    // TblIDs takes the numbers as they are (also unknown ones), then the analysis runs.
    static bool analyse(const QList<int> &ids, const QDate &first, const QDate &last, QString *error = nullptr)
    {
        // Clearing TblIDs, filling it and the analysis share one transaction, and commit runs only
        // when the analysis returned true.
        Transaction t;
        if (!Scratch::clear(QStringLiteral("TblIDs"), error))
            return false;
        for (int id : ids)
            if (!exec(SqlText(QStringLiteral("INSERT INTO TblIDs (ID) VALUES (?)"), {id})).ok)
                return false;
        return AnalyseAttendace(first, last, error) && t.commit();
    }

    // The result as (employee, day) -> row.
    static QMap<std::pair<int, QDate>, Row> result()
    {
        // DoneTime and TimeDiff come in hours and become whole minutes by rounding: -5/60 h gives
        // -5. D1 and D2 are selected but not kept in Row.
        Recordset rs;
        EXPECT_TRUE(query(QStringLiteral("SELECT EmployeeID, Date, Periodo, RequiredHours, Note, In1, Out1, In2, Out2, DoneTime, "
                                         "TimeDiff, D1, D2 FROM TmpRecord"),
                          rs));
        QMap<std::pair<int, QDate>, Row> out;
        for (const QVariantList &v : rs.rows()) {
            const std::pair<int, QDate> key{v[0].toInt(), toDate(v[1])};
            // Guards the rule of one row per employee and day; a second row would silently replace
            // the first in the map.
            EXPECT_FALSE(out.contains(key)) << "two rows for one employee and day";
            out.insert(key,
                       Row{v[2].toInt(), v[3].toDouble(), v[4].toString(), v[5].toString(), v[6].toString(), v[7].toString(),
                           v[8].toString(), int(std::lround(v[9].toDouble() * 60)), int(std::lround(v[10].toDouble() * 60))});
        }
        return out;
    }
};
HR_INSTANTIATE_ENGINES(AttendanceAnalysisTest);

// 5 September 2011 is a Monday, so Mon.addDays(6) is the Sunday that ends the week.
const QDate Mon(2011, 9, 5);

TEST_P(AttendanceAnalysisTest, TheWorkedWeekGivesItsRowsAndMinus843Minutes)
{
    run("INSERT INTO Holiday (Date, Note) VALUES ('2011-09-07', 'Dia X')");
    // Monday: 07:58-12:03 is 245 min and 14:10-18:00 is 230, so 475 done and -5 against 480.
    signs(12, Mon, {"07:58", "12:03", "14:10", "18:00"});
    // Tuesday has five signs; only the four earliest count, 08:00-08:02 and 12:00-14:00, so 122
    // done and -358.
    signs(12, Mon.addDays(1), {"08:00", "08:02", "12:00", "14:00", "18:00"});
    // A single sign pairs with nothing, so Thursday counts 0 done and -480.
    signs(12, Mon.addDays(3), {"08:00"});
    // Friday and Saturday are on leave, so that the week adds up to the example's days.
    leave(12, 50, Mon.addDays(4).startOfDay(), QDateTime(Mon.addDays(5), QTime(23, 59)));

    QString error;
    ASSERT_TRUE(analyse({12}, Mon, Mon.addDays(6), &error)) << qPrintable(error);
    const auto rows = result();
    ASSERT_EQ(rows.size(), 7);
    const Row expected[] = {
        {2, 8, {}, "07:58", "12:03", "14:10", "18:00", 475, -5},
        {2, 8, {}, "08:00", "08:02", "12:00", "14:00", 122, -358},
        {2, 8, "Dia X", {}, {}, {}, {}, 0, 0},
        {2, 8, {}, "08:00", {}, {}, {}, 0, -480},
        {2, 8, "Annual", {}, {}, {}, {}, 0, 0},
        {2, 8, "Annual", {}, {}, {}, {}, 0, 0},
        {0, 0, {}, {}, {}, {}, {}, 0, 0},
    };
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(rows.value({12, Mon.addDays(d)}), expected[d]) << qPrintable(Mon.addDays(d).toString());
    // In hours, whole minutes: the sum is -14.05 h; every row carries the interval.
    EXPECT_NEAR(scalar("SELECT SUM(TimeDiff) FROM TmpRecord").toDouble(), -14.05, 1e-9);
    EXPECT_NEAR(scalar("SELECT TimeDiff FROM TmpRecord WHERE Date = '2011-09-05'").toDouble(), -5.0 / 60, 1e-12);
    // D1 and D2 carry the first and last day of the interval on all seven rows.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TmpRecord WHERE D1 = '2011-09-05' AND D2 = '2011-09-11'").toInt(), 7);
}

TEST_P(AttendanceAnalysisTest, DayShapes)
{
    // 1 Sep 2011 is a Thursday, 4 Sep a Sunday.
    const QDate thu(2011, 9, 1), fri(2011, 9, 2), sat(2011, 9, 3), sun(2011, 9, 4), mon(2011, 9, 5);
    struct Case {
        const char *label;
        std::function<void()> setUp;
        int employee;
        QDate day;
        Row row;
    };
    // In these cases a leave excuses a day when the day's start lies within it: from Friday 08:00
    // misses Friday, while ending Monday 17:00 still covers Monday.
    const QList<Case> cases{
        {"missing Out2",
         [&] {
             signs(12, thu, {"08:00", "12:00", "14:00"});
         },
         12,
         thu,
         {2, 8, {}, "08:00", "12:00", "14:00", {}, 240, -240}},
        {"leave from 2 Sep 08:00 does not excuse 2 Sep",
         [&] { leave(12, 50, QDateTime(fri, QTime(8, 0)), QDateTime(mon, QTime(17, 0))); },
         12,
         fri,
         {2, 8, {}, {}, {}, {}, {}, 0, -480}},
        {"... but 3 Sep", [] {}, 12, sat, {2, 8, "Annual", {}, {}, {}, {}, 0, 0}},
        {"... Sunday", [] {}, 12, sun, {0, 0, "Annual", {}, {}, {}, {}, 0, 0}},
        {"... and 5 Sep", [] {}, 12, mon, {2, 8, "Annual", {}, {}, {}, {}, 0, 0}},
        {"a day off with signs counts them",
         [&] {
             signs(13, sun, {"09:00", "10:30"});
         },
         13,
         sun,
         {0, 0, {}, "09:00", "10:30", {}, {}, 90, 90}},
        {"a leave not justified excuses nothing",
         [&] { leave(13, 50, thu.startOfDay(), QDateTime(fri, QTime(23, 0)), 0); },
         13,
         thu,
         {2, 8, {}, {}, {}, {}, {}, 0, -480}},
        {"a leave type without name",
         [&] { leave(13, 51, fri.startOfDay(), fri.startOfDay()); },
         13,
         fri,
         {2, 8, "Leave", {}, {}, {}, {}, 0, 0}},
        {"the four earliest whatever order the records were stored in, two at one time",
         [&] {
             // Sorted, the times are 08:05, 08:05, 12:00, 13:59, 17:00, 18:30; the four earliest
             // pair as 0 and 119 minutes, so -361 against 480.
             signs(13, mon, {"18:30", "17:00", "08:05", "13:59", "12:00", "08:05"});
         },
         13,
         mon,
         {2, 8, {}, "08:05", "08:05", "12:00", "13:59", 119, -361}},
        {"group without rows",
         [&] {
             signs(14, thu, {"08:00", "12:00"});
         },
         14,
         thu,
         {0, 0, {}, "08:00", "12:00", {}, {}, 240, 240}},
        {"group 0",
         [&] {
             signs(15, thu, {"00:00", "00:05"});
         },
         15,
         thu,
         {0, 0, {}, "00:00", "00:05", {}, {}, 5, 5}},
    };
    // All setups run before the single analysis; the Saturday, Sunday and Monday cases depend on
    // the leave inserted by the Friday case.
    for (const Case &c : cases)
        c.setUp();
    // Records outside the interval belong to no day of it.
    sign(12, thu.addDays(-1), QTime(23, 59));
    sign(12, mon.addDays(1), QTime(0, 0));

    QString error;
    ASSERT_TRUE(analyse({12, 13, 14, 15}, thu, mon, &error)) << qPrintable(error);
    const auto rows = result();
    // Four employees over Thursday to Monday, five days each.
    EXPECT_EQ(rows.size(), 4 * 5);
    for (const Case &c : cases)
        EXPECT_EQ(rows.value({c.employee, c.day}), c.row) << c.label;
}

TEST_P(AttendanceAnalysisTest, AHolidayComesBeforeALeaveAndNeedsNoNote)
{
    const QDate thu(2011, 9, 1);
    // A holiday without a note gets the note "Holiday"; the 240 worked minutes are still shown,
    // but the difference stays 0.
    run("INSERT INTO Holiday (Date, Note) VALUES ('2011-09-01', NULL)");
    leave(12, 50, thu.startOfDay(), thu.addDays(1).startOfDay());
    signs(12, thu, {"08:00", "12:00"});
    ASSERT_TRUE(analyse({12}, thu, thu));
    EXPECT_EQ(result().value({12, thu}), (Row{2, 8, "Holiday", "08:00", "12:00", {}, {}, 240, 0}));
}

TEST_P(AttendanceAnalysisTest, OneRowPerKnownEmployeeAndDay)
{
    const QDate first(2011, 9, 1), last(2011, 9, 30);
    // Twice 12, an unknown number, and a second run that leaves nothing of the first.
    ASSERT_TRUE(analyse({12, 12, 999, 13}, first, last));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TmpRecord").toInt(), 2 * 30);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TmpRecord WHERE EmployeeID = 999").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT Date) FROM TmpRecord WHERE EmployeeID = 13").toInt(), 30);
    // A second run replaces the first result, leaving one row for employee 14.
    ASSERT_TRUE(analyse({14}, first, first));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TmpRecord").toInt(), 1);
    // The names come with the view.
    EXPECT_EQ(scalar("SELECT Name FROM VwTmp").toString(), QStringLiteral("Pedro Silva"));
    // An interval that ends before it starts leaves the result empty.
    ASSERT_TRUE(analyse({12}, last, first));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TmpRecord").toInt(), 0);
    QString error;
    // An invalid first date makes the analysis fail with an error text, while the reversed
    // interval above succeeds with no rows.
    EXPECT_FALSE(analyse({12}, QDate(), last, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(AttendanceAnalysisTest, TwoConnectionsEachReadTheirOwnResult)
{
    signs(12, QDate(2011, 9, 1), {"08:00", "12:00"});
    signs(13, QDate(2011, 9, 20), {"08:00", "12:00"});
    struct Job {
        QList<int> employees;
        QDate first, last;
        int rows;
    };
    // Expected counts are employees times days: 1 times 7 and 2 times 10.
    const Job jobs[] = {{{12}, QDate(2011, 9, 1), QDate(2011, 9, 7), 7}, {{13, 14}, QDate(2011, 9, 15), QDate(2011, 9, 24), 20}};
    std::atomic<int> failures{0};
    std::atomic<int> turn{0};
    auto worker = [&](int me) {
        return QThread::create([&, me] {
            const Job &job = jobs[me];
            for (int round = 0; round < 50; ++round) {
                // Turn parity makes the threads start alternately; turn is incremented right after
                // the analysis, so the other thread analyses while this one still reads and
                // commits its own open transaction.
                while (turn.load() % 2 != me) // the two threads take turns
                    QThread::yieldCurrentThread();
                Transaction t;
                QString error;
                const bool ok = Scratch::setEmployees(job.employees, &error) && AnalyseAttendace(job.first, job.last, &error);
                ++turn;
                Recordset rs;
                // Both a wrong row count and any row outside this job's employees or dates count
                // as a failure, which catches a result seen across connections.
                if (!ok || !query(QStringLiteral("SELECT EmployeeID, Date FROM VwTmp"), rs) || rs.rowCount() != job.rows)
                    ++failures;
                for (const QVariantList &r : rs.rows())
                    if (!job.employees.contains(r[0].toInt()) || toDate(r[1]) < job.first || toDate(r[1]) > job.last)
                        ++failures;
                if (!t.commit())
                    ++failures;
            }
            closeAllConnections();
        });
    };
    std::unique_ptr<QThread> a(worker(0)), b(worker(1));
    a->start();
    b->start();
    // Each thread gets up to 120000 ms to finish its 50 rounds.
    ASSERT_TRUE(a->wait(120000));
    ASSERT_TRUE(b->wait(120000));
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
