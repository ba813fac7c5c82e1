// DataReader over both drivers: the simulated terminal itself, and the same terminal served on
// loopback and reached through a network terminal. Each case is one table row that runs on both.
#include "DataReader.h"
#include "Edition.h"
#include "EnvGuard.h"
#include "FallbackFile.h"
#include "OpenTerminal.h"
#include "RecordFile.h"
#include "SimulatedTerminal.h"
#include "SimulatorServer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace Terminals;

namespace {

// The reader's machine number. Every expected row and every "EnableDevice(101, ...)" count below
// uses it, so the terminal's own number never shows in results.
constexpr qint32 Machine = 101;

// Builds a terminal with three enrolled employees and five punches, in the order the reads hand
// them back: employees 12, 112, 120, 12, 112. The dates cross a year end, and the times include
// midnight and 23:59.
std::shared_ptr<SimulatedTerminal> fivePunches()
{
    auto t = std::make_shared<SimulatedTerminal>(77); // the terminal calls itself 77: rows still say 101
    for (int n : {12, 112, 120})
        t->enrol(n, QString());
    t->punch(12, QDateTime(QDate(2011, 3, 5), QTime(8, 5)));
    t->punch(112, QDateTime(QDate(2011, 3, 5), QTime(0, 0)));
    t->punch(120, QDateTime(QDate(2011, 12, 25), QTime(23, 59)));
    t->punch(12, QDateTime(QDate(2011, 12, 25), QTime(10, 30)));
    t->punch(112, QDateTime(QDate(2012, 1, 1), QTime(7, 0)));
    return t;
}

// The test parameter: the reader reaches the simulated terminal directly, or through the network
// driver to a copy served on loopback.
enum class Via { Simulated, Network };

// A fresh data folder, where every read is kept (records/pending/) before the terminal is given back.
class DataFolder {
public:
    // m_guard's initialiser reads m_dir.path(), so m_dir must be declared first. Being destroyed
    // in reverse order, the environment is put back before the temporary folder is removed.
    DataFolder() : m_guard("HR_DATA_DIR", m_dir.path().toUtf8()) {}

private:
    QTemporaryDir m_dir;
    EnvGuard m_guard;
};

// A reader whose address reaches the terminal directly or over loopback.
class ReaderRig {
public:
    // For Simulated, any address opens this very terminal. For Network, the opener is cleared and
    // the terminal is served on port 0; the address then carries the port the server reports back.
    ReaderRig(Via via, std::shared_ptr<SimulatedTerminal> t) : m_terminal(std::move(t))
    {
        reader.MachineID = Machine;
        reader.CommPorte = DefaultPort;
        if (via == Via::Simulated) {
            setOpener([this](const QString &) { return m_terminal; });
            reader.IPAddress = QStringLiteral("sim:under-test");
        } else {
            m_served = std::make_unique<ServedTerminal>(m_terminal);
            QString error;
            EXPECT_TRUE(m_served->start(0, &error)) << qPrintable(error);
            setOpener({});
            reader.IPAddress = QStringLiteral("127.0.0.1:%1").arg(m_served->port());
        }
    }
    // The simulated opener captures this, so it is cleared before the rig dies; a later read would
    // otherwise reach a destroyed rig.
    ~ReaderRig() { setOpener({}); }

    // Declared before reader, so the data folder exists before the reader is built and is removed
    // only after the reader is gone.
    DataFolder data;
    DataReader reader;

private:
    std::shared_ptr<SimulatedTerminal> m_terminal;
    std::unique_ptr<ServedTerminal> m_served;
};

// Reduces a table to its employee numbers in order, so cases compare count and order without
// dates.
QList<qint32> employees(const LogTable &t)
{
    QList<qint32> out;
    for (const LogRow &r : t)
        out << r.EmployeeID;
    return out;
}

} // namespace

class DataReaderOverDrivers : public testing::TestWithParam<Via> {};

