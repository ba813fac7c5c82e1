/*
 * Tests for the server list. They cover splitting an address into server and catalog at its first
 * dash, and choosing the list file from the user config folder, the program folder or an override
 * variable. The rest test Store, which keeps entries in an SQLite file inside a temporary folder.
 * Foreign, broken, empty and WAL files are made directly through QSqlDatabase to check what the
 * store reads, refuses or leaves byte for byte. Other tests check that one default is kept and
 * listed first, and that a write waits for a concurrent writer.
 */
#include "ServerList.h"
#include "EnvGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace ServerList;

TEST(ServerListAddress, SplitsAtTheFirstDashOnly)
{
    struct Case {
        const char *ip;
        bool splits;
        const char *server;
        const char *catalog;
    };
    // Each row gives the input, whether it splits, and the two halves. For example,
    // "dbhost:5433-hr-2024" splits at the dash after the port, so the catalog keeps its own dash.
    // A leading or trailing dash still splits, with one half empty; only a string with no dash
    // gives no split.
    const Case cases[] = {
        {"sqlite-demo.db", true, "sqlite", "demo.db"},
        {"OFFICE-SRV-HR", true, "OFFICE", "SRV-HR"},
        {"dbhost:5433-hr-2024", true, "dbhost:5433", "hr-2024"},
        {"sqlite-/home/hr-office/demo.db", true, "sqlite", "/home/hr-office/demo.db"},
        {"server-", true, "server", ""},
        {"-catalog", true, "", "catalog"},
        {"localhost", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case &c : cases) {
        const auto a = splitAddress(QString::fromUtf8(c.ip));
        // An ASSERT ends the whole test at the first case whose split flag is wrong, so the halves
        // are never compared on a result that should not exist.
        ASSERT_EQ(a.has_value(), c.splits) << c.ip;
        if (!a)
            continue;
        EXPECT_EQ(a->server, QString::fromUtf8(c.server)) << c.ip;
        EXPECT_EQ(a->catalog, QString::fromUtf8(c.catalog)) << c.ip;
    }
}

TEST(ServerListPath, UserFolderProgramFolderAndTheOverride)
{
    QTemporaryDir config;
    // Points the user config location at the temporary folder, so the expected path is known.
    EnvGuard configDir("HR_CONFIG_DIR", config.path().toUtf8());
    {
        // With the override variable removed for this block, each location resolves to local.dat
        // in its own folder.
        EnvGuard noOverride(PathVariable, {}, true);
        EXPECT_EQ(filePath(Location::UserConfig), QDir(config.path()).filePath(QStringLiteral("local.dat")));
        EXPECT_EQ(filePath(Location::ProgramFolder),
                  QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("local.dat")));
    }
    // Once the override is set, both locations return its value unchanged, so it wins over either
    // folder.
    EnvGuard overridden(PathVariable, "/srv/hr/servers.dat");
    EXPECT_EQ(filePath(Location::UserConfig), QStringLiteral("/srv/hr/servers.dat"));
    EXPECT_EQ(filePath(Location::ProgramFolder), QStringLiteral("/srv/hr/servers.dat"));
}

class ServerListStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The sub folder is not created here, so the list file starts out in a folder that does
        // not exist yet.
        m_path = m_dir.filePath(QStringLiteral("sub/local.dat"));
    }
    // Entry ids in the store's own order. A failed list reads as empty, so order checks fail
    // instead of dereferencing nothing.
    QList<int> ids(Store &s)
    {
        QList<int> out;
        const QList<Entry> entries = s.list(nullptr).value_or(QList<Entry>{});
        for (const Entry &e : entries)
            out << e.id;
        return out;
    }
    // Ids of entries flagged as default, in list order; the tests use it to check that at most one
    // carries the flag.
    QList<int> defaults(Store &s)
    {
        QList<int> out;
        const QList<Entry> entries = s.list(nullptr).value_or(QList<Entry>{});
        for (const Entry &e : entries)
            if (e.isDefault)
                out << e.id;
        return out;
    }
    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(ServerListStoreTest, MissingFileIsNamedAndCreateMakesAnEmptyList)
{
    Store s(m_path);
    QString error;
    EXPECT_FALSE(s.exists());
    // Listing a missing file fails, and the error text names the path and says it does not exist.
    EXPECT_FALSE(s.list(&error).has_value());
    EXPECT_TRUE(error.contains(m_path)) << qPrintable(error);
    EXPECT_TRUE(error.contains(QStringLiteral("does not exist"))) << qPrintable(error);
    EXPECT_FALSE(s.add(QStringLiteral("a-b"), QStringLiteral("x"), &error).has_value());
    EXPECT_FALSE(QFile::exists(m_path)); // nothing creates it behind the caller's back

    // create has to succeed even though the sub folder is missing.
    ASSERT_TRUE(s.create(&error)) << qPrintable(error);
    const auto entries = s.list(&error);
    ASSERT_TRUE(entries.has_value()) << qPrintable(error);
    EXPECT_TRUE(entries->isEmpty());
    EXPECT_TRUE(s.create(&error)); // again: keeps what is there
}

TEST_F(ServerListStoreTest, DefaultEntryComesFirstAndSetDefaultLeavesExactlyOne)
{
    Store s(m_path);
    ASSERT_TRUE(s.create(nullptr));
    // Dereferencing add's result relies on create having succeeded just above.
    const int a = *s.add(QStringLiteral("sqlite-a.db"), QStringLiteral("A"), nullptr);
    const int b = *s.add(QStringLiteral("sqlite-b.db"), QStringLiteral("B"), nullptr);
    const int c = *s.add(QStringLiteral("host-c"), QStringLiteral("C"), nullptr);
    EXPECT_EQ(ids(s), (QList<int>{a, b, c}));
    EXPECT_TRUE(defaults(s).isEmpty()); // a new entry is never the default

    QString error;
    // Making c the default moves it to the front, while a and b keep their order behind it.
    ASSERT_EQ(s.setDefault(c, &error), Store::Outcome::Done) << qPrintable(error);
    EXPECT_EQ(ids(s), (QList<int>{c, a, b}));
    EXPECT_EQ(defaults(s), QList<int>{c});
    // Moving the default to b clears c's flag, and c drops back behind a, so the others stay in
    // the order they were added.
    ASSERT_EQ(s.setDefault(b, &error), Store::Outcome::Done);
    EXPECT_EQ(ids(s), (QList<int>{b, a, c}));
    EXPECT_EQ(defaults(s), QList<int>{b});

    // An entry that is gone: the old default stays (the clearing is rolled back).
    EXPECT_EQ(s.setDefault(999, &error), Store::Outcome::NotFound);
    EXPECT_EQ(defaults(s), QList<int>{b});

    // Editing keeps the default flag; deleting the default leaves none.
    ASSERT_EQ(s.update(b, QStringLiteral("sqlite-b2.db"), QStringLiteral("B2"), &error), Store::Outcome::Done);
    const auto edited = s.find(b, &error);
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->ip, QStringLiteral("sqlite-b2.db"));
    EXPECT_EQ(edited->name, QStringLiteral("B2"));
    EXPECT_TRUE(edited->isDefault);
    EXPECT_EQ(s.update(999, QStringLiteral("x-y"), QStringLiteral("Y"), &error), Store::Outcome::NotFound);
    EXPECT_FALSE(s.find(999, &error).has_value());
    // A missing id is not an error: find returns nothing and leaves the error text empty.
    EXPECT_TRUE(error.isEmpty());
    // Removing the default entry does not promote any other entry.
    ASSERT_EQ(s.remove(b, &error), Store::Outcome::Done);
    EXPECT_EQ(ids(s), (QList<int>{a, c}));
    EXPECT_TRUE(defaults(s).isEmpty());
}

