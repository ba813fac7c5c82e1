/*
 * Runs the data-access helpers against each database engine and checks both what they leave in the
 * tables and the message boxes they would raise. TestPrompter records each message with its text,
 * icon, buttons and title, and answers from a queue, so retry loops and error paths run without a
 * window. FixedClock pins the current time where a helper stamps today's date.
 */
#include "BasData.h"
#include "BasDate.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FixedClock.h"
#include "TestDatabase.h"
#include "TestPrompter.h"

#include <QTemporaryFile>

using namespace BasData;

// Adds nothing to DbTest; it exists so the tests can be instantiated per engine.
class DataAccessTest : public DbTest {};
HR_INSTANTIATE_ENGINES(DataAccessTest);

TEST_P(DataAccessTest, TransactionWhoseSecondStatementFailsKeepsNothing)
{
    // Runs in both editions so that the trailing general error is checked in each language.
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        TestPrompter p;
        int n = -1;
        // The first insert is valid and the second names a missing table; the batch must undo the
        // first insert, so HistoryType row 1 must not exist afterwards.
        const bool ok = ExecuteSql({SqlText("INSERT INTO HistoryType (ID, Name) VALUES (1, 'kept?')"),
                                    SqlText("INSERT INTO NoSuchTable (X) VALUES (1)")},
                                   n, true);
        EXPECT_FALSE(ok);
        // Two messages: the engine's error, which names the table (compared without case, since
        // engines differ), then the edition's general error with no icon.
        ASSERT_EQ(p.shown.size(), 2);
        EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive)) << qPrintable(p.shown[0].text);
        EXPECT_EQ(p.shown[1].text,
                  e == Edition::Pelmora ? QStringLiteral("General system error.") : QStringLiteral("Erro geral do sistema."));
        EXPECT_EQ(p.shown[1].icon, MsgIcon::None);
        EXPECT_EQ(Db::scalar("SELECT COUNT(*) FROM HistoryType WHERE ID = 1").toInt(), 0);
    }
    // The connection is still usable afterwards.
    int n = 0;
    EXPECT_TRUE(ExecuteSql({SqlText("INSERT INTO HistoryType (ID, Name) VALUES (1, 'a')"),
                            SqlText("INSERT INTO HistoryType (ID, Name) VALUES (2, 'b')")},
                           n, true));
    EXPECT_EQ(n, 2);
}

TEST_P(DataAccessTest, OpenRecordsetEmptyTextAndWrongStatement)
{
    TestPrompter p;
    Recordset rs;
    // Empty text fails quietly, with no message shown.
    EXPECT_FALSE(OpenRecordset(rs, SqlText("")));
    EXPECT_TRUE(p.shown.isEmpty());

    // Each failed attempt shows an Ok message and then a Retry/Cancel box. With two Retry answers
    // and then Cancel, there are three attempts and six messages, checked in pairs below.
    p.answer(MsgAnswer::Ok);
    p.answer(MsgAnswer::Retry);
    p.answer(MsgAnswer::Ok);
    p.answer(MsgAnswer::Retry);
    p.answer(MsgAnswer::Ok);
    p.answer(MsgAnswer::Cancel);
    EXPECT_FALSE(OpenRecordset(rs, SqlText("SELEC * FROM Config")));
    ASSERT_EQ(p.shown.size(), 6);
    for (int i = 0; i < 6; i += 2) {
        EXPECT_EQ(p.shown[i].buttons, MsgButtons::Ok);
        EXPECT_EQ(p.shown[i + 1].text, QStringLiteral("Can Not Connect To the Data Base."));
        EXPECT_EQ(p.shown[i + 1].icon, MsgIcon::Critical);
        EXPECT_EQ(p.shown[i + 1].buttons, MsgButtons::RetryCancel);
        EXPECT_EQ(p.shown[i + 1].title, QStringLiteral("Dunmere - Data connectivity"));
    }
    // After Cancel the recordset stays closed.
    EXPECT_FALSE(rs.isOpen());

    EXPECT_TRUE(OpenRecordset(rs, SqlText("SELECT svrdate, RPTPATH FROM Config")));
    // Column lookup ignores case: "SvrDate" finds the column selected as svrdate.
    EXPECT_EQ(rs.indexOf(QStringLiteral("SvrDate")), 0);
    EXPECT_EQ(rs.indexOf(QStringLiteral("rptpath")), 1);
}

