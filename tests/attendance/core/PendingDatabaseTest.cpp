// A read kept on the workstation (records/pending/) belongs to the database it was read for: two
// databases, SQLite and PostgreSQL, on one data folder. A read of the first, left pending when its
// file could not be written, is never stored into the second, whose log-in says that it waits, and
// is stored exactly once at the first's next log-in. A read's file that names no database is
// stored nowhere and said.
#include "BasData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "EnvGuard.h"
#include "FallbackFile.h"
#include "OpenTerminal.h"
#include "PunchIntake.h"
#include "RecordFile.h"
#include "ServerObjects.h"
#include "SimulatedTerminal.h"
#include "TerminalRead.h"
#include "TestDatabase.h"
#include "TestLogin.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

void use(const Db::DbTarget &target, const QString &listName)
{
    Db::closeAllConnections();
    Db::setTarget(target);
    BasData::ServerListName = listName;
}

void run(const char *sql)
{
    const Db::Result r = Db::exec(Db::SqlText(QString::fromUtf8(sql)));
    ASSERT_TRUE(r.ok) << sql << ": " << qPrintable(r.error);
}

int attendance()
{
    return Db::scalar(Db::SqlText(QStringLiteral("SELECT COUNT(*) FROM Attendance"))).toInt();
}

QStringList pending()
{
    return QDir(PunchIntake::pendingFolder()).entryList({QStringLiteral("*.TESSIP")}, QDir::Files | QDir::Hidden);
}

} // namespace

class PendingDatabase : public testing::Test {
protected:
    void SetUp() override
    {
        HR_NEED_POSTGRES();
        ASSERT_TRUE(m_dir.isValid());
        m_data.emplace("HR_DATA_DIR", m_dir.path().toUtf8());
        QString error;
        m_first = TestDatabase::create(Db::Engine::SQLite, &error);
        ASSERT_TRUE(m_first.isValid()) << qPrintable(error);
        m_second = TestDatabase::create(Db::Engine::PostgreSQL, &error);
        ASSERT_TRUE(m_second.isValid()) << qPrintable(error);
        // The same branch, terminal number and employee numbers in both: other people.
        for (const Db::DbTarget &t : {m_first, m_second}) {
            use(t, QString());
            run("INSERT INTO Ponto (ID, Name) VALUES (1, 'Central')");
            run("INSERT INTO Employee (ID, Name, PontoID) VALUES (201, 'A', 1), (202, 'B', 1), (203, 'C', 1)");
        }
        TestLogin::logIn({.id = 7, .rights = {23}});
        m_sim = std::make_shared<Terminals::SimulatedTerminal>(104);
        for (int e : {201, 202, 203}) {
            m_sim->enrol(e, QString());
            m_sim->punch(e, QDateTime(QDate(2024, 5, 6), QTime(8, e - 200)));
        }
        Terminals::setOpener([this](const QString &) { return m_sim; });
    }
    void TearDown() override
    {
        Terminals::setOpener({});
        BasSecurity::ResetLoginState();
        BasData::ServerListName.clear();
        for (const Db::DbTarget &t : {m_first, m_second})
            if (t.isValid())
                TestDatabase::drop(t);
        m_data.reset();
    }

    QTemporaryDir m_dir;
    std::optional<EnvGuard> m_data;
    Db::DbTarget m_first;
    Db::DbTarget m_second;
    std::shared_ptr<Terminals::SimulatedTerminal> m_sim;
};

