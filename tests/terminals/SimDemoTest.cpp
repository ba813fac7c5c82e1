// The demonstration's terminals (hr-terminal-sim demo) and the tool itself as a user runs it.
#include "SimDemo.h"
#include "Db.h"
#include "Demo.h"
#include "NetworkTerminal.h"
#include "OpenTerminal.h"
#include "SimulatedTerminal.h"
#include "TestDatabase.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Terminals;

namespace {

// exitCode keeps -1 when the tool did not finish in time.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built simulator tool with HR_TERMINAL_SIM_DIR set, so every run in a test works on the
// same folder of terminal files.
ToolRun runTool(const QString &simDir, const QStringList &args)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HR_TERMINAL_SIM_DIR"), simDir);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(HR_TERMINAL_SIM_TOOL), args);
    ToolRun run;
    // After 30 s the run gives up, returning -1 with the process error text in err and no output
    // read.
    if (!tool.waitForFinished(30000)) {
        run.err = tool.errorString();
        return run;
    }
    run.exitCode = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}

} // namespace

// A database fixture; HR_INSTANTIATE_ENGINES at the end runs the test once per engine.
class TerminalSimDemo : public DbTest {};

TEST_P(TerminalSimDemo, EveryDemoTerminalGetsItsBranchsPeopleAndTheDaysPunchesOnce)
{
    // Stops when the fixture's setup failed or skipped the engine, since no demo database exists
    // then.
    if (HasFatalFailure() || IsSkipped())
        return;
    QString error;
    Db::Demo::Options options;
    // A fixed seed and date make the generated staff and punches the same on every run.
    options.employees = 40;
    options.seed = 3;
    options.today = QDate(2024, 6, 20); // a Thursday
    ASSERT_TRUE(Db::Demo::generate(options, &error)) << qPrintable(error);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    SimDemo::Result r;
    ASSERT_TRUE(SimDemo::fillTerminals(dir.path(), options.today, &r, &error)) << qPrintable(error);
    // The demo database has five machines; there are more punches than the 40 employees.
    EXPECT_EQ(r.terminals, 5);
    EXPECT_GT(r.punches, 40);

    Db::Recordset terminals;
    // Each machine's IP is a "sim:" address naming its file in the folder, as checked in the loop.
    ASSERT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT ID, PontoID, IP FROM Maquina ORDER BY ID")), terminals));
    ASSERT_EQ(terminals.rowCount(), 5);
    QSet<qint32> signedSomewhere;
    int punches = 0;
    for (int i = 0; i < terminals.rowCount(); ++i) {
        const int id = terminals.value(i, 0).toInt();
        SCOPED_TRACE(id);
        EXPECT_EQ(terminals.value(i, 2).toString(), QStringLiteral("sim:maquina-%1").arg(id));
        auto t = SimulatedTerminal::load(simulatorFile(dir.path(), QStringLiteral("maquina-%1").arg(id)), &error);
        ASSERT_TRUE(t) << qPrintable(error);
        EXPECT_EQ(t->machineNumber(), id);
        // The terminal must hold exactly the branch's active, not dismissed staff, matched through
        // PontoID.
        const int branchStaff = Db::scalar(Db::SqlText(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE PontoID = ? AND "
                                                                      "Active = 1 AND Despedido = 0"),
                                                       {terminals.value(i, 1)}))
                                    .toInt();
        EXPECT_EQ(t->users().size(), branchStaff);
        QSet<qint32> here;
        // An invalid QDateTime compares below any valid one, so the first log always passes the
        // order check.
        QDateTime previous;
        for (const SimulatedTerminal::Log &l : t->logs()) {
            EXPECT_EQ(l.time.date(), options.today);
            EXPECT_GE(l.time, previous); // in the order people come and go
            previous = l.time;
            here << l.number;
        }
        // Each person signs at one terminal of the branch.
        EXPECT_FALSE(here.intersects(signedSomewhere));
        signedSomewhere += here;
        punches += int(t->logs().size());
        // Nothing has read the terminal yet, so every log still counts as new.
        EXPECT_EQ(t->newCount(), int(t->logs().size()));
    }
    EXPECT_EQ(punches, r.punches);

    // Once a day: a second run adds nobody and no punch.
    SimDemo::Result again;
    // The same day again: the day is remembered, so neither people nor punches are added twice.
    ASSERT_TRUE(SimDemo::fillTerminals(dir.path(), options.today, &again, &error)) << qPrintable(error);
    EXPECT_EQ(again.enrolled, 0);
    EXPECT_EQ(again.punches, 0);
    // The next day adds that day's punches.
    ASSERT_TRUE(SimDemo::fillTerminals(dir.path(), options.today.addDays(1), &again, &error)) << qPrintable(error);
    EXPECT_GT(again.punches, 0);
}

