/*
 * Tests the Db data layer on each engine the fixture is instantiated for. It covers bound
 * parameters, nested transactions where an uncommitted inner one abandons the outer, date storage
 * and the dialect's date parts, adding a column only once, connections per thread, how
 * inTransaction reports errors, reconnecting after the server ends a session, and writing the work
 * date while another writer holds the lock. Tests that change the target with setTarget restore it
 * before they finish. Threads started here call closeAllConnections before they end.
 */
#include "Db.h"
#include "ServerObjects.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <atomic>

using namespace Db;

class DataLayerTest : public DbTest {};
HR_INSTANTIATE_ENGINES(DataLayerTest);

TEST_P(DataLayerTest, ValuesAreBoundNeverPasted)
{
    // The quotes in this value would change the WHERE clause if it were spliced into the SQL text.
    // Reading it back unchanged shows it travelled as a bound value.
    const QString evil = QStringLiteral("x' OR '1'='1");
    ASSERT_TRUE(exec(SqlText("INSERT INTO HistoryType (ID, Name) VALUES (?, ?)", {77, evil})).ok);
    EXPECT_EQ(scalar(SqlText("SELECT Name FROM HistoryType WHERE ID = ?", {77})).toString(), evil);
    // No row is named plain x, so the quote inside the value did not end the string literal.
    EXPECT_EQ(scalar(SqlText("SELECT COUNT(*) FROM HistoryType WHERE Name = ?", {QStringLiteral("x")})).toInt(), 0);
}

TEST_P(DataLayerTest, InnerTransactionLeftOpenAbandonsTheOuter)
{
    {
        Transaction outer;
        ASSERT_TRUE(outer.isActive());
        ASSERT_TRUE(exec("INSERT INTO HistoryType (ID, Name) VALUES (1, 'a')").ok);
        {
            Transaction inner;
            ASSERT_TRUE(exec("INSERT INTO HistoryType (ID, Name) VALUES (2, 'b')").ok);
        } // no commit
        // The inner Transaction was destroyed without a commit, so the outer one refuses to
        // commit, and rows 1 and 2 are both rolled back.
        EXPECT_FALSE(outer.commit());
    }
    // ID 3 is included so the same query can be reused below: here the count must be 0.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HistoryType WHERE ID IN (1, 2, 3)").toInt(), 0);
    {
        Transaction outer;
        ASSERT_TRUE(exec("INSERT INTO HistoryType (ID, Name) VALUES (3, 'c')").ok);
        EXPECT_TRUE(outer.commit());
    }
    // Only row 3 is counted, so the abandoned state ended with its outer transaction and does not
    // spoil the next one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HistoryType WHERE ID IN (1, 2, 3)").toInt(), 1);
}

TEST_P(DataLayerTest, DateRangeIncludesTheLastMinuteOfItsLastDay)
{
    // February 29 of a leap year is stored so that a day-of-month error would show.
    ASSERT_TRUE(exec(SqlText("INSERT INTO EmployeeHistory (EmployeeID, Date, Note) VALUES (?, ?, ?)",
                             {1, QDate(2024, 2, 29), QStringLiteral("leap")}))
                    .ok);
    const QVariant d = scalar("SELECT Date FROM EmployeeHistory");
    EXPECT_EQ(toDate(d), QDate(2024, 2, 29));
    // The half-open range [Feb 1, Mar 1) must contain the last day of February.
    EXPECT_EQ(scalar(SqlText("SELECT COUNT(*) FROM EmployeeHistory WHERE Date >= ? AND Date < ?",
                             {QDate(2024, 2, 1), QDate(2024, 3, 1)}))
                  .toInt(),
              1);
    // Only the value 2024 is compared, so this checks the year expression. The month and day
    // expressions need only form a query that runs on this engine.
    EXPECT_EQ(scalar(SqlText("SELECT " + dialect().yearOf("Date") + ", " + dialect().monthOf("Date") + ", " +
                             dialect().dayOf("Date") + " FROM EmployeeHistory"))
                  .toInt(),
              2024);
}

TEST_P(DataLayerTest, AddColumnIfMissingRunsOnce)
{
    // The first call adds the column and fills the existing Config row with the default 'Kz'. The
    // second call, spelled in lower case, finds the column and returns false.
    EXPECT_TRUE(addColumnIfMissing(QStringLiteral("Config"), QStringLiteral("CurrencyCode"), QStringLiteral("text"),
                                   QStringLiteral("'Kz'")));
    EXPECT_FALSE(addColumnIfMissing(QStringLiteral("Config"), QStringLiteral("currencycode"), QStringLiteral("text")));
    EXPECT_EQ(scalar("SELECT CurrencyCode FROM Config").toString(), QStringLiteral("Kz"));
}

