// The punch's safety without a window: a terminal read into Attendance or into a file, with the
// questions it asks (answered here by the hooks), and the import of a record file; the rows kept
// aside end in the file they came from.
#include "TerminalRead.h"
#include "AttendanceWriter.h"
#include "BasSecurity.h"
#include "Db.h"
#include "EnvGuard.h"
#include "FallbackFile.h"
#include "OpenTerminal.h"
#include "PunchIntake.h"
#include "RecordFile.h"
#include "SimulatedTerminal.h"
#include "TestDatabase.h"
#include "TestLogin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

using namespace Terminals;

namespace {

// Refuses to make new files in one folder, as a full or read-only disk does.
class RefusingFolder : public RecordFile::FileAccess {
public:
    explicit RefusingFolder(QString folder) : m_folder(std::move(folder)) {}
    bool createNew(const QString &path, QString *error) override
    {
        if (QFileInfo(path).absolutePath() == QFileInfo(m_folder).absoluteFilePath()) {
            *error = path + QStringLiteral(": No space left on device");
            return false;
        }
        return FileAccess::createNew(path, error);
    }

private:
    QString m_folder;
};

QString name(TerminalRead::Fetch f)
{
    using F = TerminalRead::Fetch;
    switch (f) {
    case F::Read:
        return QStringLiteral("read");
    case F::Stopped:
        return QStringLiteral("stopped");
    case F::NotConnected:
        return QStringLiteral("not connected");
    case F::BrokeOff:
        return QStringLiteral("broke off");
    case F::NoRows:
        return QStringLiteral("no rows");
    case F::Refused:
        return QStringLiteral("refused");
    }
    return {};
}

} // namespace

// Employees 201..212 at branch 1; terminal 5 holds one punch of each on 5 March 2011 from 08:00
// and one of employee 999, whom Employee does not know. The data folder is a fresh one.
class TerminalReadTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(m_dir.isValid());
        m_data.emplace("HR_DATA_DIR", m_dir.path().toUtf8());
        TestLogin::logIn({.id = 7, .rights = {23}});
        exec("INSERT INTO Ponto (ID, Name) VALUES (1, 'Central')");
        for (int i = 1; i <= 12; ++i)
            ASSERT_TRUE(Db::exec(Db::SqlText(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID) VALUES (?, ?, 1)"),
                                             {200 + i, QStringLiteral("Person %1").arg(200 + i)}))
                            .ok);
        m_sim = std::make_shared<SimulatedTerminal>(5);
        for (int i = 1; i <= 12; ++i) {
            m_sim->enrol(200 + i, QString());
            m_sim->punch(200 + i, QDateTime(QDate(2011, 3, 5), QTime(8, i - 1)));
        }
        m_sim->enrol(999, QStringLiteral("stranger"));
        m_sim->punch(999, QDateTime(QDate(2011, 3, 5), QTime(9, 30)));
        setOpener([this](const QString &) { return m_sim; });
    }

    void TearDown() override
    {
        setOpener({});
        RecordFile::setFileAccess(nullptr);
        AttendanceWriter::setFaultBeforeRow(-1);
        BasSecurity::ResetLoginState();
        m_data.reset();
        DbTest::TearDown();
    }

    static void exec(const char *sql)
    {
        const Db::Result r = Db::exec(Db::SqlText(QString::fromUtf8(sql)));
        ASSERT_TRUE(r.ok) << sql << ": " << qPrintable(r.error);
    }
    static int rows() { return Db::scalar(Db::SqlText(QStringLiteral("SELECT COUNT(*) FROM Attendance"))).toInt(); }
    static QStringList pending()
    {
        return QDir(PunchIntake::pendingFolder()).entryList({QStringLiteral("*.TESSIP")}, QDir::Files | QDir::Hidden);
    }
    static QStringList records() { return QDir(RecordFile::recordsFolder()).entryList(QDir::Files | QDir::Hidden); }

    // Hooks that write down what the read asked and told, and answer retryStore and retryFile
    // from the lists (an empty list answers false).
    TerminalRead::Hooks recording()
    {
        TerminalRead::Hooks h;
        h.unfinished = [this](const PunchIntake::Pending &p) { said << QStringLiteral("unfinished %1").arg(p.files); };
        h.fetched = [this](TerminalRead::Fetch f, const QString &) { said << QStringLiteral("fetched ") + name(f); };
        h.retryStore = [this](const AttendanceWriteResult &) {
            said << QStringLiteral("retry store?");
            return !storeAnswers.isEmpty() && storeAnswers.takeFirst();
        };
        h.stored = [this](const AttendanceWriteResult &w) {
            said << QStringLiteral("stored %1 %2 %3").arg(w.stored).arg(w.alreadyStored).arg(w.keptAside.size());
        };
        h.retryFile = [this](const QString &) {
            said << QStringLiteral("retry file?");
            return !fileAnswers.isEmpty() && fileAnswers.takeFirst();
        };
        return h;
    }

    const TerminalRead::Terminal m_terminal{QStringLiteral("10.0.0.5"), QStringLiteral("Central"), 5};
    QStringList said;
    QList<bool> storeAnswers;
    QList<bool> fileAnswers;
    std::shared_ptr<SimulatedTerminal> m_sim;
    QTemporaryDir m_dir;
    std::optional<EnvGuard> m_data;
};