TEST_F(ServerListStoreTest, EnsureDefaultAddsOnceAndMakesItTheDefault)
{
    Store s(m_path);
    QString error;
    // On a missing file, ensureDefault creates the file, adds the entry and marks it as the
    // default.
    const auto first = s.ensureDefault(QStringLiteral("sqlite-demo.db"), QStringLiteral("Demo"), &error);
    ASSERT_TRUE(first.has_value()) << qPrintable(error);
    const int other = *s.add(QStringLiteral("host-hr"), QStringLiteral("Office"), nullptr);
    ASSERT_EQ(s.setDefault(other, nullptr), Store::Outcome::Done);
    // Same address with a new name: the existing entry is reused with the same id, renamed, and
    // made the default again in place of other.
    const auto again = s.ensureDefault(QStringLiteral("sqlite-demo.db"), QStringLiteral("Demonstration"), &error);
    ASSERT_TRUE(again.has_value()) << qPrintable(error);
    EXPECT_EQ(*again, *first);
    const auto entries = *s.list(nullptr);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].id, *first);
    EXPECT_TRUE(entries[0].isDefault);
    EXPECT_EQ(entries[0].name, QStringLiteral("Demonstration"));
    EXPECT_FALSE(entries[1].isDefault);
}

TEST_F(ServerListStoreTest, UnreadableFilesAreReportedWithTheirName)
{
    QDir().mkpath(m_dir.filePath(QStringLiteral("sub")));
    // A file that is no database, and an SQLite file without the table.
    QFile garbage(m_path);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not an SQLite file, so every access to it must fail.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    Store s(m_path);
    QString error;
    EXPECT_FALSE(s.list(&error).has_value());
    EXPECT_TRUE(error.contains(m_path)) << qPrintable(error);
    // Reads report "cannot be read", while writes report "cannot be written".
    EXPECT_TRUE(error.contains(QStringLiteral("cannot be read"))) << qPrintable(error);
    EXPECT_FALSE(s.add(QStringLiteral("a-b"), QStringLiteral("x"), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("cannot be written"))) << qPrintable(error);
    // setDefault reports Failed rather than NotFound, because the file cannot be examined at all.
    EXPECT_EQ(s.setDefault(1, &error), Store::Outcome::Failed);
    EXPECT_TRUE(error.contains(m_path)) << qPrintable(error);
    // In the administrator's words, without the Qt driver's.
    EXPECT_TRUE(error.contains(QStringLiteral("it is not a server list"))) << qPrintable(error);
    // "Unable to" would show that driver text leaked into the message.
    EXPECT_FALSE(error.contains(QStringLiteral("Unable to"))) << qPrintable(error);
}

