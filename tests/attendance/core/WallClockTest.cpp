// Punch and schedule times are wall-clock values: on the nights the clocks change, a time of the
// spring gap or of the repeated autumn hour is stored, shown, edited, reset to, analysed and
// simulated as it reads, whatever the workstation's time zone.
#include "WallClock.h"
#include "AnalyseAttendace.h"
#include "AttendanceAnalysis.h"
#include "AttendanceReset.h"
#include "AttendanceSign.h"
#include "AttendanceViewerLogic.h"
#include "AttendanceWriter.h"
#include "Db.h"
#include "Rights.h"
#include "SimulatedTerminal.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "ZoneGuard.h"

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>
#include <ctime>

namespace {

// The two nights of Lisbon's clock changes, both Sundays: 01:00 jumps to 02:00 on the first, 02:00
// goes back to 01:00 on the second.
const QDate Spring(2027, 3, 28);
const QDate Autumn(2026, 10, 25);
const QStringList Times{QStringLiteral("00:30"), QStringLiteral("01:30"), QStringLiteral("02:30"), QStringLiteral("03:30")};
const char *const Zones[] = {"UTC", "Europe/Lisbon"};
constexpr int Employee = 12;
constexpr int Operator = 1;

QTime hhmm(const QString &t)
{
    return QTime::fromString(t, QStringLiteral("HH:mm"));
}

// The suite's fixture bears the name of the suite; the value type is ::WallClock.
class WallClock : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        TestLogin::logIn(
            {.id = Operator,
             .rights = {int(Right::ResetAttendance), int(Right::AddAttendanceRecord), int(Right::EditAttendanceRecord)}});
        // Group 1 works every Sunday from 00:30 to 01:30 and from 02:30 to 03:30: two hours that
        // span the change of either night.
        run("INSERT INTO Ponto (ID, Name) VALUES (1, 'Central')");
        run("INSERT INTO {q:Group} (ID, Name) VALUES (1, 'Night shift')");
        run("INSERT INTO Schedule (GroupID, DayID, In1, Out1, In2, Out2, Periodo, WorkingTimes)"
            " VALUES (1, 1, '00:30', '01:30', '02:30', '03:30', 2, 2)");
        run("INSERT INTO Employee (ID, Name, PontoID, GroupID) VALUES (12, 'ANA', 1, 1)");
        run("INSERT INTO Maquina (ID, PontoID, IP, Note) VALUES (101, 1, 'sim:gate', 'Gate')");
    }

    static void run(const char *sql)
    {
        const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(QString::fromUtf8(sql))));
        ASSERT_TRUE(r.ok) << qPrintable(r.error) << "\n" << sql;
    }

    // The employee's records of the day as their "HH:mm" times, in time order.
    static QStringList storedTimes(const QDate &day)
    {
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(AttendanceAnalysis::dayRecordsQuery(Employee, day), rs));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QDateTime t = Db::toDateTime(rs.value(r, 1));
            EXPECT_EQ(t.date(), day);
            out << t.time().toString(QStringLiteral("HH:mm"));
        }
        return out;
    }

    // The viewer's "Data & Hora" texts of the day.
    static QStringList shownTimes(const QDate &day)
    {
        QList<AttendanceViewerLogic::RecordRow> rows;
        QString error;
        EXPECT_TRUE(AttendanceViewerLogic::readRecords({Employee}, day, day, rows, &error)) << qPrintable(error);
        QStringList out;
        for (const AttendanceViewerLogic::RecordRow &row : rows)
            out << row.time;
        return out;
    }

    static QStringList expectedShown(const QDate &day)
    {
        QStringList out;
        for (const QString &t : Times)
            out << day.toString(QStringLiteral("dd/MM/yyyy ")) + t + QStringLiteral(":00");
        return out;
    }

    // The analysis of the day: its four signs and the hours done.
    static void expectAnalysed(const QDate &day)
    {
        Db::Transaction tx;
        QString error;
        ASSERT_TRUE(AttendanceAnalysis::analyse({Employee}, day, day, &error)) << qPrintable(error);
        Db::Recordset rs;
        ASSERT_TRUE(Db::query(QStringLiteral("SELECT In1, Out1, In2, Out2, DoneTime, TimeDiff FROM TmpRecord"), rs));
        ASSERT_EQ(rs.rowCount(), 1);
        EXPECT_EQ((QStringList{rs.value(0, 0).toString(), rs.value(0, 1).toString(), rs.value(0, 2).toString(),
                               rs.value(0, 3).toString()}),
                  Times);
        EXPECT_DOUBLE_EQ(rs.value(0, 4).toDouble(), 2.0) << "the day's hours";
        EXPECT_DOUBLE_EQ(rs.value(0, 5).toDouble(), 0.0);
        tx.rollback();
    }

    static void clearDay() { ASSERT_TRUE(Db::exec(Db::SqlText(QStringLiteral("DELETE FROM Attendance"))).ok); }
};