TEST_P(DataReaderOverDrivers, CaseTable)
{
    // Reads happen only in the Pelmora edition (see the Corlanth test), and the expected failure
    // texts are English.
    setEdition(Edition::Pelmora);
    // "all" chooses GetData, which starts with ReadAllGLogData; otherwise ReadSuperData starts
    // with ReadGeneralLogData. "rows" is checked only when the terminal was taken or the read
    // succeeded.
    struct Case {
        const char *what;
        std::function<void(SimulatedTerminal &)> prepare;
        bool all;
        bool result;
        bool connected;
        QList<qint32> rows;
        int disableCalls;  // EnableDevice(m, False)
        int giveBackCalls; // EnableDevice(m, True)
        int startCalls;    // ReadGeneralLogData / ReadAllGLogData
        // The terminal's mark after the read: how many of its records are no longer new.
        int markAfter;
    };
    // Scripts the first `calls` calls of op to answer no, so call calls+1 is the first that can
    // succeed. For example, refuse(EnableDevice, 5) lets the sixth take succeed.
    auto refuse = [](QLatin1StringView op, int calls) {
        return [op, calls](SimulatedTerminal &t) {
            for (int n = 1; n <= calls; ++n)
                t.scriptCall(op, n, Answer::no());
        };
    };
    // Reads every record directly and gives the terminal back, so all five are no longer new. It
    // then clears the counts, so each case counts only the reader's own calls.
    auto readBefore = [](SimulatedTerminal &t) {
        t.EnableDevice(1, false);
        t.ReadGeneralLogData(1);
        LogRecord r;
        while (t.GetGeneralLogData(1, r).isTrue()) {
        }
        t.EnableDevice(1, true);
        t.resetCounts();
    };
    const QList<qint32> all5 = {12, 112, 120, 12, 112};
    // The rows show the retry limits: ReadSuperData tries to take the terminal six times, GetData
    // five, and either tries to start the read five times. A link lost at the third record hands
    // back nothing and leaves the mark at 0. A failed give-back still hands back all five rows but
    // leaves the mark at 0.
    const Case cases[] = {
        {"new: the terminal never answers",
         [](SimulatedTerminal &t) { t.setOnline(false); },
         false,
         false,
         false,
         {},
         6,
         0,
         0,
         0},
        {"all: the terminal never answers", [](SimulatedTerminal &t) { t.setOnline(false); }, true, false, false, {}, 5, 0, 0, 0},
        {"new: the terminal refuses to be taken", refuse(Op::EnableDevice, 6), false, false, false, {}, 6, 0, 0, 0},
        {"new: taken at the sixth try", refuse(Op::EnableDevice, 5), false, true, true, all5, 6, 1, 1, 5},
        {"all: refused five times", refuse(Op::EnableDevice, 5), true, false, false, {}, 5, 0, 0, 0},
        {"new: the read never starts", refuse(Op::ReadGeneralLogData, 5), false, false, true, {}, 1, 1, 5, 0},
        {"all: the read never starts", refuse(Op::ReadAllGLogData, 5), true, false, true, {}, 1, 1, 5, 0},
        {"new: starts at the fifth try", refuse(Op::ReadGeneralLogData, 4), false, true, true, all5, 1, 1, 5, 5},
        {"new: no new records", readBefore, false, true, true, {}, 1, 1, 1, 5},
        {"all: after everything was read", readBefore, true, true, true, all5, 1, 1, 1, 5},
        {"new: the link breaks at the third record",
         [](SimulatedTerminal &t) { t.scriptCall(Op::GetGeneralLogData, 3, Answer::failed(QStringLiteral("link lost"))); },
         false,
         false,
         true,
         {},
         1,
         1,
         1,
         0},
        {"new: the give-back fails",
         [](SimulatedTerminal &t) { t.scriptCall(Op::EnableDevice, 2, Answer::failed(QStringLiteral("link lost"))); }, false,
         true, true, all5, 1, 1, 1, 0},
    };
    // Each case gets a fresh terminal. prepare runs before the rig is built, so an offline state
    // or a scripted answer is in place before any serving or reading.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto t = fivePunches();
        c.prepare(*t);
        ReaderRig rig(GetParam(), t);
        LogTable rows;
        rows.append(LogRow{1, 1, QStringLiteral("1/1/2000"), QStringLiteral("1:1")}); // a new table replaces it
        bool connected = false;
        // The table and the flag come back through the reference arguments; the return value is
        // the read's outcome.
        const bool result = c.all ? rig.reader.GetData(rows, connected) : rig.reader.ReadSuperData(rows, connected);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(connected, c.connected);
        if (c.connected || c.result) {
            EXPECT_EQ(employees(rows), c.rows);
        }
        int disable = 0;
        int giveBack = 0;
        // Calls are logged with the reader's machine number and False/True, so prefix matching
        // counts takes and give-backs, failed or not.
        for (const QString &call : t->callLog()) {
            disable += call.startsWith(QStringLiteral("EnableDevice(101, False)"));
            giveBack += call.startsWith(QStringLiteral("EnableDevice(101, True)"));
        }
        EXPECT_EQ(disable, c.disableCalls);
        EXPECT_EQ(giveBack, c.giveBackCalls);
        EXPECT_EQ(t->callCount(c.all ? Op::ReadAllGLogData : Op::ReadGeneralLogData), c.startCalls);
        EXPECT_EQ(t->mark(), c.markAfter);
        // The terminal is given back after every read that took it.
        if (disable > 0 && c.connected) {
            // last() needs a non-empty list, so emptiness is asserted first.
            ASSERT_FALSE(t->callLog().isEmpty());
            EXPECT_TRUE(t->callLog().last().startsWith(QStringLiteral("EnableDevice(101, True)")));
        }
    }
}

