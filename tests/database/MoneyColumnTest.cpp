// Amounts through a money column of either engine and back, never by way of a double in between
// (on PostgreSQL) or by more than the REAL that SQLite keeps.
#include "Db.h"
#include "Money.h"
#include "TestDatabase.h"

using namespace Db;

void PrintTo(const Money &m, std::ostream *os)
{
    *os << m.toDecimal().toStdString();
}

class MoneyColumnTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(exec(dialect().expandDdl(QStringLiteral("CREATE TABLE MoneyTrip (ID {int}, Amount {money})"))).ok);
    }

    // The amounts as typed, and what the column must give back: rounded half to even to the cent.
    struct Case {
        const char *typed;
        const char *stored;
    };
    static constexpr Case kCases[] = {
        {"0.005", "0.00"},
        {"0.015", "0.02"},
        {"2.675", "2.68"},
        {"-2.665", "-2.66"},
        {"1000000000.01", "1000000000.01"},
        {"123456789012.34", "123456789012.34"},
        {"9999999999999.99", "9999999999999.99"},
        {"-0.01", "-0.01"},
        {"-250000.50", "-250000.50"},
        {"0.29", "0.29"},
    };

    static Money money(const char *text) { return Money::fromDecimal(QString::fromLatin1(text)).value(); }
};
HR_INSTANTIATE_ENGINES(MoneyColumnTest);

TEST_P(MoneyColumnTest, AmountsComeBackToTheCent)
{
    int id = 0;
    for (const Case &c : kCases) {
        const Result r = exec(SqlText("INSERT INTO MoneyTrip (ID, Amount) VALUES (?, ?)", {++id, money(c.typed)}));
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    Recordset rs;
    QString error;
    ASSERT_TRUE(query("SELECT ID, Amount FROM MoneyTrip ORDER BY ID", rs, &error, Numbers::Exact)) << qPrintable(error);
    ASSERT_EQ(rs.rowCount(), int(std::size(kCases)));
    for (int row = 0; row < rs.rowCount(); ++row) {
        const QVariant v = rs.value(row, "Amount");
        // PostgreSQL's NUMERIC arrives as its decimal text, never as a double.
        if (engine() == Engine::PostgreSQL) {
            EXPECT_EQ(v.typeId(), QMetaType::QString);
            EXPECT_EQ(v.toString(), QString::fromLatin1(kCases[row].stored));
        }
        bool ok = false;
        EXPECT_EQ(Money::fromDb(v, &ok), money(kCases[row].stored)) << kCases[row].typed;
        EXPECT_TRUE(ok);
    }
}

TEST_P(MoneyColumnTest, BoundAmountsCompareAndAddUpInSql)
{
    Money total;
    int id = 0;
    for (const Case &c : kCases) {
        ASSERT_TRUE(exec(SqlText("INSERT INTO MoneyTrip (ID, Amount) VALUES (?, ?)", {++id, money(c.typed)})).ok);
        total += money(c.stored);
    }
    // Each stored amount equals the amount bound to find it.
    for (const Case &c : kCases)
        EXPECT_EQ(scalar(SqlText("SELECT COUNT(*) FROM MoneyTrip WHERE Amount = ?", {money(c.stored)})).toInt(), 1) << c.stored;
    // A bound amount compares as a number also where no column gives it a type (SQLite would
    // put any text above every number).
    EXPECT_EQ(scalar(SqlText("SELECT COUNT(*) FROM MoneyTrip WHERE Amount + 0 > ?", {money("1000")})).toInt(), 3);
    EXPECT_EQ(scalar(SqlText("SELECT COUNT(*) FROM MoneyTrip WHERE Amount < ?", {money("0")})).toInt(), 3);
    // The engine's sum, read exactly.
    QString error;
    const QVariant sum = scalar("SELECT SUM(Amount) FROM MoneyTrip", &error, Numbers::Exact);
    ASSERT_TRUE(sum.isValid()) << qPrintable(error);
    EXPECT_EQ(Money::fromDb(sum), total);
    // An amount read without Numbers::Exact still works where the windows only show it.
    EXPECT_NEAR(scalar(SqlText("SELECT Amount FROM MoneyTrip WHERE ID = ?", {5})).toDouble(), 1000000000.01, 1e-6);
}

TEST_P(MoneyColumnTest, AmountsUpdateInPlace)
{
    ASSERT_TRUE(exec(SqlText("INSERT INTO MoneyTrip (ID, Amount) VALUES (?, ?)", {1, money("100000")})).ok);
    const Money portion = money("100000").dividedBy(3);
    ASSERT_TRUE(exec(SqlText("UPDATE MoneyTrip SET Amount = Amount - ? WHERE ID = ?", {portion, 1})).ok);
    EXPECT_EQ(Money::fromDb(scalar("SELECT Amount FROM MoneyTrip", nullptr, Numbers::Exact)), money("66666.67"));
}
