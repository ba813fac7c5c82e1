// A punch is never lost: a read or an import stopped at any point (the program killed there)
// leaves every punch in Attendance or in a file the program imports, and none twice. The program
// is punch_safety_child, run as the operator would run it and killed at a stop point; the test
// then does what the next start and the next read do, and counts.
#include "FrmReader.h"
#include "PunchIntake.h"
#include "RecordFile.h"
#include "RecordImport.h"
#include "SimulatorServer.h"
#include "TerminalWindowFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTreeWidget>

using namespace Terminals;

namespace {

const QString Success = QStringLiteral("Lendo operaçao completada prosperamente!");
const QString NoData = QStringLiteral("Nao ha nenhum dados no maquina especificada.");
const QString Unfinished = QStringLiteral("A read that did not finish was stored.");

QString counts(int stored, int already, int kept)
{
    return QStringLiteral("Stored: %1. Already stored: %2. Kept aside: %3.").arg(stored).arg(already).arg(kept);
}

} // namespace

class PunchSafety : public TerminalWindowFixture {
protected:
    static constexpr int Punches = 2000;

    void TearDown() override
    {
        m_window.reset();
        TerminalWindowFixture::TearDown();
    }

    // Punches punches of employees 201..212, one a minute from 1 March 2027 06:00.
    static std::shared_ptr<SimulatedTerminal> filled(qint32 machine)
    {
        auto t = std::make_shared<SimulatedTerminal>(machine);
        for (int i = 1; i <= 12; ++i)
            t->enrol(200 + i, QString());
        const QDateTime start(QDate(2027, 3, 1), QTime(6, 0));
        for (int i = 0; i < Punches; ++i)
            t->punch(201 + i % 12, start.addSecs(qint64(i) * 60));
        return t;
    }

    // Runs the child until it says it stopped at the point, then kills it.
    void runAndKill(const QStringList &args, const QString &stop)
    {
        Db::closeAllConnections();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(
            QStringLiteral(HR_PUNCH_SAFETY_CHILD),
            QStringList{QStringLiteral("--db"), TestDatabase::commandLineTarget(m_target), QStringLiteral("--stop"), stop} +
                args);
        ASSERT_TRUE(child.waitForStarted());
        QString said;
        QElapsedTimer timer;
        timer.start();
        while (said.isEmpty() && timer.elapsed() < 60000 && child.state() == QProcess::Running) {
            child.waitForReadyRead(500);
            while (child.canReadLine())
                said = QString::fromUtf8(child.readLine()).trimmed();
        }
        child.kill();
        child.waitForFinished();
        ASSERT_EQ(said, QStringLiteral("stopped ") + stop);
    }

    FrmReader &window()
    {
        if (!m_window) {
            m_window = std::make_unique<FrmReader>();
            EXPECT_TRUE(m_window->Load());
        }
        return *m_window;
    }

    void read(int machine)
    {
        FrmReader &w = window();
        EXPECT_TRUE(w.Load());
        for (int i = 0; i < w.LV->topLevelItemCount(); ++i)
            if (w.LV->topLevelItem(i)->data(0, Qt::UserRole).toInt() == machine)
                w.LV->setCurrentItem(w.LV->topLevelItem(i));
        w.Reading();
    }

    int rows() { return count(QStringLiteral("SELECT COUNT(*) FROM Attendance")); }
    QStringList pending() const { return QDir(PunchIntake::pendingFolder()).entryList(QDir::Files | QDir::Hidden); }
    void clearFolders() const
    {
        QDir(recordsDir()).removeRecursively();
        QDir(simDir()).removeRecursively();
        QDir().mkpath(simDir());
    }

    std::unique_ptr<FrmReader> m_window;
};

