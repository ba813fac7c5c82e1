// The engine questions the data layer asks its dialect, answered the same way on both engines.
#include "Db.h"
#include "TestDatabase.h"

using namespace Db;

class DialectTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(exec(dialect().expandDdl(QStringLiteral(
                             "CREATE TABLE TestItem (ID {pk}, Name {text}, Price {money}, Since {date}, Seen {datetime})")))
                        .ok);
    }
};
HR_INSTANTIATE_ENGINES(DialectTest);

TEST_P(DialectTest, NewRowsGiveTheirKeysAndTheIdentityFollowsExplicitKeys)
{
    const Result first = insert(SqlText(QStringLiteral("INSERT INTO TestItem (Name) VALUES (?)"), {QStringLiteral("a")}));
    ASSERT_TRUE(first.ok) << qPrintable(first.error);
    EXPECT_EQ(first.rowsAffected, 1);
    const Result second = insert(SqlText(QStringLiteral("INSERT INTO TestItem (Name) VALUES (?)"), {QStringLiteral("b")}));
    ASSERT_TRUE(second.ok) << qPrintable(second.error);
    EXPECT_EQ(second.newId.toInt(), first.newId.toInt() + 1);
    EXPECT_EQ(scalar(SqlText(QStringLiteral("SELECT Name FROM TestItem WHERE ID = ?"), {second.newId})).toString(),
              QStringLiteral("b"));

    // Rows written with their own keys (as the demonstration data is), then the identity moves past them.
    ASSERT_TRUE(exec("INSERT INTO TestItem (ID, Name) VALUES (50, 'c')").ok);
    ASSERT_TRUE(resyncIdentity(QStringLiteral("TestItem")));
    ASSERT_TRUE(resyncIdentity(QStringLiteral("TestItem"))); // twice is harmless
    const Result next = insert(SqlText(QStringLiteral("INSERT INTO TestItem (Name) VALUES (?)"), {QStringLiteral("d")}));
    ASSERT_TRUE(next.ok) << qPrintable(next.error);
    EXPECT_EQ(next.newId.toInt(), 51);

    // A reserved name as table: the operators' table User.
    const Result user = insert(SqlText(QStringLiteral("INSERT INTO ") + dialect().quote(QStringLiteral("User")) +
                                           QStringLiteral(" (Name, Pass, IsAdmin) VALUES (?, ?, 0)"),
                                       {QStringLiteral("clerk"), QStringLiteral("-")}));
    ASSERT_TRUE(user.ok) << qPrintable(user.error);
    EXPECT_GT(user.newId.toInt(), 1);
}

TEST_P(DialectTest, TablesViewsAndColumnsAreFoundWithoutRegardToCase)
{
    const struct {
        const char *table;
        bool exists;
    } tables[] = {{"TestItem", true}, {"testitem", true}, {"TESTITEM", true},     {"VwEmp", true},
                  {"vwemp", true},    {"User", true},     {"NoSuchTable", false}, {"TestItem2", false}};
    for (const auto &t : tables)
        EXPECT_EQ(tableExists(QString::fromLatin1(t.table)), t.exists) << t.table;

    const struct {
        const char *table, *column;
        bool exists;
    } columns[] = {{"TestItem", "Price", true},  {"testitem", "PRICE", true},   {"TestItem", "Cost", false},
                   {"NoSuchTable", "ID", false}, {"VwEmp", "BaseSalary", true}, {"User", "IsAdmin", true}};
    for (const auto &c : columns)
        EXPECT_EQ(columnExists(QString::fromLatin1(c.table), QString::fromLatin1(c.column)), c.exists)
            << c.table << "." << c.column;
}

TEST_P(DialectTest, TempTableHoldsTheBoundQuerysRowsInItsOrderWithItsColumns)
{
    // Rows written in a scrambled order, so that only the query can give the order.
    for (int i = 0; i < 60; ++i) {
        const int k = (i * 37) % 60;
        ASSERT_TRUE(exec(SqlText(QStringLiteral("INSERT INTO TestItem (ID, Name, Price, Since, Seen) VALUES (?, ?, ?, ?, ?)"),
                                 {k + 1, QStringLiteral("Item %1 'q?'").arg(k % 7), 10 + k * 2.25, QDate(2024, 1, 1).addDays(k),
                                  k % 5 ? QVariant(QDateTime(QDate(2024, 2, 1), QTime(8, k % 60, 0))) : QVariant()}))
                        .ok);
    }
    // Bound values in the select list and in the condition, a "?" inside a literal, a column name
    // that keeps its case, NULLs, and an order over two columns.
    const SqlText query(
        QStringLiteral("SELECT ID, Name, Price, Since, Seen, CAST(? AS INTEGER) AS Bound, 'why?' AS \"Quoted Name\" "
                       "FROM TestItem WHERE Price > ? AND Name <> ? ORDER BY Name DESC, ID"),
        {7, 20, QStringLiteral("Item 3 'q?'")});
    Recordset direct;
    ASSERT_TRUE(Db::query(query, direct));
    ASSERT_GT(direct.rowCount(), 30);

    for (int round = 0; round < 2; ++round) { // a second fill replaces the rows of the first
        Transaction tx;
        Recordset filled;
        QString error;
        ASSERT_TRUE(dialect().fillTempTable(QStringLiteral("RptTmp"), query, filled, &error)) << qPrintable(error);
        ASSERT_TRUE(tx.commit());
        EXPECT_EQ(filled.fields(), direct.fields());
        ASSERT_EQ(filled.rowCount(), direct.rowCount());
        for (int r = 0; r < direct.rowCount(); ++r)
            for (int c = 0; c < direct.fieldCount(); ++c)
                EXPECT_EQ(filled.value(r, c), direct.value(r, c)) << r << "/" << qPrintable(direct.fields()[c]);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RptTmp").toInt(), direct.rowCount());
    }

    // An empty result still makes the table with the query's columns.
    Recordset none;
    QString error;
    ASSERT_TRUE(dialect().fillTempTable(QStringLiteral("RptTmp"),
                                        SqlText(QStringLiteral("SELECT ID, Name FROM TestItem WHERE ID < ?"), {0}), none, &error))
        << qPrintable(error);
    EXPECT_EQ(none.fieldCount(), 2);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RptTmp").toInt(), 0);

    // A wrong query fails with the engine's text.
    EXPECT_FALSE(dialect().fillTempTable(QStringLiteral("RptTmp"), SqlText(QStringLiteral("SELECT NoSuchColumn FROM TestItem")),
                                         none, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("nosuchcolumn"), Qt::CaseInsensitive)) << qPrintable(error);
}
