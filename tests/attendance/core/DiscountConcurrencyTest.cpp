// Discount runs, resets and the storing of records on two connections at once: they wait for each
// other, and one that cannot go on within the wait says so and changes nothing.
#include "AnalyseAttendace.h"
#include "AttendanceAnalysis.h"
#include "AttendanceReset.h"
#include "AttendanceWriter.h"
#include "Db.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"

#include <QMutex>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

namespace {

using AttendanceAnalysis::DiscountRun;

constexpr int Operator = 1;
// Group 1 works Monday to Saturday 08:00-12:00 and 14:00-18:00. 12 works every working day of
// September and October 2011 from 08:00 to 12:00 only (4 hours missing a day); 13 and 14 have no
// records.
const QList<int> Employees{12, 13, 14};

class DiscountConcurrency : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        TestLogin::logIn({.id = Operator, .rights = {int(Right::ResetAttendance), int(Right::GenerateDiscounts)}});
        run("INSERT INTO Ponto (ID, Name) VALUES (1, 'Central')");
        run("INSERT INTO {q:Group} (ID, Name) VALUES (1, 'Day shift')");
        run("INSERT INTO Schedule (GroupID, DayID, Periodo, WorkingTimes) VALUES (1, 1, 0, 0)");
        for (int day = 2; day <= 7; ++day)
            run(Db::SqlText(QStringLiteral("INSERT INTO Schedule (GroupID, DayID, In1, Out1, In2, Out2, Periodo, WorkingTimes)"
                                           " VALUES (1, ?, '08:00', '12:00', '14:00', '18:00', 2, 8)"),
                            {day}));
        run("INSERT INTO Employee (ID, Name, PontoID, GroupID) VALUES (12, 'ANA', 1, 1), (13, 'Joao Santos', 1, 1), "
            "(14, 'Pedro Silva', 1, 1)");
        LogTable rows;
        for (QDate d(2011, 9, 1); d <= QDate(2011, 10, 31); d = d.addDays(1))
            for (int hour : {8, 12})
                if (d.dayOfWeek() != Qt::Sunday)
                    rows.append(LogTable::record(12, 101, d.year(), d.month(), d.day(), hour, 0));
        const AttendanceWriteResult w = AttendanceWriter(Operator).write(rows);
        ASSERT_TRUE(w.ok) << qPrintable(w.error);
    }

    static void run(const Db::SqlText &sql)
    {
        const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(sql.text), sql.params));
        ASSERT_TRUE(r.ok) << qPrintable(r.error) << "\n" << qPrintable(sql.text);
    }
    static void run(const char *sql) { run(Db::SqlText(QString::fromUtf8(sql))); }

    // The Absence rows as "employee month value" texts, in that order.
    static QStringList absence()
    {
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(QStringLiteral("SELECT EmployeeID, MonthID, Valor FROM Absence ORDER BY YearID, MonthID, "
                                             "EmployeeID"),
                              rs));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << QStringLiteral("%1 %2 %3")
                       .arg(rs.value(r, 0).toInt())
                       .arg(rs.value(r, 1).toInt())
                       .arg(rs.value(r, 2).toDouble());
        return out;
    }

    static DiscountRun september()
    {
        return AttendanceAnalysis::generateDiscounts(Employees, QDate(2011, 9, 1), QDate(2011, 9, 30), 9, 2011);
    }
    static DiscountRun october()
    {
        return AttendanceAnalysis::generateDiscounts(Employees, QDate(2011, 10, 1), QDate(2011, 10, 31), 10, 2011);
    }

    // Runs the two jobs at once on two connections of their own, each `rounds` times.
    static void together(const std::function<DiscountRun()> &a, const std::function<DiscountRun()> &b, int rounds,
                         QStringList &failures)
    {
        std::atomic<int> ready{0};
        QMutex lock;
        auto worker = [&](const std::function<DiscountRun()> &job) {
            return QThread::create([&, job] {
                for (int round = 0; round < rounds; ++round) {
                    ++ready;
                    while (ready.load() < 2 * (round + 1)) // both start each round together
                        QThread::yieldCurrentThread();
                    const DiscountRun r = job();
                    if (r.end != DiscountRun::Done) {
                        QMutexLocker l(&lock);
                        failures << QStringLiteral("round %1: end %2: %3").arg(round).arg(int(r.end)).arg(r.error);
                    }
                }
                Db::closeAllConnections();
            });
        };
        std::unique_ptr<QThread> ta(worker(a)), tb(worker(b));
        ta->start();
        tb->start();
        EXPECT_TRUE(ta->wait(120000));
        EXPECT_TRUE(tb->wait(120000));
    }

    // Another connection that runs hold() in a transaction and keeps that transaction open until
    // release() (or the end of the scope) rolls it back. Meanwhile every connection waits at most
    // 300 ms for a lock; the test's own target comes back at the end of the scope.
    class OtherConnection {
    public:
        OtherConnection(const Db::DbTarget &target, std::function<bool()> hold) : m_target(target)
        {
            Db::DbTarget shortWait = target;
            shortWait.busyTimeoutMs = 300;
            Db::closeAllConnections();
            Db::setTarget(shortWait);
            m_thread.reset(QThread::create([this, hold = std::move(hold)] {
                {
                    Db::Transaction tx;
                    m_phase = tx.isActive() && hold() ? 1 : -1;
                    while (m_phase.load() == 1)
                        QThread::msleep(10);
                    tx.rollback();
                }
                Db::closeAllConnections();
            }));
            m_thread->start();
            while (m_phase.load() == 0)
                QThread::msleep(5);
        }
        ~OtherConnection()
        {
            release();
            Db::closeAllConnections();
            Db::setTarget(m_target);
        }
        OtherConnection(const OtherConnection &) = delete;
        OtherConnection &operator=(const OtherConnection &) = delete;

        // Whether hold() ran and its transaction is open.
        bool holding() const { return m_phase.load() == 1; }
        // Rolls the transaction back; false when the other connection's thread does not end.
        bool release()
        {
            m_phase = 2;
            return m_thread->wait(30000);
        }

    private:
        Db::DbTarget m_target;
        std::atomic<int> m_phase{0};
        std::unique_ptr<QThread> m_thread;
    };
};

