// A punch is never lost: a read or an import stopped at any point (the program killed there)
// leaves every punch in Attendance or in a file the program imports, and none twice. The program
// is punch_safety_child, run as the operator would run it and killed at a stop point; the test
// then does what the next start and the next read do, and counts.
#include "FrmReader.h"
#include "PunchIntake.h"
#include "PunchStage.h"
#include "RecordFile.h"
#include "RecordImport.h"
#include "SimulatorServer.h"
#include "TerminalWindowFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTreeWidget>

using namespace Terminals;

namespace {

const QString Success = QStringLiteral("Lendo operaçao completada prosperamente!");
const QString NoData = QStringLiteral("Nao ha nenhum dados no maquina especificada.");
const QString Unfinished = QStringLiteral("A read that did not finish was stored.");
const QString UnknownKept = QStringLiteral("Registros de funcionários desconhecidos foram guardados em:\n");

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

    // Runs the child until it says it stopped at the point, and leaves it there (stopped for good).
    std::unique_ptr<QProcess> runUntil(const QStringList &args, const QString &stop)
    {
        Db::closeAllConnections();
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(
            QStringLiteral(HR_PUNCH_SAFETY_CHILD),
            QStringList{QStringLiteral("--db"), TestDatabase::commandLineTarget(m_target), QStringLiteral("--stop"), stop} +
                args);
        EXPECT_TRUE(child->waitForStarted());
        QString said;
        QElapsedTimer timer;
        timer.start();
        while (said.isEmpty() && timer.elapsed() < 60000 && child->state() == QProcess::Running) {
            child->waitForReadyRead(500);
            while (child->canReadLine())
                said = QString::fromUtf8(child->readLine()).trimmed();
        }
        EXPECT_EQ(said, QStringLiteral("stopped ") + stop);
        return child;
    }

    static void kill(QProcess &child)
    {
        child.kill();
        child.waitForFinished();
    }

    // Runs the child until it says it stopped at the point, then kills it.
    void runAndKill(const QStringList &args, const QString &stop)
    {
        const std::unique_ptr<QProcess> child = runUntil(args, stop);
        kill(*child);
    }

    // The simulated terminal 5 (gate-5.json in the simulator folder) with Punches punches, and
    // `strangers` more of employee 999, whom Employee does not know.
    void fileTerminal(int strangers = 0) const
    {
        const std::shared_ptr<SimulatedTerminal> t = filled(5);
        t->enrol(999, QStringLiteral("stranger"));
        for (int i = 0; i < strangers; ++i)
            t->punch(999, QDateTime(QDate(2027, 4, 1), QTime(9, i)));
        QString error;
        ASSERT_TRUE(t->save(QDir(simDir()).filePath(QStringLiteral("gate-5.json")), &error)) << qPrintable(error);
    }

    // The record files of records/ (not those of a read under way in records/pending/).
    QStringList recordFiles() const { return QDir(recordsDir()).entryList(QDir::Files | QDir::Hidden); }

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
    // The reads' files in records/pending/, and every file there (their lock files too).
    QStringList pending() const
    {
        return QDir(PunchIntake::pendingFolder()).entryList({QStringLiteral("*.TESSIP")}, QDir::Files | QDir::Hidden);
    }
    QStringList pendingFolderFiles() const { return QDir(PunchIntake::pendingFolder()).entryList(QDir::Files | QDir::Hidden); }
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
    const QStringList stops{QStringLiteral("fetching"), QStringLiteral("keeping"), QStringLiteral("given-back"),
                            QStringLiteral("writing"), QStringLiteral("committed")};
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
                fileTerminal();
            }
            runAndKill({QStringLiteral("--read"), QString::number(machine)}, stop);
            const bool givenBack = stop != QLatin1String("fetching") && stop != QLatin1String("keeping");
            // Killed while keeping, the read leaves the name it took, empty: no row was in it, and
            // the terminal, never given back, keeps its records new.
            EXPECT_EQ(pending().size(), stop == QLatin1String("fetching") ? 0 : 1);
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
            EXPECT_TRUE(pendingFolderFiles().isEmpty()) << qPrintable(pendingFolderFiles().join(u' '));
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