// ReadSuperData moves the mark past the five records. GetData then returns all six without moving
// it. The next ReadSuperData returns only the sixth, and the one after that leaves an empty table.
TEST_P(DataReaderOverDrivers, ReadAllLeavesTheMarkThenNewOnlyReadsWhatCameAfterIt)
{
    setEdition(Edition::Pelmora);
    auto t = fivePunches();
    ReaderRig rig(GetParam(), t);
    LogTable rows;
    bool connected = false;
    ASSERT_TRUE(rig.reader.ReadSuperData(rows, connected));
    EXPECT_EQ(rows.size(), 5);
    t->punch(120, QDateTime(QDate(2012, 1, 2), QTime(8, 0)));
    ASSERT_TRUE(rig.reader.GetData(rows, connected));
    EXPECT_EQ(rows.size(), 6);
    // GetData returned six rows yet the mark is still 5, so the sixth record stays new for the
    // next ReadSuperData.
    EXPECT_EQ(t->mark(), 5);
    ASSERT_TRUE(rig.reader.ReadSuperData(rows, connected));
    EXPECT_EQ(employees(rows), QList<qint32>{120});
    ASSERT_TRUE(rig.reader.ReadSuperData(rows, connected));
    EXPECT_TRUE(rows.isEmpty());
}

// Each row holds the employee, the reader's machine number (not the terminal's 77), the date as
// unpadded day/month/year and the time as unpadded hour:minute. Midnight is "0:0".
TEST_P(DataReaderOverDrivers, RowsCarryTheReadersMachineNumberAndTheTerminalsTexts)
{
    setEdition(Edition::Pelmora);
    ReaderRig rig(GetParam(), fivePunches());
    LogTable rows;
    bool connected = false;
    ASSERT_TRUE(rig.reader.ReadSuperData(rows, connected));
    const QList<LogRow> expected = {
        {12, Machine, QStringLiteral("5/3/2011"), QStringLiteral("8:5")},
        {112, Machine, QStringLiteral("5/3/2011"), QStringLiteral("0:0")},
        {120, Machine, QStringLiteral("25/12/2011"), QStringLiteral("23:59")},
        {12, Machine, QStringLiteral("25/12/2011"), QStringLiteral("10:30")},
        {112, Machine, QStringLiteral("1/1/2012"), QStringLiteral("7:0")},
    };
    EXPECT_EQ(rows.rows(), expected);
}