// Both months have 26 working days: 4 h missing on each for 12, 8 h for 13 and 14.
const QStringList SeptemberRows{QStringLiteral("12 9 -104"), QStringLiteral("13 9 -208"), QStringLiteral("14 9 -208")};
const QStringList OctoberRows{QStringLiteral("12 10 -104"), QStringLiteral("13 10 -208"), QStringLiteral("14 10 -208")};

TEST_P(DiscountConcurrency, RunsOfOneMonthOrOfTwoWaitForEachOther)
{
    QStringList failures;
    together(september, september, 5, failures);
    EXPECT_EQ(failures, QStringList());
    EXPECT_EQ(absence(), SeptemberRows);

    failures.clear();
    together(september, october, 5, failures);
    EXPECT_EQ(failures, QStringList());
    EXPECT_EQ(absence(), SeptemberRows + OctoberRows);
}

// A discount run beside a reset and beside the storing of a read: each waits for the other.
TEST_P(DiscountConcurrency, ResetsAndStoresWaitForDiscountRuns)
{
    QStringList failures;
    std::atomic<int> stored{0};
    const auto store = [&stored] {
        LogTable rows;
        rows.append(LogTable::record(13, 101, 2011, 10, 3, 8, stored.fetch_add(1) % 60));
        const AttendanceWriteResult w = AttendanceWriter(Operator).write(rows);
        DiscountRun r;
        r.end = w.ok ? DiscountRun::Done : DiscountRun::Failed;
        r.error = w.error;
        return r;
    };
    const auto reset = [] {
        QString error;
        DiscountRun r;
        r.end = AttendanceReset::run({{14, 1}}, QDate(2011, 10, 3), QDate(2011, 10, 8), Operator, &error) == 24
                    ? DiscountRun::Done
                    : DiscountRun::Failed;
        r.error = error;
        return r;
    };
    together(september, store, 5, failures);
    together(october, reset, 5, failures);
    EXPECT_EQ(failures, QStringList());
    // Whichever went first, the last run saw the five stored signs of 13 (08:00 to 08:04, the first
    // four counted: 2 minutes) and the reset week of 14 (6 days of 8 hours).
    EXPECT_EQ(october().end, DiscountRun::Done);
    const QStringList octoberRows{QStringLiteral("12 10 -104"), QStringLiteral("13 10 -207.97"), QStringLiteral("14 10 -160")};
    EXPECT_EQ(absence(), SeptemberRows + octoberRows);
}

