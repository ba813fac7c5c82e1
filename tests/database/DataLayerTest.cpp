#include "Db.h"
#include "TestDatabase.h"

#include <QThread>

using namespace Db;

class DataLayerTest : public DbTest {};
HR_INSTANTIATE_ENGINES(DataLayerTest);

TEST_P(DataLayerTest, ValuesAreBoundNeverPasted)
{
    const QString evil = QStringLiteral("x' OR '1'='1");
    ASSERT_TRUE(exec(SqlText("INSERT INTO HistoryType (ID, Name) VALUES (?, ?)", {77, evil})).ok);
    EXPECT_EQ(scalar(SqlText("SELECT Name FROM HistoryType WHERE ID = ?", {77})).toString(), evil);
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
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HistoryType WHERE ID IN (1, 2, 3)").toInt(), 0);
    {
        Transaction outer;
        ASSERT_TRUE(exec("INSERT INTO HistoryType (ID, Name) VALUES (3, 'c')").ok);
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HistoryType WHERE ID IN (1, 2, 3)").toInt(), 1);
}

TEST_P(DataLayerTest, DateRangeIncludesTheLastMinuteOfItsLastDay)
{
    ASSERT_TRUE(exec(SqlText("INSERT INTO EmployeeHistory (EmployeeID, Date, Note) VALUES (?, ?, ?)",
                             {1, QDate(2024, 2, 29), QStringLiteral("leap")}))
                    .ok);
    const QVariant d = scalar("SELECT Date FROM EmployeeHistory");
    EXPECT_EQ(toDate(d), QDate(2024, 2, 29));
    EXPECT_EQ(scalar(SqlText("SELECT COUNT(*) FROM EmployeeHistory WHERE Date >= ? AND Date < ?",
                             {QDate(2024, 2, 1), QDate(2024, 3, 1)}))
                  .toInt(),
              1);
    EXPECT_EQ(scalar(SqlText("SELECT " + dialect().yearOf("Date") + ", " + dialect().monthOf("Date") + ", " +
                             dialect().dayOf("Date") + " FROM EmployeeHistory"))
                  .toInt(),
              2024);
}

TEST_P(DataLayerTest, AddColumnIfMissingRunsOnce)
{
    EXPECT_TRUE(addColumnIfMissing(QStringLiteral("Config"), QStringLiteral("CurrencyCode"), QStringLiteral("text"),
                                   QStringLiteral("'Kz'")));
    EXPECT_FALSE(addColumnIfMissing(QStringLiteral("Config"), QStringLiteral("currencycode"), QStringLiteral("text")));
    EXPECT_EQ(scalar("SELECT CurrencyCode FROM Config").toString(), QStringLiteral("Kz"));
}

TEST_P(DataLayerTest, EachThreadHasItsOwnConnection)
{
    // A temporary table on one thread's connection is not seen by another thread.
    ASSERT_TRUE(exec("CREATE TEMP TABLE Scratch (X INTEGER)").ok);
    bool otherSees = true;
    QThread *t = QThread::create([&] {
        Recordset rs;
        otherSees = query("SELECT * FROM Scratch", rs);
        closeAllConnections();
    });
    t->start();
    t->wait();
    delete t;
    EXPECT_FALSE(otherSees);
    EXPECT_TRUE(exec("SELECT * FROM Scratch").ok);
}