TEST_P(DataLayerTest, EachThreadHasItsOwnConnection)
{
    // A temporary table on one thread's connection is not seen by another thread.
    ASSERT_TRUE(exec("CREATE TEMP TABLE Scratch (X INTEGER)").ok);
    // This starts as true so that a thread whose body never ran would fail the test.
    bool otherSees = true;
    QThread *t = QThread::create([&] {
        Recordset rs;
        // The temporary table exists only on the main thread's connection, so this query fails
        // here.
        otherSees = query("SELECT * FROM Scratch", rs);
        // The thread closes its own connection before it ends.
        closeAllConnections();
    });
    t->start();
    t->wait();
    delete t;
    EXPECT_FALSE(otherSees);
    // The main thread still sees its own temporary table.
    EXPECT_TRUE(exec("SELECT * FROM Scratch").ok);
}

TEST_P(DataLayerTest, InTransactionCommitsWhatSucceedsAndRollsBackWhatFails)
{
    QString error;
    // The work returns true, so the transaction commits, the error is left empty and no
    // transaction stays open.
    EXPECT_TRUE(inTransaction(&error, [] { return exec("INSERT INTO HistoryType (ID, Name) VALUES (91, 'kept')").ok; }));
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    EXPECT_FALSE(inOpenTransaction());

    // A failure of the work keeps the work's own text and writes nothing.
    EXPECT_FALSE(inTransaction(&error, [&] {
        EXPECT_TRUE(inOpenTransaction());
        EXPECT_TRUE(exec("INSERT INTO HistoryType (ID, Name) VALUES (92, 'undone')").ok);
        error = QStringLiteral("the work's reason");
        return false;
    }));
    // The text the work wrote is kept; inTransaction does not overwrite it.
    EXPECT_EQ(error, QStringLiteral("the work's reason"));
    EXPECT_FALSE(inOpenTransaction());
    // Only row 91 from the first call remains; row 92 was rolled back.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HistoryType WHERE ID IN (91, 92)").toInt(), 1);

    // Nested in an outer one, a failed inner step undoes the outer too: its commit is refused.
    error.clear();
    EXPECT_FALSE(inTransaction(&error, [] {
        const bool outerRow = exec("INSERT INTO HistoryType (ID, Name) VALUES (93, 'outer')").ok;
        // With a null error pointer, the inner call reports its failure only through its return
        // value.
        const bool inner = inTransaction(nullptr, [] {
            exec("INSERT INTO HistoryType (ID, Name) VALUES (94, 'inner')");
            return false;
        });
        // The outer work reports success, yet the commit is refused because the inner step
        // abandoned the transaction.
        return outerRow && !inner;
    }));
    EXPECT_EQ(error, QStringLiteral("The transaction was abandoned."));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HistoryType WHERE ID IN (93, 94)").toInt(), 0);

    // A later inner step that succeeds cannot commit into the abandoned outer one, and says so.
    QString innerError;
    // The first inner call fails and abandons the outer transaction. The second inner call's work
    // succeeds, but it cannot commit, so it returns false and writes the abandoned message.
    EXPECT_FALSE(inTransaction(nullptr, [&] {
        inTransaction(nullptr, [] { return false; });
        return inTransaction(&innerError, [] { return exec("INSERT INTO HistoryType (ID, Name) VALUES (95, 'late')").ok; });
    }));
    EXPECT_EQ(innerError, QStringLiteral("The transaction was abandoned."));
    EXPECT_FALSE(inOpenTransaction());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HistoryType WHERE ID = 95").toInt(), 0);
}

TEST_P(DataLayerTest, InTransactionThatCannotBeginSaysWhyAndRunsNothing)
{
    const DbTarget good = target();
    // The copy points at a database that does not exist: another file in the same directory on
    // SQLite, another database name on the server.
    DbTarget missing = good;
    if (missing.engine == Engine::SQLite)
        missing.path = QFileInfo(good.path).dir().filePath(QStringLiteral("no-such-database.db"));
    else
        missing.dbname = QStringLiteral("hr_no_such_database");
    // With creation forbidden, opening the connection must fail instead of making an empty
    // database.
    missing.mayCreate = false;
    setTarget(missing);
    QString error;
    bool ran = false;
    // The assignment yields true, so the work would succeed if it were ever run.
    const bool done = inTransaction(&error, [&] { return ran = true; });
    // The good target is restored before the checks, so the fixture's database is current again
    // whatever they find.
    setTarget(good);
    EXPECT_FALSE(done);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(inOpenTransaction());
}