// Stored in one go: the counts are told before the kept-aside rows' file is settled, and the
// read's own file, rewritten to hold only the stranger's row, becomes that file in records/.
TEST_P(TerminalReadTest, ARowThatIsNoPunchEndsInTheReadsOwnFileMovedToRecords)
{
    TerminalRead read;
    const TerminalRead::Result r = read.intoAttendance(m_terminal, false, recording());
    EXPECT_EQ(said, (QStringList{"unfinished 0", "fetched read", "stored 12 0 1"}));
    EXPECT_TRUE(r.stored);
    EXPECT_FALSE(r.fellBack);
    EXPECT_EQ(rows(), 12);
    EXPECT_EQ(m_sim->mark(), 13);
    EXPECT_TRUE(pending().isEmpty());
    ASSERT_EQ(records(), QStringList{QFileInfo(r.keptAsideFile).fileName()});
    EXPECT_TRUE(records().first().startsWith(QStringLiteral("10.0.0.5-Central-")));
    const LogTable kept = RecordFile::read(r.keptAsideFile).table;
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.at(0).Reason, AttendanceWriter::unknownEmployeeReason());
}

// An operator without the right to read terminals (23) touches neither the terminal nor a file:
// the terminal keeps its records as new for one who holds it.
TEST_P(TerminalReadTest, WithoutTheRightNothingIsReadOrStored)
{
    TestLogin::logIn({.id = 7, .rights = {5}});
    TerminalRead read;
    const QString mine = m_dir.filePath(QStringLiteral("mine.TESSIP"));
    EXPECT_EQ(read.intoAttendance(m_terminal, false, recording()).fetch, TerminalRead::Fetch::Refused);
    const TerminalRead::Result r = read.intoFile(m_terminal, false, mine, recording());
    EXPECT_EQ(r.fetch, TerminalRead::Fetch::Refused);
    EXPECT_FALSE(r.failure.isEmpty());
    EXPECT_EQ(said, (QStringList{"fetched refused", "fetched refused"}));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(m_sim->mark(), 0);
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(mine));

    TestLogin::logIn({.id = 7, .rights = {23}});
    EXPECT_TRUE(read.intoAttendance(m_terminal, false, recording()).stored);
    EXPECT_EQ(rows(), 12);
}

// The store given up after a retry: the whole read goes to a fallback file of records/ and the
// read's file goes. When even that file cannot be made, the read stays in records/pending/ and
// the next read stores it before it reads the terminal.
TEST_P(TerminalReadTest, AStoreGivenUpFallsBackToAFileOrStaysPendingForTheNextRead)
{
    AttendanceWriter::setFaultBeforeRow(3);
    storeAnswers = {true, false};
    TerminalRead read;
    TerminalRead::Result r = read.intoAttendance(m_terminal, false, recording());
    EXPECT_EQ(said, (QStringList{"unfinished 0", "fetched read", "retry store?", "retry store?"}));
    EXPECT_FALSE(r.stored);
    EXPECT_TRUE(r.fellBack);
    EXPECT_EQ(QFileInfo(r.savedFile).absolutePath(), QFileInfo(RecordFile::recordsFolder()).absoluteFilePath());
    EXPECT_EQ(RecordFile::read(r.savedFile).table.size(), 13);
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_EQ(rows(), 0);

    // Again, with the records folder refusing new files: the operator gives the file up.
    ASSERT_TRUE(QFile::remove(r.savedFile));
    m_sim->punch(201, QDateTime(QDate(2011, 3, 5), QTime(17, 0)));
    AttendanceWriter::setFaultBeforeRow(0);
    RefusingFolder refusing(RecordFile::recordsFolder());
    RecordFile::setFileAccess(&refusing);
    said.clear();
    fileAnswers = {true, false};
    r = read.intoAttendance(m_terminal, false, recording());
    RecordFile::setFileAccess(nullptr);
    EXPECT_EQ(said, (QStringList{"unfinished 0", "fetched read", "retry store?", "retry file?", "retry file?"}));
    EXPECT_TRUE(r.fellBack);
    EXPECT_TRUE(r.savedFile.isEmpty());
    ASSERT_EQ(pending().size(), 1);
    EXPECT_EQ(RecordFile::read(QDir(PunchIntake::pendingFolder()).filePath(pending().first())).table.size(), 1);

    // The next read stores the read left pending, then finds nothing new on the terminal.
    AttendanceWriter::setFaultBeforeRow(-1);
    said.clear();
    r = read.intoAttendance(m_terminal, false, recording());
    EXPECT_EQ(said, (QStringList{"unfinished 1", "fetched no rows"}));
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(pending().isEmpty());
}