TEST_F(PendingDatabase, AReadIsStoredIntoItsOwnDatabaseOnlyAndOnce)
{
    use(m_first, QStringLiteral("Filial Sul"));
    QString error;
    const QString firstId = Db::databaseIdentity(&error);
    ASSERT_FALSE(firstId.isEmpty()) << qPrintable(error);
    use(m_second, QStringLiteral("Sede"));
    ASSERT_FALSE(Db::databaseIdentity().isEmpty());
    ASSERT_NE(Db::databaseIdentity(), firstId);

    // "Para ficheiro" onto a file that cannot be written, given up: the read stays pending.
    use(m_first, QStringLiteral("Filial Sul"));
    TerminalRead::Hooks hooks;
    hooks.retryFile = [](const QString &) { return false; };
    const QString nowhere = m_dir.filePath(QStringLiteral("no-such-folder/out.TESSIP"));
    const TerminalRead::Result r =
        TerminalRead().intoFile({QStringLiteral("sim:maquina-104"), QStringLiteral("Central"), 104}, false, nowhere, hooks);
    ASSERT_EQ(r.fetch, TerminalRead::Fetch::Read);
    ASSERT_TRUE(r.savedFile.isEmpty());
    ASSERT_EQ(pending().size(), 1);
    const QString kept = QDir(PunchIntake::pendingFolder()).filePath(pending().first());
    EXPECT_EQ(RecordFile::read(kept).origin, (RecordFile::Origin{firstId, QStringLiteral("Filial Sul")}));

    // The second database's log-in stores nothing of it, and says once what waits for which database.
    use(m_second, QStringLiteral("Sede"));
    const PunchIntake::Pending atSecond = PunchIntake::storeUnfinished();
    EXPECT_EQ(atSecond.files, 0);
    EXPECT_EQ(atSecond.stored, 0);
    ASSERT_EQ(atSecond.waiting.size(), 1);
    EXPECT_EQ(atSecond.waiting.first().punches, 3);
    EXPECT_EQ(PunchIntake::waitingText(atSecond),
              QStringLiteral("3 punches of a read that did not finish wait for the database \"Filial Sul\": they are stored at "
                             "the next log-in to it."));
    EXPECT_EQ(attendance(), 0);
    EXPECT_EQ(pending().size(), 1);
    // Nor does a read in the second database store it on the way.
    m_sim->punch(201, QDateTime(QDate(2024, 5, 6), QTime(17, 0)));
    const TerminalRead::Result second =
        TerminalRead().intoAttendance({QStringLiteral("sim:maquina-104"), QStringLiteral("Central"), 104}, false, {});
    EXPECT_TRUE(second.stored);
    EXPECT_EQ(attendance(), 1);
    EXPECT_EQ(pending().size(), 1);

    // The first database's next log-in stores it, once.
    use(m_first, QStringLiteral("Filial Sul"));
    const PunchIntake::Pending atFirst = PunchIntake::storeUnfinished();
    EXPECT_EQ(atFirst.files, 1);
    EXPECT_EQ(atFirst.stored, 3);
    EXPECT_TRUE(atFirst.waiting.isEmpty());
    EXPECT_TRUE(PunchIntake::waitingText(atFirst).isEmpty());
    EXPECT_EQ(attendance(), 3);
    EXPECT_TRUE(pending().isEmpty());
    EXPECT_EQ(PunchIntake::storeUnfinished().stored, 0);
    EXPECT_EQ(attendance(), 3);
    use(m_second, QStringLiteral("Sede"));
    EXPECT_EQ(attendance(), 1);
}

// A read's file written before files named their database (format 1 or 2) is stored into no
// database: it stays, and the log-in names it with its punches.
TEST_F(PendingDatabase, AReadThatNamesNoDatabaseStaysAndIsSaid)
{
    use(m_first, QStringLiteral("Filial Sul"));
    ASSERT_TRUE(RecordFile::makeFolder(PunchIntake::pendingFolder()));
    const QString old = QDir(PunchIntake::pendingFolder()).filePath(QStringLiteral("10.0.0.5-Central-06032011090000.TESSIP"));
    LogTable rows;
    rows.append(LogTable::record(201, 104, 2024, 5, 6, 8, 1));
    rows.append(LogTable::record(202, 104, 2024, 5, 6, 8, 2));
    ASSERT_TRUE(RecordFile::write(old, rows));
    for (const Db::DbTarget &t : {m_first, m_second}) {
        use(t, QString());
        const PunchIntake::Pending p = PunchIntake::storeUnfinished();
        EXPECT_EQ(p.files, 0);
        ASSERT_EQ(p.unowned.size(), 1);
        EXPECT_EQ(p.unowned.first().second, 2);
        EXPECT_TRUE(PunchIntake::waitingText(p).startsWith(QStringLiteral("2 punches of a read that did not finish wait in ")))
            << qPrintable(PunchIntake::waitingText(p));
        EXPECT_EQ(attendance(), 0);
        EXPECT_TRUE(QFileInfo::exists(old));
    }
}