// While another connection keeps attendance longer than the wait, a discount run, a reset and a
// store each end with the operator's words and change nothing.
TEST_P(DiscountConcurrency, ARunThatCannotGoOnSaysSoAndChangesNothing)
{
    ASSERT_TRUE(september().end == DiscountRun::Done);
    const QStringList before = absence();
    Db::Recordset rs;
    ASSERT_TRUE(Db::query(QStringLiteral("SELECT COUNT(*) FROM Attendance"), rs));
    const int records = rs.value(0, 0).toInt();

    OtherConnection other(m_target, [] { return Db::Procedures::serialiseAttendance().ok; });
    ASSERT_TRUE(other.holding());

    const DiscountRun busy = AttendanceAnalysis::generateDiscounts(Employees, QDate(2011, 9, 1), QDate(2011, 9, 30), 9, 2011);
    EXPECT_EQ(busy.end, DiscountRun::Busy) << qPrintable(busy.error);
    QString error;
    EXPECT_EQ(AttendanceReset::run({{14, 1}}, QDate(2011, 10, 3), QDate(2011, 10, 8), Operator, &error), AttendanceReset::Busy)
        << qPrintable(error);
    LogTable rows;
    rows.append(LogTable::record(13, 101, 2011, 10, 3, 8, 0));
    const AttendanceWriteResult w = AttendanceWriter(Operator).write(rows);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.error, AttendanceAnalysis::othersRunningText());
    EXPECT_TRUE(AttendanceAnalysis::othersRunningText().contains(QLatin1String("nothing was changed")));

    ASSERT_TRUE(other.release());
    EXPECT_EQ(absence(), before);
    ASSERT_TRUE(Db::query(QStringLiteral("SELECT COUNT(*) FROM Attendance"), rs));
    EXPECT_EQ(rs.value(0, 0).toInt(), records);
    // Free again: the run goes on.
    EXPECT_EQ(september().end, DiscountRun::Done);
}

// A salary run of another connection beside a discount run: on SQLite it holds the database's one
// write lock, and a run that waits past the wait says that another operation holds the database
// (not only another attendance operation); on PostgreSQL it keeps nothing a discount run needs.
TEST_P(DiscountConcurrency, ASalaryRunHoldingTheDatabaseIsNamed)
{
    OtherConnection salaryRun(m_target, [] {
        return Db::serialise(QStringLiteral("Salary"), 2011, 9).ok &&
               Db::exec(QStringLiteral("UPDATE Category SET BaseSalary = BaseSalary")).ok;
    });
    ASSERT_TRUE(salaryRun.holding());

    const DiscountRun run = september();
    if (engine() == Db::Engine::SQLite) {
        EXPECT_EQ(run.end, DiscountRun::Busy) << qPrintable(run.error);
        EXPECT_TRUE(AttendanceAnalysis::othersRunningText().startsWith(
            QLatin1String("Another operation holds the database (a salary run, a discount run,")))
            << qPrintable(AttendanceAnalysis::othersRunningText());
        EXPECT_EQ(absence(), QStringList());
    } else {
        EXPECT_EQ(run.end, DiscountRun::Done) << qPrintable(run.error);
        EXPECT_TRUE(AttendanceAnalysis::othersRunningText().startsWith(QLatin1String("Another attendance operation")));
    }
    ASSERT_TRUE(salaryRun.release());
    EXPECT_EQ(september().end, DiscountRun::Done);
    EXPECT_EQ(absence(), SeptemberRows);
}

HR_INSTANTIATE_ENGINES(DiscountConcurrency);

} // namespace