namespace {

// Runs statements on an SQLite file outside the store, as another program would.
QVariant onFile(const QString &path, const QStringList &statements)
{
    QVariant last;
    {
        // The inner scope ends the database and query handles before removeDatabase, so no query
        // still uses the named connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outside"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &s : statements) {
            EXPECT_TRUE(q.exec(s)) << qPrintable(s);
            if (q.next())
                last = q.value(0);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outside"));
    return last;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, so before and after comparisons still
    // work.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(ServerListStoreTest, OnlyServerListsAreWrittenAndEachIsMarkedAsOne)
{
    QString error;
    // A new list carries the mark.
    Store s(m_path);
    ASSERT_TRUE(s.ensureDefault(QStringLiteral("sqlite-hr.db"), QStringLiteral("Head office"), &error)) << qPrintable(error);
    EXPECT_EQ(onFile(m_path, {QStringLiteral("PRAGMA application_id")}).toLongLong(), ServerList::ApplicationId);

    // A list made before the mark still works, and gets the mark when written.
    const QString old = m_dir.filePath(QStringLiteral("old.dat"));
    // The store's table layout with no application id, as in lists made before the mark.
    onFile(old, {QStringLiteral(
                     "CREATE TABLE Harnloft (ID INTEGER PRIMARY KEY AUTOINCREMENT, IP TEXT, Name TEXT, Def INTEGER DEFAULT 0)"),
                 QStringLiteral("INSERT INTO Harnloft (IP, Name) VALUES ('sqlite-a.db', 'A')")});
    Store o(old);
    // Writing to the old list keeps its row and stamps the mark on the file.
    ASSERT_TRUE(o.add(QStringLiteral("sqlite-b.db"), QStringLiteral("B"), &error)) << qPrintable(error);
    EXPECT_EQ(o.list(&error).value_or(QList<Entry>{}).size(), 2);
    EXPECT_EQ(onFile(old, {QStringLiteral("PRAGMA application_id")}).toLongLong(), ServerList::ApplicationId);

    // Any other SQLite file (an HR database, another program's file) is refused by every writer,
    // named, and left as it was.
    struct Foreign {
        const char *name;
        QStringList setUp;
    };
    // hr.db has no list table and no mark, while other.db has the list table's name but a
    // different application id. Both are refused, so neither a matching table name alone nor a
    // file without the mark is accepted.
    for (const Foreign &f :
         {Foreign{"hr.db", {QStringLiteral("CREATE TABLE Config (ID INTEGER)")}},
          Foreign{"other.db",
                  {QStringLiteral("PRAGMA application_id = 1234"), QStringLiteral("CREATE TABLE Harnloft (ID INTEGER)")}}}) {
        const QString path = m_dir.filePath(QString::fromLatin1(f.name));
        onFile(path, f.setUp);
        const QByteArray before = contents(path);
        Store x(path);
        EXPECT_FALSE(x.create(&error));
        EXPECT_TRUE(error.contains(path) && error.contains(QStringLiteral("not a server list"))) << qPrintable(error);
        EXPECT_FALSE(x.ensureDefault(QStringLiteral("sqlite-hr.db"), QStringLiteral("x"), &error).has_value());
        EXPECT_TRUE(error.contains(path)) << qPrintable(error);
        EXPECT_FALSE(x.add(QStringLiteral("sqlite-hr.db"), QStringLiteral("x"), &error).has_value());
        EXPECT_EQ(x.setDefault(1, &error), Store::Outcome::Failed);
        // Byte-for-byte equality shows that none of the refused calls wrote anything, not even the
        // mark.
        EXPECT_EQ(contents(path), before) << f.name;
    }
}

// An empty file, 0 bytes or SQLite without any table, is an empty list: read as one, and given
// its table (and its mark) with the first write, in the one transaction of that write; an edit
// that finds nothing writes nothing.
TEST_F(ServerListStoreTest, AnEmptyFileIsAnEmptyListUntilItsFirstWrite)
{
    QDir().mkpath(m_dir.filePath(QStringLiteral("sub")));
    // A valid SQLite file whose only table was dropped, so it holds no tables.
    const QString sqlite = m_dir.filePath(QStringLiteral("sub/fresh.dat"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fresh"));
        db.setDatabaseName(sqlite);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (x)")));
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE t")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fresh"));
    // Opening for writing and closing at once leaves m_path as a 0-byte file.
    QFile zero(m_path);
    ASSERT_TRUE(zero.open(QIODevice::WriteOnly));
    zero.close();

    for (const QString &path : {m_path, sqlite}) {
        SCOPED_TRACE(path.toStdString());
        Store s(path);
        QString error;
        const auto entries = s.list(&error);
        ASSERT_TRUE(entries.has_value()) << qPrintable(error);
        EXPECT_TRUE(entries->isEmpty());
        EXPECT_FALSE(s.find(1, &error).has_value());
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);

        const QByteArray before = contents(path);
        // Edits of an id that is not there report NotFound and leave the bytes unchanged, so they
        // create neither the table nor the mark.
        EXPECT_EQ(s.update(1, QStringLiteral("a-b"), QStringLiteral("x"), &error), Store::Outcome::NotFound);
        EXPECT_EQ(s.remove(1, &error), Store::Outcome::NotFound);
        EXPECT_EQ(s.setDefault(1, &error), Store::Outcome::NotFound);
        EXPECT_EQ(contents(path), before);

        // The first add is the write that gives the file its table.
        const auto id = s.add(QStringLiteral("sqlite-demo.db"), QStringLiteral("Demo"), &error);
        ASSERT_TRUE(id.has_value()) << qPrintable(error);
        const auto listed = s.list(&error);
        ASSERT_TRUE(listed.has_value()) << qPrintable(error);
        ASSERT_EQ(listed->size(), 1);
        EXPECT_EQ(listed->at(0).id, *id);
        EXPECT_EQ(s.setDefault(*id, &error), Store::Outcome::Done) << qPrintable(error);
        // After the first write the file carries the mark, whichever kind of empty file it started
        // as.
        EXPECT_EQ(onFile(path, {QStringLiteral("PRAGMA application_id")}).toLongLong(), ServerList::ApplicationId);
    }
    // The 0-byte file has become a real SQLite file.
    EXPECT_GT(QFileInfo(m_path).size(), 0);
}

// A write that finds another writer holding the list waits for it (the busy time-out) rather than
// being refused at once; both entries are in the list afterwards.
TEST_F(ServerListStoreTest, AWriteWaitsForAnotherWriterHoldingTheList)
{
    Store s(m_path);
    QString error;
    ASSERT_TRUE(s.create(&error)) << qPrintable(error);
    // Set only after the other connection holds the write lock with a row not yet committed.
    std::atomic<bool> holding{false};
    std::thread other([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            db.setDatabaseName(m_path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // BEGIN IMMEDIATE takes the write lock at once and holds it until the COMMIT 800 ms
            // later.
            ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Harnloft (IP, Name) VALUES ('sqlite-a.db', 'A')")));
            holding = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    });
    // Waits until the lock is really held, so the add below is sure to meet it.
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // This add starts while the lock is held; it can only succeed if the store's busy time-out
    // outlasts the rest of the 800 ms.
    const std::optional<int> id = s.add(QStringLiteral("sqlite-b.db"), QStringLiteral("B"), &error);
    other.join();
    EXPECT_TRUE(id.has_value()) << qPrintable(error);
    // Both the other connection's row and this one are in the list.
    EXPECT_EQ(ids(s).size(), 2);
}

// Another program's file in WAL mode, left with its -wal (the program was killed), is refused
// without its -wal being checkpointed into it: the file and its -wal stay byte for byte.
TEST_F(ServerListStoreTest, AForeignFileWithALeftOverWalIsRefusedUntouched)
{
    const QString live = m_dir.filePath(QStringLiteral("live.db"));
    const QString left = m_dir.filePath(QStringLiteral("left.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("walwriter"));
        db.setDatabaseName(live);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // With WAL mode on and automatic checkpoints off, the three rows stay in the -wal file and
        // never reach the main file.
        for (const char *sql : {"PRAGMA journal_mode = WAL", "PRAGMA wal_autocheckpoint = 0", "CREATE TABLE Orders (ID INTEGER)",
                                "INSERT INTO Orders VALUES (1), (2), (3)"})
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
        // The files as a killed program leaves them.
        ASSERT_TRUE(QFile::copy(live, left));
        // The copies are taken while the connection is still open, so left.db depends on its -wal
        // for the rows.
        ASSERT_TRUE(QFile::copy(live + QStringLiteral("-wal"), left + QStringLiteral("-wal")));
        // The query is finished and the database closed so that removeDatabase below drops an
        // unused connection.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("walwriter"));
    const QByteArray file = contents(left);
    const QByteArray wal = contents(left + QStringLiteral("-wal"));
    // The copied -wal must hold data; otherwise the test could not show that it was left alone.
    ASSERT_GT(wal.size(), 0);
    Store x(left);
    QString error;
    EXPECT_FALSE(x.add(QStringLiteral("sqlite-hr.db"), QStringLiteral("x"), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("not a server list"))) << qPrintable(error);
    EXPECT_FALSE(x.create(&error));
    // Both files are unchanged, so the -wal was neither merged into the file nor deleted.
    EXPECT_EQ(contents(left), file);
    EXPECT_EQ(contents(left + QStringLiteral("-wal")), wal);
}