// Every read is kept before the terminal is given back, whoever reads: in a new file of
// records/pending/ named after the terminal's address and branch, holding the rows handed back and
// owned by this process until the kept file is let go. A read that cannot be kept hands back
// nothing, and the terminal, given back, keeps its records new.
TEST_P(DataReaderOverDrivers, AReadIsKeptInAFileOfItsOwnBeforeTheTerminalIsGivenBack)
{
    setEdition(Edition::Pelmora);
    auto t = fivePunches();
    ReaderRig rig(GetParam(), t);
    // Set before the read so the kept file's name carries the branch between dashes.
    rig.reader.Branch = QStringLiteral("Central");
    LogTable rows;
    bool connected = false;
    ASSERT_TRUE(rig.reader.ReadSuperData(rows, connected));
    QString path;
    {
        // takeKept hands the kept file over once. While the returned value lives, no one else can
        // take ownership of the path; leaving the scope releases it.
        const PunchIntake::Kept kept = rig.reader.takeKept();
        path = kept.path;
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(PunchIntake::pendingFolder()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(path).fileName().contains(QStringLiteral("-Central-"))) << qPrintable(path);
        EXPECT_EQ(RecordFile::read(path).table, rows);
        EXPECT_EQ(RecordFile::FileOwner::take(path), nullptr) << "owned while the kept file is held";
        EXPECT_TRUE(rig.reader.takeKept().path.isEmpty()) << "taken once";
    }
    EXPECT_NE(RecordFile::FileOwner::take(path), nullptr) << "no one's once let go";

    // A file access whose createNew always fails with a disk-full message, so the next read cannot
    // be kept.
    class Refusing : public RecordFile::FileAccess {
    public:
        bool createNew(const QString &path, QString *error) override
        {
            *error = path + QStringLiteral(": No space left on device");
            return false;
        }
    } refusing;
    // One new record to read, so the refused read has something it must not mark as read.
    t->punch(120, QDateTime(QDate(2012, 1, 2), QTime(8, 0)));
    RecordFile::setFileAccess(&refusing);
    EXPECT_FALSE(rig.reader.ReadSuperData(rows, connected));
    // Put back before the local object goes out of scope, so later record files do not use a
    // destroyed object.
    RecordFile::setFileAccess(nullptr);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(rig.reader.brokeOff());
    EXPECT_TRUE(rig.reader.failure().contains(QStringLiteral("could not be kept safe"))) << qPrintable(rig.reader.failure());
    EXPECT_TRUE(rig.reader.takeKept().path.isEmpty());
    EXPECT_EQ(t->mark(), 5) << "the sixth record stays new";
    EXPECT_TRUE(t->callLog().last().startsWith(QStringLiteral("EnableDevice(101, True)")));
}

// Names the instances "Simulated" and "Network" so failures show which driver ran.
INSTANTIATE_TEST_SUITE_P(Drivers, DataReaderOverDrivers, testing::Values(Via::Simulated, Via::Network),
                         [](const testing::TestParamInfo<Via> &i) {
                             return i.param == Via::Simulated ? std::string("Simulated") : std::string("Network");
                         });

TEST(DataReader, CorlanthReadsNoTerminalAndLeavesItsArgumentsAlone)
{
    setEdition(Edition::Corlanth);
    auto t = fivePunches();
    setOpener([t](const QString &) { return t; });
    DataReader reader;
    reader.IPAddress = QStringLiteral("sim:x");
    reader.MachineID = Machine;
    LogTable rows;
    rows.append(LogRow{1, 1, QStringLiteral("1/1/2000"), QStringLiteral("1:1")});
    // Starts true so the test can show the flag is left untouched.
    bool connected = true;
    EXPECT_FALSE(reader.ReadSuperData(rows, connected));
    EXPECT_FALSE(reader.GetData(rows, connected));
    EXPECT_TRUE(connected);
    EXPECT_EQ(rows.size(), 1);
    EXPECT_TRUE(t->callLog().isEmpty());
    setOpener({});
    // Restores the edition the other tests rely on.
    setEdition(Edition::Pelmora);
}