// Into the operator's file: a file that cannot be written is asked about and, given up, leaves
// the read in records/pending/; one that can be written holds the whole read, and the read's
// file goes.
TEST_P(TerminalReadTest, AReadIntoAFileLetsItsOwnFileGoOnlyOnceTheFileIsWritten)
{
    TerminalRead read;
    fileAnswers = {false};
    TerminalRead::Result r =
        read.intoFile(m_terminal, false, m_dir.filePath(QStringLiteral("no-such-folder/gate.rec")), recording());
    EXPECT_EQ(said, (QStringList{"unfinished 0", "fetched read", "retry file?"}));
    EXPECT_TRUE(r.savedFile.isEmpty());
    EXPECT_EQ(pending().size(), 1);

    // The read left pending is stored first; the read of all records then goes whole to the file.
    said.clear();
    const QString path = m_dir.filePath(QStringLiteral("gate.rec"));
    r = read.intoFile(m_terminal, true, path, recording());
    EXPECT_EQ(said, (QStringList{"unfinished 1", "fetched read"}));
    EXPECT_EQ(r.savedFile, path);
    EXPECT_EQ(RecordFile::read(path).table.size(), 13);
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_EQ(rows(), 12);
}

// One rule for the rows kept aside: they stay in the file the rows came from, rewritten to hold
// only them. A file the operator imports stays where he keeps it; a read's file left in
// records/pending/ moves to records/. A file whose rows all went in is deleted.
TEST_P(TerminalReadTest, RowsKeptAsideStayInTheFileTheyCameFrom)
{
    LogTable table;
    for (int i = 1; i <= 3; ++i)
        table.append(LogTable::record(200 + i, 5, 2011, 3, 6, 8, i));
    table.append(LogTable::record(999, 5, 2011, 3, 6, 9, 0));
    table.append(LogRow{201, 5, QStringLiteral("30/2/2011"), QStringLiteral("8:00")});

    const QString own = m_dir.filePath(QStringLiteral("stick/gate.rec"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(own).absolutePath()));
    ASSERT_TRUE(RecordFile::write(own, table));
    const PunchIntake::Import imported = PunchIntake::importFile(own, AttendanceWriter());
    EXPECT_EQ(imported.outcome, PunchIntake::ImportOutcome::Imported);
    EXPECT_EQ(imported.write.stored, 3);
    EXPECT_EQ(imported.keptAsideFile, own);
    EXPECT_EQ(RecordFile::read(own).table, imported.write.keptAside);
    EXPECT_EQ(imported.write.keptAside.size(), 2);
    EXPECT_TRUE(records().isEmpty()) << "no second file";

    // The same rows left by a read in records/pending/.
    exec("DELETE FROM Attendance");
    ASSERT_TRUE(RecordFile::makeFolder(PunchIntake::pendingFolder()));
    const QString left = QDir(PunchIntake::pendingFolder()).filePath(QStringLiteral("10.0.0.5-Central-06032011090000.TESSIP"));
    ASSERT_TRUE(RecordFile::write(left, table, PunchIntake::currentOrigin()));
    const PunchIntake::Pending p = PunchIntake::storeUnfinished();
    EXPECT_EQ(p.stored, 3);
    EXPECT_EQ(p.keptAside, 2);
    const QString moved = QDir(RecordFile::recordsFolder()).filePath(QFileInfo(left).fileName());
    EXPECT_EQ(p.keptAsideFiles, QStringList{moved});
    EXPECT_EQ(RecordFile::read(moved).table.size(), 2);
    EXPECT_TRUE(pending().isEmpty());

    // Once every row goes in, the file goes.
    LogTable good;
    good.append(LogTable::record(204, 5, 2011, 3, 6, 10, 0));
    ASSERT_TRUE(RecordFile::write(own, good));
    EXPECT_EQ(PunchIntake::importFile(own, AttendanceWriter()).outcome, PunchIntake::ImportOutcome::Imported);
    EXPECT_FALSE(QFileInfo::exists(own));
}

// A database lost in the middle of an import's write stores nothing and leaves the file as it was.
TEST_P(TerminalReadTest, AnImportWhoseWriteFailsLeavesTheFileWhole)
{
    LogTable table;
    for (int i = 1; i <= 12; ++i)
        table.append(LogTable::record(200 + i, 5, 2011, 3, 6, 8, i));
    const QString own = m_dir.filePath(QStringLiteral("gate.rec"));
    ASSERT_TRUE(RecordFile::write(own, table));
    AttendanceWriter::setFaultBeforeRow(6);
    const PunchIntake::Import imported = PunchIntake::importFile(own, AttendanceWriter());
    EXPECT_EQ(imported.outcome, PunchIntake::ImportOutcome::NoDatabase);
    EXPECT_FALSE(imported.write.ok);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(RecordFile::read(own).table, table);
}

HR_INSTANTIATE_ENGINES(TerminalReadTest);