// The server ends the session in the middle of a transaction (a restart, an administrator): the
// transaction fails, and the next operation runs on a new connection, without the driver's
// complaints about a connection dropped while still held.
TEST_P(DataLayerTest, ASessionTheServerEndedIsOpenedAnewAtTheNextOperation)
{
    if (engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "only a server ends a session";
    // This is static because the handler is a captureless lambda converted to a function pointer,
    // so it can reach the list only as a static.
    static QStringList said;
    said.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { said << text; });
    {
        Transaction t;
        EXPECT_TRUE(t.isActive());
        // The session ends its own backend, which drops the connection while the transaction is
        // open.
        exec(QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"));
        EXPECT_FALSE(t.commit());
    }
    QString error;
    // The next transaction must succeed, which needs a fresh connection.
    EXPECT_TRUE(inTransaction(&error, [] { return exec("INSERT INTO HistoryType (ID, Name) VALUES (77, 'd')").ok; }))
        << qPrintable(error);
    qInstallMessageHandler(previous);
    EXPECT_EQ(scalar("SELECT Name FROM HistoryType WHERE ID = 77").toString(), QStringLiteral("d"));
    // A Qt removeDatabase warning would mean the dropped connection was removed while still held.
    EXPECT_FALSE(said.join(u'\n').contains(QStringLiteral("removeDatabase"))) << qPrintable(said.join(u'\n'));
}

// The log-in's work date is written once a day: while another writer holds SQLite's one write
// lock (on PostgreSQL, Config's row), a log-in that finds today's date already there needs no lock
// at all, and the first one of a day waits at most the busy time-out and says that it found the
// database busy.
TEST_P(DataLayerTest, TheWorkDateNeedsTheWriteLockOnlyOnceADay)
{
    // Each statement assigns a column to itself, so it takes the write lock (the whole file on
    // SQLite, Config's row on PostgreSQL) without changing any data.
    const char *hold =
        engine() == Engine::SQLite ? "UPDATE Month SET Name = Name WHERE ID = 1" : "UPDATE Config SET RptPath = RptPath";
    DbTarget quick = m_target;
    // A 300 ms busy time-out makes the blocked first log-in give up quickly.
    quick.busyTimeoutMs = 300;
    closeAllConnections();
    setTarget(quick);
    // This run writes today's date, so the first pass below finds it already there.
    ASSERT_TRUE(Procedures::SetSvrDat());
    const QDate today = toDate(scalar("SELECT SvrDate FROM Config"));
    ASSERT_TRUE(today.isValid());

    // The stage handshake works like this: 0 means started, 1 means the holder has the lock, and 2
    // means the main thread is done and the holder may roll back.
    std::atomic<int> stage{0};
    auto holdTheWriteLock = [&] {
        return QThread::create([&] {
            {
                Transaction tx;
                ASSERT_TRUE(exec(hold).ok);
                stage = 1;
                while (stage != 2)
                    QThread::msleep(5);
                tx.rollback();
            }
            // The holder's connection is closed before its thread ends.
            closeAllConnections();
        });
    };
    // On the true pass, SetSvrDat needs no lock and returns true with busy false. On the false
    // pass, the old date forces a write, which waits out the time-out, returns false and sets
    // busy.
    for (const bool dayWritten : {true, false}) {
        SCOPED_TRACE(dayWritten ? "today's date is there" : "the first log-in of a day");
        if (!dayWritten) {
            ASSERT_TRUE(exec(SqlText("UPDATE Config SET SvrDate = ?", {QDate(2001, 2, 3)})).ok);
        }
        stage = 0;
        QThread *holder = holdTheWriteLock();
        holder->start();
        while (stage != 1)
            QThread::msleep(5);
        QString error;
        bool busy = !dayWritten;
        EXPECT_EQ(Procedures::SetSvrDat(&error, &busy), dayWritten) << qPrintable(error);
        EXPECT_EQ(busy, !dayWritten);
        stage = 2;
        holder->wait();
        delete holder;
    }
    // With the holder gone, the date is written again and must equal the first run's date.
    EXPECT_TRUE(Procedures::SetSvrDat());
    EXPECT_EQ(toDate(scalar("SELECT SvrDate FROM Config")), today);
}