// Numbers too long for their columns: no date or time that could read as another, and the
// values the terminal sent, as text, in the reason the row is kept aside with.
TEST(DataReader, NumbersTooLongForTheirColumnsAreKeptAsTheTerminalSentThem)
{
    setEdition(Edition::Pelmora);
    // The arguments are machine, employee, year, month, day, hour and minute, so (5, 12, 2011, 3,
    // 5, 8, 5) gives employee 12 on machine 5 at "5/3/2011" "8:5".
    EXPECT_EQ(DataReader::row(5, 12, 2011, 3, 5, 8, 5), (LogRow{12, 5, QStringLiteral("5/3/2011"), QStringLiteral("8:5")}));
    // The year 123456 is too long for its column, so date and time are left empty and the reason
    // quotes the values as day/month/year hour:minute.
    const LogRow wild = DataReader::row(5, 12, 123456, 12, 31, 8, 5);
    EXPECT_EQ(wild, (LogRow{12, 5, QString(), QString(),
                            QStringLiteral("unreadable date or time: the terminal sent 31/12/123456 8:5")}));
    // -2147483647 - 1 is the smallest int, written this way because 2147483648 does not fit an int
    // literal. With every value at an extreme, the row, reason included, must still fit the
    // table's columns.
    const LogRow widest = DataReader::row(5, 12, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647);
    EXPECT_TRUE(LogTable::fits(widest));
    EXPECT_EQ(widest.Reason, QStringLiteral("unreadable date or time: the terminal sent -2147483648/-2147483648/-2147483648 "
                                            "2147483647:2147483647"));
    // Under Corlanth the same reason is worded in Portuguese.
    setEdition(Edition::Corlanth);
    EXPECT_EQ(DataReader::row(5, 12, 2011, 3, 5, 8, 100000000).Reason,
              QString::fromUtf8("data ou hora ilegível: o terminal enviou 5/3/2011 8:100000000"));
    setEdition(Edition::Pelmora);
}

// A stop asked during the fetch ends the read after the record under way: no rows, the terminal
// given back with its records still new, and the next read takes them all.
TEST(DataReader, AStopDuringTheFetchEndsTheReadAfterTheRecordUnderWay)
{
    setEdition(Edition::Pelmora);
    // A driver that forwards every call to the simulated terminal, except that it asks the reader
    // to stop just before the third record is fetched.
    class Stopping : public TerminalDriver {
    public:
        Stopping(std::shared_ptr<SimulatedTerminal> t, DataReader &r) : sim(std::move(t)), reader(r) {}
        Answer SetIPAddress(const QString &a, qint32 p) override { return sim->SetIPAddress(a, p); }
        Answer EnableDevice(qint32 m, bool e) override { return sim->EnableDevice(m, e); }
        Answer ReadGeneralLogData(qint32 m) override { return sim->ReadGeneralLogData(m); }
        Answer ReadAllGLogData(qint32 m) override { return sim->ReadAllGLogData(m); }
        Answer GetGeneralLogData(qint32 m, LogRecord &r) override
        {
            // The count is read before forwarding, so 2 means the third fetch is under way.
            if (sim->callCount(Op::GetGeneralLogData) == 2)
                reader.requestStop(); // while the third record is fetched
            return sim->GetGeneralLogData(m, r);
        }
        Answer GetAllGLogData(qint32 m, LogRecord &r) override { return sim->GetAllGLogData(m, r); }
        std::shared_ptr<SimulatedTerminal> sim;
        DataReader &reader;
    };
    auto t = fivePunches();
    // There is no rig here, so the data folder is set up by hand for the kept read.
    DataFolder data;
    DataReader reader;
    reader.MachineID = Machine;
    reader.IPAddress = QStringLiteral("sim:under-test");
    // Holds a reference to reader, which is declared earlier and outlives the opener cleared at
    // the end.
    auto stopping = std::make_shared<Stopping>(t, reader);
    setOpener([stopping](const QString &) { return stopping; });
    LogTable rows;
    bool connected = false;
    EXPECT_FALSE(reader.ReadSuperData(rows, connected));
    EXPECT_TRUE(reader.stopped());
    EXPECT_TRUE(connected);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_EQ(t->callCount(Op::GetGeneralLogData), 3);
    EXPECT_EQ(t->callLog().last(), QStringLiteral("EnableDevice(101, True)"));
    // The stopped read moved nothing, so all five records stay new.
    EXPECT_EQ(t->mark(), 0);

    // A second read straight to the terminal, with no stop. It clears stopped() and takes all
    // five, moving the mark to 5.
    setOpener([t](const QString &) { return t; });
    EXPECT_TRUE(reader.ReadSuperData(rows, connected));
    EXPECT_FALSE(reader.stopped());
    EXPECT_EQ(rows.size(), 5);
    EXPECT_EQ(t->mark(), 5);
    setOpener({});
}