TEST_P(DataAccessTest, MonthNamesAndUnknownValues)
{
    // Months are named in Portuguese. Numbers outside 1 to 12 give an empty name, and an unknown
    // name gives 0, including text containing quotes.
    EXPECT_EQ(BasDate::GetMonthName(3), QStringLiteral("Março"));
    EXPECT_EQ(BasDate::GetMonthID(QStringLiteral("Dezembro")), 12);
    EXPECT_EQ(BasDate::GetMonthName(13), QString());
    EXPECT_EQ(BasDate::GetMonthName(0), QString());
    EXPECT_EQ(BasDate::GetMonthID(QStringLiteral("Smarch")), 0);
    EXPECT_EQ(BasDate::GetMonthID(QStringLiteral("x' OR '1'='1")), 0);
}

TEST_P(DataAccessTest, AddHistoryWritesOneRowWithTodayAndTheOperator)
{
    // The row's Date is the clock's day, 2026-03-14, not the 2000-01-01 date passed to AddHistory;
    // a minute before midnight still counts as that day.
    FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(23, 59)));
    BasSecurity::CurrentUserID = 1;
    QString error;
    ASSERT_TRUE(BasMain::AddHistory(42, QDate(2000, 1, 1), 5, QStringLiteral("TRASNFERANCIA DE A PARA B"), &error))
        << qPrintable(error);
    Recordset rs;
    ASSERT_TRUE(Db::query("SELECT * FROM EmployeeHistory", rs));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.value(0, QStringLiteral("EmployeeID")).toInt(), 42);
    EXPECT_EQ(Db::toDate(rs.value(0, QStringLiteral("Date"))), QDate(2026, 3, 14));
    EXPECT_EQ(rs.value(0, QStringLiteral("HistoryTypeID")).toInt(), 5);
    EXPECT_EQ(rs.value(0, QStringLiteral("UserID")).toInt(), 1);
    EXPECT_EQ(rs.value(0, QStringLiteral("Note")).toString(), QStringLiteral("TRASNFERANCIA DE A PARA B"));
}

TEST_P(DataAccessTest, SetConnectionReadsWorkDateAndReportPath)
{
    TestPrompter p;
    // PostgreSQL takes "host:port" as the server and reads the user from HR_DB_USER, which is
    // removed again afterwards; SQLite takes "sqlite" as the server and the file path as the
    // database.
    if (engine() == Db::Engine::PostgreSQL) {
        qputenv("HR_DB_USER", m_target.user.toUtf8());
        ASSERT_TRUE(SetConnection(m_target.host + QStringLiteral(":%1").arg(m_target.port), m_target.dbname));
        qunsetenv("HR_DB_USER");
        EXPECT_TRUE(ConnectionString.contains(m_target.dbname));
    } else {
        ASSERT_TRUE(SetConnection(QStringLiteral("sqlite"), m_target.path));
        EXPECT_EQ(ServerName, QStringLiteral("sqlite"));
        EXPECT_TRUE(ConnectionString.contains(m_target.path));
    }
    EXPECT_TRUE(p.shown.isEmpty());
    // Connecting sets the working date to today and leaves the report path ending in a slash.
    EXPECT_EQ(BasMain::WorkDate, QDate::currentDate());
    EXPECT_TRUE(ReportPath.endsWith(QLatin1Char('/')));
}

TEST_P(DataAccessTest, UploadApplicationFileStoresTheBytes)
{
    TestPrompter p;
    QTemporaryFile f;
    ASSERT_TRUE(f.open());
    // 1000 bytes cycling through every byte value, zero included, must come back unchanged from
    // Config.Application.
    QByteArray bytes(1000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i % 256);
    f.write(bytes);
    f.flush();
    EXPECT_TRUE(UploadApplicationFile(f.fileName()));
    EXPECT_EQ(Db::scalar("SELECT Application FROM Config").toByteArray(), bytes);
    // A missing file returns false and shows exactly one critical message.
    EXPECT_FALSE(UploadApplicationFile(QStringLiteral("/no/such/file")));
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
}