// The value itself: texts as the database and the simulator keep them, and what is bound.
TEST_P(WallClock, TextsAndBoundValuesKeepTheDateAndTimeTheyRead)
{
    ZoneGuard z("Europe/Lisbon");
    const QDateTime gap = ::WallClock::at(Spring, QTime(1, 30));
    const struct {
        const char *text;
        QDateTime expected; // invalid: does not read
    } cases[] = {
        {"2027-03-28 01:30:00", gap},      {"2027-03-28 01:30", gap},
        {"2027-03-28T01:30:00.000Z", gap}, {"2027-03-28", ::WallClock::at(Spring, QTime(0, 0))},
        {"2027-03-28 1:30", QDateTime()},  {"2027-02-30 01:30", QDateTime()},
        {"2027-03-28 25:00", QDateTime()}, {"", QDateTime()},
    };
    for (const auto &c : cases) {
        const QDateTime t = Db::toDateTime(QString::fromLatin1(c.text));
        EXPECT_EQ(t.isValid(), c.expected.isValid()) << c.text;
        if (c.expected.isValid()) {
            EXPECT_EQ(t, c.expected) << c.text;
            EXPECT_EQ(t.timeSpec(), Qt::UTC) << c.text;
        }
    }
    // A local time of the gap is no instant, but it still names its time: bound, it is that time.
    EXPECT_EQ(Db::toDbValue(QDateTime(Spring, QTime(1, 30))).toString(), QStringLiteral("2027-03-28 01:30:00"));
    EXPECT_EQ(Db::toDbValue(gap).toString(), QStringLiteral("2027-03-28 01:30:00"));
    EXPECT_TRUE(Db::toDbValue(QDateTime()).isNull());
    EXPECT_EQ(Db::toDateTime(QDateTime(Autumn, QTime(1, 30))), ::WallClock::at(Autumn, QTime(1, 30)));
}

// A terminal's read or a record file: every row stored as it reads, shown and analysed alike in
// both zones; the autumn night's second 01:30 at the same terminal is a repeat, not an error.
TEST_P(WallClock, ImportedPunchesAreShownAndAnalysedAsTheyRead)
{
    for (const char *zone : Zones) {
        ZoneGuard z(zone);
        if (QByteArray(zone) == "Europe/Lisbon") {
            ASSERT_FALSE(QDateTime(Spring, QTime(1, 30)).isValid()) << "the zone has its gap (tzdata)";
        }
        for (const QDate &day : {Spring, Autumn}) {
            SCOPED_TRACE(std::string(zone) + " " + day.toString(Qt::ISODate).toStdString());
            clearDay();
            LogTable rows;
            for (const QString &t : Times)
                rows.append(
                    LogTable::record(Employee, 101, day.year(), day.month(), day.day(), hhmm(t).hour(), hhmm(t).minute()));
            const AttendanceWriteResult first = AttendanceWriter(Operator).write(rows);
            ASSERT_TRUE(first.ok) << qPrintable(first.error);
            EXPECT_EQ(first.stored, 4);
            EXPECT_EQ(storedTimes(day), Times);
            EXPECT_EQ(shownTimes(day), expectedShown(day));
            expectAnalysed(day);

            LogTable again;
            again.append(LogTable::record(Employee, 101, day.year(), day.month(), day.day(), 1, 30));
            const AttendanceWriteResult repeat = AttendanceWriter(Operator).write(again);
            ASSERT_TRUE(repeat.ok) << qPrintable(repeat.error);
            EXPECT_EQ(repeat.stored, 0);
            EXPECT_EQ(repeat.alreadyStored, 1);
            EXPECT_EQ(storedTimes(day), Times);
        }
    }
}