// A read of a simulated terminal (its file in the simulator folder) and one of a terminal on the
// network, stopped during the fetch, after the terminal was given back (its read mark moved),
// in the middle of the write and after the commit: after a restart and the next read Attendance
// holds each punch once, no file waits, and the terminal counts them all as read.
TEST_P(PunchSafety, AReadKilledAtAnyPointLosesNoPunchAndStoresNoneTwice)
{
    const QStringList stops{QStringLiteral("fetching"), QStringLiteral("given-back"), QStringLiteral("writing"),
                            QStringLiteral("committed")};
    for (const bool network : {false, true}) {
        for (const QString &stop : stops) {
            SCOPED_TRACE(QStringLiteral("%1, killed %2").arg(network ? "network" : "simulator", stop).toStdString());
            exec("DELETE FROM Attendance");
            clearFolders();
            std::shared_ptr<SimulatedTerminal> sim;
            std::unique_ptr<ServedTerminal> served;
            int machine = 5;
            if (network) {
                machine = 7;
                sim = filled(machine);
                served = std::make_unique<ServedTerminal>(sim);
                QString error;
                ASSERT_TRUE(served->start(0, &error)) << qPrintable(error);
                exec("DELETE FROM Maquina WHERE ID = 7");
                exec("INSERT INTO Maquina (ID, PontoID, IP, Note) VALUES (7, 1, ?, 'Rede')",
                     {QStringLiteral("127.0.0.1:%1").arg(served->port())});
            } else {
                QString error;
                ASSERT_TRUE(filled(machine)->save(QDir(simDir()).filePath(QStringLiteral("gate-5.json")), &error));
            }
            runAndKill({QStringLiteral("--read"), QString::number(machine)}, stop);
            const bool givenBack = stop != QLatin1String("fetching");
            EXPECT_EQ(pending().size(), givenBack ? 1 : 0);
            EXPECT_EQ(rows(), stop == QLatin1String("committed") ? Punches : 0);

            // The next start stores what the killed read kept; the next read finds the rest.
            TestPrompter p;
            FrmReader::StoreUnfinishedReads();
            if (givenBack) {
                const bool committed = stop == QLatin1String("committed");
                EXPECT_EQ(p.texts(), QStringList{Success + QLatin1Char('\n') + Unfinished + QLatin1Char('\n') +
                                                 counts(committed ? 0 : Punches, committed ? Punches : 0, 0)});
            } else {
                EXPECT_TRUE(p.shown.isEmpty());
            }
            p.clear();
            read(machine);
            EXPECT_EQ(p.texts(),
                      givenBack ? QStringList{NoData} : QStringList{Success + QLatin1Char('\n') + counts(Punches, 0, 0)});
            EXPECT_EQ(rows(), Punches);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT EmployeeID, Time FROM Attendance) d")),
                      Punches);
            EXPECT_TRUE(pending().isEmpty());
            if (network) {
                EXPECT_EQ(sim->mark(), Punches);
            } else {
                QString error;
                const auto back = SimulatedTerminal::load(QDir(simDir()).filePath(QStringLiteral("gate-5.json")), &error);
                ASSERT_TRUE(back) << qPrintable(error);
                EXPECT_EQ(back->mark(), Punches);
            }
            m_window.reset(); // a read of the network terminal keeps no connection to the next case
        }
    }
}

// An import of a record file killed in the middle of its write or after its commit leaves the
// file whole; importing it again stores each punch once and keeps the rows that are no punch.
TEST_P(PunchSafety, AnImportKilledAtAnyPointLeavesTheFileToImportAgain)
{
    LogTable table;
    const QDateTime start(QDate(2027, 3, 1), QTime(6, 0));
    for (int i = 0; i < Punches; ++i) {
        const QDateTime at = start.addSecs(qint64(i) * 60);
        table.append(LogTable::record(201 + i % 12, 5, at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                                      at.time().minute()));
    }
    table.append(LogRow{201, 5, QStringLiteral("30/2/2027"), QStringLiteral("8:00")});
    table.append(LogRow{999, 5, QStringLiteral("1/3/2027"), QStringLiteral("8:00")});
    const QString file = m_data.filePath(QStringLiteral("gate.TESSIP"));
    for (const QString &stop : {QStringLiteral("writing"), QStringLiteral("committed")}) {
        SCOPED_TRACE(stop.toStdString());
        exec("DELETE FROM Attendance");
        ASSERT_TRUE(RecordFile::write(file, table));
        runAndKill({QStringLiteral("--import"), file}, stop);
        EXPECT_EQ(RecordFile::read(file).table, table) << "the file stays whole";
        const bool committed = stop == QLatin1String("committed");
        EXPECT_EQ(rows(), committed ? Punches : 0);

        TestPrompter p;
        const RecordImport::Result again = RecordImport::importFile(file);
        EXPECT_EQ(again.outcome, RecordImport::Outcome::Imported);
        ASSERT_FALSE(p.shown.isEmpty());
        EXPECT_EQ(p.shown[0].text, Success + QLatin1Char('\n') + counts(committed ? 0 : Punches, committed ? Punches : 0, 2));
        EXPECT_EQ(rows(), Punches);
        EXPECT_EQ(RecordFile::read(file).table.size(), 2); // the two rows kept aside, alone
    }
}

// A read that cannot be kept safe (the data folder refuses the file) hands back nothing and
// gives the terminal back with its records still new, so the next read takes them all.
TEST_P(PunchSafety, AReadThatCannotBeKeptLeavesTheRecordsNewOnTheTerminal)
{
    class Refusing : public RecordFile::FileAccess {
    public:
        bool createNew(const QString &path, QString *error) override
        {
            *error = path + QStringLiteral(": No space left on device");
            return false;
        }
    } refusing;
    auto sim = twelvePunches();
    terminal = sim;
    RecordFile::setFileAccess(&refusing);
    TestPrompter p;
    read(5);
    RecordFile::setFileAccess(nullptr);
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("could not be kept safe"))) << qPrintable(p.shown[0].text);
    EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("No space left on device")));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(sim->mark(), 0);
    EXPECT_EQ(sim->callLog().last(), QStringLiteral("EnableDevice(5, True)")) << "given back";

    p.clear();
    read(5);
    EXPECT_EQ(p.texts(), QStringList{Success + QLatin1Char('\n') + counts(12, 0, 0)});
    EXPECT_EQ(sim->mark(), 12);
    EXPECT_TRUE(pending().isEmpty());
}

HR_INSTANTIATE_ENGINES(PunchSafety);