HR_INSTANTIATE_ENGINES(TerminalSimDemo);

TEST(TerminalSimTool, CreatesEnrolsPunchesSwitchesShowsAndServes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sim = dir.filePath(QStringLiteral("terminals"));
    struct Step {
        QStringList args;
        int exitCode;
        const char *out; // nullptr: not checked
    };
    // Exit code 1 marks a refused action, 2 a command line the tool does not accept. Enrolling 12
    // again fails while 112 without a name succeeds, a punch takes its date and time as one
    // argument or two, and "../escape" is refused so nothing is written outside the folder.
    const Step steps[] = {
        {{"create", "gate"}, 0, ""},
        {{"create", "gate"}, 1, nullptr},
        {{"create", "../escape"}, 1, nullptr},
        {{"create", "side", "--machine", "0"}, 1, nullptr},
        {{"show", "gate"}, 0, "gate: users 0, logs 0, new 0, on\n"},
        {{"enrol", "gate", "12", "ANA"}, 0, ""},
        {{"enrol", "gate", "12"}, 1, nullptr},
        {{"enrol", "gate", "112"}, 0, ""},
        {{"punch", "gate", "12", "2011-03-05", "08:05"}, 0, ""},
        {{"punch", "gate", "112", "2011-03-05 08:11"}, 0, ""},
        {{"punch", "gate", "120", "2011-03-05 08:30"}, 1, nullptr}, // not enrolled
        {{"punch", "gate", "12", "yesterday"}, 1, nullptr},
        {{"switch", "gate", "off"}, 0, ""},
        {{"show", "gate"}, 0, "gate: users 2, logs 2, new 2, off\n"},
        {{"switch", "gate", "on"}, 0, ""},
        {{"show", "nowhere"}, 1, nullptr},
        {{"serve"}, 2, nullptr},
        {{"fly"}, 2, nullptr},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(qPrintable(s.args.join(QLatin1Char(' '))));
        const ToolRun run = runTool(sim, s.args);
        EXPECT_EQ(run.exitCode, s.exitCode) << qPrintable(run.err);
        if (s.out) {
            EXPECT_EQ(run.out, QString::fromUtf8(s.out));
        }
        // Every refusal or usage error must explain itself on standard error.
        if (s.exitCode != 0) {
            EXPECT_FALSE(run.err.isEmpty());
        }
    }
    // escape.json would sit in the parent of the simulator folder had "../escape" been accepted.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape.json"))));

    // Served on loopback, read through a network terminal; the read moves the file's mark.
    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HR_TERMINAL_SIM_DIR"), sim);
    server.setProcessEnvironment(env);
    // Port 0 lets the tool pick a free port, which it reports on its first line.
    server.start(QStringLiteral(HR_TERMINAL_SIM_TOOL),
                 {QStringLiteral("serve"), QStringLiteral("gate"), QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const QString line = QString::fromUtf8(server.readLine()).trimmed();
    ASSERT_TRUE(line.startsWith(QStringLiteral("serving gate on 127.0.0.1:"))) << qPrintable(line);
    const quint16 port = quint16(line.section(QLatin1Char(':'), -1).toUInt());
    ASSERT_GT(port, 0);
    // A punch made while it serves counts at the next read.
    EXPECT_EQ(runTool(sim, {"punch", "gate", "112", "2011-03-05 12:02"}).exitCode, 0);
    NetworkTerminal net;
    net.SetIPAddress(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(net.EnableDevice(1, false).isTrue());
    ASSERT_TRUE(net.ReadGeneralLogData(1).isTrue());
    QList<qint32> got;
    LogRecord r;
    while (net.GetGeneralLogData(1, r).isTrue())
        got << r.enrollNumber;
    ASSERT_TRUE(net.EnableDevice(1, true).isTrue());
    EXPECT_EQ(got, (QList<qint32>{12, 112, 112}));
    // The server is stopped by force; the mark its read moved must already be in the file, as "new
    // 0" with three logs shows.
    server.kill();
    server.waitForFinished(5000);
    EXPECT_EQ(runTool(sim, {"show", "gate"}).out, QStringLiteral("gate: users 2, logs 3, new 0, on\n"));
}