// A read with rows that cannot be stored, killed after its commit (its file still whole) or once
// its file holds only those rows (not yet moved to records/): the next start keeps them aside in
// one file and says so once; a second start finds nothing left to do.
TEST_P(PunchSafety, AReadKilledAfterItsCommitWithKeptAsideRowsKeepsThemAsideOnce)
{
    constexpr int Strangers = 3;
    for (const QString &stop : {QStringLiteral("committed"), QStringLiteral("kept-aside")}) {
        SCOPED_TRACE(stop.toStdString());
        const bool whole = stop == QLatin1String("committed");
        exec("DELETE FROM Attendance");
        clearFolders();
        fileTerminal(Strangers);
        runAndKill({QStringLiteral("--read"), QStringLiteral("5")}, stop);
        EXPECT_EQ(rows(), Punches);
        ASSERT_EQ(pending().size(), 1);
        const QString name = pending().first();
        EXPECT_EQ(RecordFile::read(QDir(PunchIntake::pendingFolder()).filePath(name)).table.size(),
                  whole ? Punches + Strangers : Strangers);
        EXPECT_TRUE(recordFiles().isEmpty());

        TestPrompter p;
        FrmReader::StoreUnfinishedReads();
        const QString kept = QDir(recordsDir()).filePath(name);
        EXPECT_EQ(p.texts(), (QStringList{Success + QLatin1Char('\n') + Unfinished + QLatin1Char('\n') +
                                              counts(0, whole ? Punches : 0, Strangers),
                                          UnknownKept + kept}));
        EXPECT_EQ(recordFiles(), QStringList{name});
        const LogTable aside = RecordFile::read(kept).table;
        ASSERT_EQ(aside.size(), Strangers);
        for (const LogRow &r : aside) {
            EXPECT_EQ(r.EmployeeID, 999);
            EXPECT_EQ(r.Reason, QStringLiteral("unknown employee"));
        }
        EXPECT_TRUE(pendingFolderFiles().isEmpty()) << qPrintable(pendingFolderFiles().join(u' '));

        p.clear();
        FrmReader::StoreUnfinishedReads();
        EXPECT_TRUE(p.shown.isEmpty());
        EXPECT_EQ(recordFiles(), QStringList{name});
        EXPECT_EQ(rows(), Punches);
    }
}

HR_INSTANTIATE_ENGINES(PunchSafety);

// Two instances of the program on one workstation. The second one's log-in (which stores the reads
// that did not finish) while the first is reading leaves the first one's file alone, whatever
// point the first has reached; once the first is gone, its file is no one's and is stored.
class PendingOwnership : public PunchSafety {};

TEST_P(PendingOwnership, ASecondInstanceLeavesARunningReadsFileAloneAndStoresItOnceItsOwnerIsGone)
{
    constexpr int Strangers = 2;
    struct Case {
        const char *stop;
        int stored, already, keptAside; // what the second instance stores once the first is gone
    };
    const Case cases[] = {
        {"keeping", 0, 0, 0}, // the name taken, still empty: the terminal was never given back
        {"given-back", Punches, 0, Strangers},
        {"writing", Punches, 0, Strangers},
        {"committed", 0, Punches, Strangers},
        {"kept-aside", 0, 0, Strangers},
    };
    for (const Case &c : cases) {
        const QString stop = QString::fromUtf8(c.stop);
        SCOPED_TRACE(c.stop);
        exec("DELETE FROM Attendance");
        clearFolders();
        fileTerminal(Strangers);
        const std::unique_ptr<QProcess> first = runUntil({QStringLiteral("--read"), QStringLiteral("5")}, stop);
        ASSERT_EQ(pending().size(), 1);
        const QString path = QDir(PunchIntake::pendingFolder()).filePath(pending().first());
        const QStringList files = pendingFolderFiles();
        auto bytes = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
        };
        const QByteArray before = bytes();

        // The second instance logs in while the first still runs.
        TestPrompter p;
        FrmReader::StoreUnfinishedReads();
        EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(u'|'));
        EXPECT_EQ(pendingFolderFiles(), files);
        EXPECT_EQ(bytes(), before);
        EXPECT_TRUE(recordFiles().isEmpty());

        kill(*first);
        FrmReader::StoreUnfinishedReads();
        if (c.stored + c.already + c.keptAside == 0) {
            EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(u'|'));
        } else {
            ASSERT_EQ(p.shown.size(), 2) << qPrintable(p.texts().join(u'|'));
            EXPECT_EQ(p.shown[0].text,
                      Success + QLatin1Char('\n') + Unfinished + QLatin1Char('\n') + counts(c.stored, c.already, c.keptAside));
            EXPECT_TRUE(p.shown[1].text.startsWith(UnknownKept));
        }
        EXPECT_TRUE(pendingFolderFiles().isEmpty()) << qPrintable(pendingFolderFiles().join(u' '));
        EXPECT_EQ(rows(), stop == QLatin1String("keeping") ? 0 : Punches);
        EXPECT_EQ(recordFiles().size(), stop == QLatin1String("keeping") ? 0 : 1);
    }
}

// A read whose file is already gone when its rows are stored (taken away by hand, or by an older
// program) ends as stored: no failure, no Retry.
TEST_P(PendingOwnership, AReadsFileAlreadyGoneWhenItsRowsAreStoredIsNoFailure)
{
    terminal = twelvePunches();
    PunchStage::setHook([this](PunchStage::Point point) {
        if (point == PunchStage::Point::Committed)
            for (const QString &f : pending())
                QFile::remove(QDir(PunchIntake::pendingFolder()).filePath(f));
    });
    TestPrompter p;
    read(5);
    PunchStage::setHook({});
    EXPECT_EQ(p.texts(), QStringList{Success + QLatin1Char('\n') + counts(12, 0, 0)});
    EXPECT_EQ(rows(), 12);
    EXPECT_TRUE(pendingFolderFiles().isEmpty()) << qPrintable(pendingFolderFiles().join(u' '));
}

HR_INSTANTIATE_ENGINES(PendingOwnership);