// Records typed by an operator and the reset to a schedule with times in the gap.
TEST_P(WallClock, ManualRecordsAndTheResetKeepTheirTimes)
{
    for (const char *zone : Zones) {
        ZoneGuard z(zone);
        for (const QDate &day : {Spring, Autumn}) {
            SCOPED_TRACE(std::string(zone) + " " + day.toString(Qt::ISODate).toStdString());
            clearDay();
            // The reset writes the schedule's four times.
            QString error;
            EXPECT_EQ(AttendanceReset::run({{Employee, 1}}, day, day, Operator, &error), 4) << qPrintable(error);
            EXPECT_EQ(storedTimes(day), Times);
            expectAnalysed(day);

            // A typed record at 01:30 (the editor's pickers: a date and a time), then moved.
            clearDay();
            AttendanceSign::Save save;
            save.employeeId = Employee;
            save.userId = Operator;
            save.time = AttendanceSign::signTime(day, QTime(1, 30, 42));
            const Db::Result added = AttendanceSign::run(Edition::Pelmora, save);
            ASSERT_TRUE(added.ok) << qPrintable(added.error);
            const std::optional<QDateTime> read = AttendanceSign::recordTime(added.newId.toInt(), &error);
            ASSERT_TRUE(read.has_value()) << qPrintable(error);
            EXPECT_EQ(read->date(), day);
            EXPECT_EQ(read->time(), QTime(1, 30));
            EXPECT_EQ(shownTimes(day), QStringList{day.toString(QStringLiteral("dd/MM/yyyy 01:30:00"))});

            save.isNew = false;
            save.recordId = added.newId.toInt();
            save.time = AttendanceSign::signTime(day, QTime(2, 30));
            ASSERT_TRUE(AttendanceSign::run(Edition::Pelmora, save).ok);
            EXPECT_EQ(storedTimes(day), QStringList{QStringLiteral("02:30")});
        }
    }
}

// The simulated terminal takes, keeps in its file and hands over a punch of the gap.
TEST_P(WallClock, TheSimulatorKeepsPunchesOfEitherNight)
{
    ZoneGuard z("Europe/Lisbon");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("gate.json"));
    {
        Terminals::SimulatedTerminal t(101);
        ASSERT_TRUE(t.enrol(Employee, QStringLiteral("ANA")));
        for (const QDate &day : {Spring, Autumn})
            for (const QString &time : Times)
                ASSERT_TRUE(t.punch(Employee, QDateTime(day, hhmm(time)))) << qPrintable(time); // a local time too
        QString error;
        ASSERT_TRUE(t.save(file, &error)) << qPrintable(error);
    }
    QString error;
    auto loaded = Terminals::SimulatedTerminal::load(file, &error);
    ASSERT_TRUE(loaded) << qPrintable(error);
    const QList<Terminals::SimulatedTerminal::Log> logs = loaded->logs();
    ASSERT_EQ(logs.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(logs[i].time.date(), i < 4 ? Spring : Autumn);
        EXPECT_EQ(logs[i].time.time(), hhmm(Times[i % 4]));
    }

    // The tool, as a user in Lisbon runs it.
    auto tool = [&](const QStringList &args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HR_TERMINAL_SIM_DIR"), dir.path());
        env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Lisbon"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(HR_TERMINAL_SIM_TOOL), args);
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    tool({QStringLiteral("punch"), QStringLiteral("gate"), QString::number(Employee), QStringLiteral("2027-03-28 01:45")});
    EXPECT_TRUE(tool({QStringLiteral("show"), QStringLiteral("gate")}).contains(QLatin1String("logs 9")));
    loaded = Terminals::SimulatedTerminal::load(file, &error);
    ASSERT_TRUE(loaded) << qPrintable(error);
    EXPECT_EQ(loaded->logs().last().time, ::WallClock::at(Spring, QTime(1, 45)));
}

HR_INSTANTIATE_ENGINES(WallClock);

} // namespace
