// The engine questions the data layer asks its dialect, answered the same way on both engines.
#include "Db.h"
#include "DialectBulkLoad.h"
#include "TestDatabase.h"

#include <limits>

using namespace Db;

class DialectTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Returns early when the base setup skipped this engine or failed fatally, since there is
        // then no usable database to create the table in.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The braces are placeholders that expandDdl replaces before the statement runs, so one
        // text creates the same TestItem columns on both engines; every test below writes into and
        // reads back from these five columns.
        ASSERT_TRUE(exec(dialect().expandDdl(QStringLiteral(
                             "CREATE TABLE TestItem (ID {pk}, Name {text}, Price {money}, Since {date}, Seen {datetime})")))
                        .ok);
    }
};
// Each TEST_P of this fixture is instantiated over the engines, so every expectation below must
// hold on both.
HR_INSTANTIATE_ENGINES(DialectTest);

TEST_P(DialectTest, NewRowsGiveTheirKeysAndTheIdentityFollowsExplicitKeys)
{
    const Result first = insert(SqlText(QStringLiteral("INSERT INTO TestItem (Name) VALUES (?)"), {QStringLiteral("a")}));
    ASSERT_TRUE(first.ok) << qPrintable(first.error);
    EXPECT_EQ(first.rowsAffected, 1);
    const Result second = insert(SqlText(QStringLiteral("INSERT INTO TestItem (Name) VALUES (?)"), {QStringLiteral("b")}));
    ASSERT_TRUE(second.ok) << qPrintable(second.error);
    // The second generated key must be exactly one above the first, so the identity counts up by
    // one with no gap on either engine.
    EXPECT_EQ(second.newId.toInt(), first.newId.toInt() + 1);
    // Reading the name back by the returned key shows that newId names the row just written and
    // not some other row.
    EXPECT_EQ(scalar(SqlText(QStringLiteral("SELECT Name FROM TestItem WHERE ID = ?"), {second.newId})).toString(),
              QStringLiteral("b"));

    // Rows written with their own keys (as the demonstration data is), then the identity moves past them.
    ASSERT_TRUE(exec("INSERT INTO TestItem (ID, Name) VALUES (50, 'c')").ok);
    // Keys 1 and 2 came from the identity and 50 was written explicitly; resyncIdentity moves the
    // identity past the table's largest key, so the next generated key is 51 rather than one that
    // runs into 50 later.
    ASSERT_TRUE(resyncIdentity(QStringLiteral("TestItem")));
    // A second call must find the same largest key, 50, and leave the next key at 51, not move it
    // on to 52.
    ASSERT_TRUE(resyncIdentity(QStringLiteral("TestItem"))); // twice is harmless
    const Result next = insert(SqlText(QStringLiteral("INSERT INTO TestItem (Name) VALUES (?)"), {QStringLiteral("d")}));
    ASSERT_TRUE(next.ok) << qPrintable(next.error);
    EXPECT_EQ(next.newId.toInt(), 51);

    // A reserved name as table: the operators' table User.
    const Result user = insert(SqlText(QStringLiteral("INSERT INTO ") + dialect().quote(QStringLiteral("User")) +
                                           QStringLiteral(" (Name, Pass, IsAdmin) VALUES (?, ?, 0)"),
                                       {QStringLiteral("clerk"), QStringLiteral("-")}));
    // quote wraps the reserved word so the statement parses on both engines; the table is part of
    // the migrated schema, not of this fixture.
    ASSERT_TRUE(user.ok) << qPrintable(user.error);
    // The migrated database already holds the administrator as user 1, so a new operator's key
    // must be above 1.
    EXPECT_GT(user.newId.toInt(), 1);
}

TEST_P(DialectTest, TablesViewsAndColumnsAreFoundWithoutRegardToCase)
{
    // Each case names a relation and whether it should be found: the three spellings of TestItem
    // show the lookup ignores case, views count as tables, and TestItem2 shows that a name which
    // only starts with an existing one is not found.
    const struct {
        const char *table;
        bool exists;
    } tables[] = {{"TestItem", true}, {"testitem", true}, {"TESTITEM", true},     {"VwEmp", true},
                  {"vwemp", true},    {"User", true},     {"NoSuchTable", false}, {"TestItem2", false}};
    for (const auto &t : tables)
        EXPECT_EQ(tableExists(QString::fromLatin1(t.table)), t.exists) << t.table;

    // A column on a relation that does not exist gives false rather than an error, and columns of
    // a view are found like those of a table.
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
        // 37 and 60 share no factor, so k takes every value 0 to 59 exactly once but out of order;
        // i = 1, 2, 3 give k = 37, 14, 51, and IDs 1 to 60 are all written.
        const int k = (i * 37) % 60;
        // Names carry a quote and a question mark to show neither breaks the copied query, Price
        // grows with k so that Price > 20 drops k below 5, and when k % 5 == 0 (every fifth k)
        // Seen is NULL.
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
    // The query run directly is the reference each fill is compared with, cell by cell.
    Recordset direct;
    ASSERT_TRUE(Db::query(query, direct));
    // k = 5 to 59 pass Price > 20, which is 55 rows; the eight among them with k % 7 == 3 (10, 17,
    // ..., 59) are dropped by the name, leaving 47, so the comparison has rows to check.
    ASSERT_GT(direct.rowCount(), 30);

    for (int round = 0; round < 2; ++round) { // a second fill replaces the rows of the first
        // The fill runs inside a transaction that is committed before the checks, and the COUNT(*)
        // below still finds the rows in RptTmp after that commit.
        Transaction tx;
        Recordset filled;
        QString error;
        // fillTempTable both creates RptTmp from the query and hands back the rows it put there in
        // filled, so the two results can be compared with the direct query.
        ASSERT_TRUE(dialect().fillTempTable(QStringLiteral("RptTmp"), query, filled, &error)) << qPrintable(error);
        ASSERT_TRUE(tx.commit());
        // Field names must match exactly, including the alias Bound and the case and space of
        // "Quoted Name".
        EXPECT_EQ(filled.fields(), direct.fields());
        ASSERT_EQ(filled.rowCount(), direct.rowCount());
        // Comparing every cell checks that dates, date-times, money and NULLs come out of the
        // table just as the query gives them, and in the query's order.
        for (int r = 0; r < direct.rowCount(); ++r)
            for (int c = 0; c < direct.fieldCount(); ++c)
                EXPECT_EQ(filled.value(r, c), direct.value(r, c)) << r << "/" << qPrintable(direct.fields()[c]);
        // Counting in RptTmp itself shows the rows are in the table and not only in the returned
        // recordset.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RptTmp").toInt(), direct.rowCount());
    }

    // An empty result still makes the table with the query's columns.
    Recordset none;
    // No ID is below 0, so the query yields no row.
    QString error;
    ASSERT_TRUE(dialect().fillTempTable(QStringLiteral("RptTmp"),
                                        SqlText(QStringLiteral("SELECT ID, Name FROM TestItem WHERE ID < ?"), {0}), none, &error))
        << qPrintable(error);
    // Even with no rows the table and recordset carry both columns of the select list.
    EXPECT_EQ(none.fieldCount(), 2);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RptTmp").toInt(), 0);

    // A wrong query fails with the engine's text.
    EXPECT_FALSE(dialect().fillTempTable(QStringLiteral("RptTmp"), SqlText(QStringLiteral("SELECT NoSuchColumn FROM TestItem")),
                                         none, &error));
    // Engines spell the column in different letter case in their messages, so the check ignores
    // case.
    EXPECT_TRUE(error.contains(QStringLiteral("nosuchcolumn"), Qt::CaseInsensitive)) << qPrintable(error);
}

TEST(DialectBinaryCopy, OnlyPostgresColumnsOfWholeNumbersAndTimesGoInTheBinaryFormat)
{
    // A plain TEST: the copy helpers are called on Dialect values built for each engine, with no
    // database fixture.
    const Dialect postgres(Engine::PostgreSQL), sqlite(Engine::SQLite);
    const QStringList two{QStringLiteral("EmployeeID"), QStringLiteral("At")};
    // A column list fits only when there is one token per column and each is int or datetime; a
    // date column, one token for two columns and an empty list are all refused.
    const struct {
        QStringList tokens;
        bool fits;
    } cases[] = {
        {{QStringLiteral("int"), QStringLiteral("datetime")}, true},
        {{QStringLiteral("datetime"), QStringLiteral("int")}, true},
        {{QStringLiteral("int"), QStringLiteral("text")}, false},
        {{QStringLiteral("int"), QStringLiteral("date")}, false},
        {{QStringLiteral("int")}, false},
        {{}, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(binaryCopyFits(postgres, two, c.tokens), c.fits) << qPrintable(c.tokens.join(QLatin1Char(',')));
        // SQLite never takes the binary format, whatever the column types.
        EXPECT_FALSE(binaryCopyFits(sqlite, two, c.tokens)) << qPrintable(c.tokens.join(QLatin1Char(',')));
    }
    // The command names the columns in the given order, joined by commas with no spaces.
    EXPECT_EQ(binaryCopyFromStdin(postgres, QStringLiteral("Attendance"), two),
              QStringLiteral("COPY Attendance (EmployeeID,At) FROM STDIN (FORMAT binary)"));
    EXPECT_TRUE(binaryCopyFromStdin(sqlite, QStringLiteral("Attendance"), two).isEmpty());
    // Header and trailer are fixed byte strings compared as hex; SQLite gets empty ones, as it
    // gets an empty command.
    EXPECT_EQ(binaryCopyHeader(postgres).toHex(), QByteArray("5047434f50590aff0d0a000000000000000000"));
    EXPECT_EQ(binaryCopyTrailer(postgres).toHex(), QByteArray("ffff"));
    EXPECT_TRUE(binaryCopyHeader(sqlite).isEmpty());
    EXPECT_TRUE(binaryCopyTrailer(sqlite).isEmpty());
}

TEST(DialectBinaryCopy, EachRowIsEncodedOrRefusedWhole)
{
    // Rows of (int, datetime), values as toDbValue gives them. A row refused appends nothing to
    // the rows before it and says which value its column does not take.
    const Dialect postgres(Engine::PostgreSQL);
    const QStringList tokens{QStringLiteral("int"), QStringLiteral("datetime")};
    // Date-times arrive as text in yyyy-MM-dd HH:mm:ss, as toDbValue gives them; this one encodes
    // to the zero bytes of the first case.
    const QString midnight = QStringLiteral("2000-01-01 00:00:00");
    // Accepted rows cover the 32-bit limits, a number with spaces around it, an unsigned value,
    // and an invalid QVariant and a typed null QString that both encode as NULL; refused rows
    // cover values outside 32 bits, fractions, text with letters, empty text, other date formats
    // and impossible dates or times such as 29 February 2023 or 24:00.
    const struct {
        QVariantList row;
        const char *hex; // the row's bytes (apart by spaces for reading), or nullptr where it is refused
        const char *why; // the refusal's text
    } cases[] = {
        {{0, midnight}, "0002 00000004 00000000 00000008 0000000000000000", nullptr},
        {{-1, QStringLiteral("1999-12-31 23:59:59")}, "0002 00000004 ffffffff 00000008 fffffffffff0bdc0", nullptr},
        {{std::numeric_limits<qint32>::max(), QStringLiteral("2024-02-29 23:59:59")},
         "0002 00000004 7fffffff 00000008 0002b58cd3547dc0",
         nullptr},
        {{qint64(std::numeric_limits<qint32>::min()), QStringLiteral("1970-03-01 06:05:04")},
         "0002 00000004 80000000 00000008 fffca7a6beffc400",
         nullptr},
        {{QStringLiteral(" 42 "), QVariant()}, "0002 00000004 0000002a ffffffff", nullptr},
        {{QVariant(qulonglong(7)), QVariant(QMetaType(QMetaType::QString))}, "0002 00000004 00000007 ffffffff", nullptr},
        {{QVariant(), midnight}, "0002 ffffffff 00000008 0000000000000000", nullptr},
        // Whole numbers that do not fit four bytes, and values that are no whole number.
        {{qint64(1) << 31, midnight}, nullptr, "2147483648 is no whole number of four bytes"},
        {{qint64(std::numeric_limits<qint32>::min()) - 1, midnight}, nullptr, "-2147483649 is no whole number of four bytes"},
        {{QVariant(qulonglong(18000000000000000000ULL)), midnight},
         nullptr,
         "18000000000000000000 is no whole number of four bytes"},
        {{1.5, midnight}, nullptr, "1.5 is no whole number of four bytes"},
        {{QStringLiteral("12a"), midnight}, nullptr, "12a is no whole number of four bytes"},
        {{QStringLiteral(""), midnight}, nullptr, " is no whole number of four bytes"},
        // Dates and times not written yyyy-MM-dd HH:mm:ss, or no real date and time.
        {{1, QStringLiteral("2024-03-01 06:00:00.5")},
         nullptr,
         "2024-03-01 06:00:00.5 is no date and time (yyyy-MM-dd HH:mm:ss)"},
        {{1, QStringLiteral("2024-03-01T06:00:00")}, nullptr, "2024-03-01T06:00:00 is no date and time (yyyy-MM-dd HH:mm:ss)"},
        {{1, QStringLiteral("2024-03-01")}, nullptr, "2024-03-01 is no date and time (yyyy-MM-dd HH:mm:ss)"},
        {{1, QStringLiteral("2024-3-01 06:00:00")}, nullptr, "2024-3-01 06:00:00 is no date and time (yyyy-MM-dd HH:mm:ss)"},
        {{1, QStringLiteral("2023-02-29 06:00:00")}, nullptr, "2023-02-29 06:00:00 is no date and time (yyyy-MM-dd HH:mm:ss)"},
        {{1, QStringLiteral("2024-03-01 24:00:00")}, nullptr, "2024-03-01 24:00:00 is no date and time (yyyy-MM-dd HH:mm:ss)"},
        {{1, QStringLiteral("2024-03-01 06:60:00")}, nullptr, "2024-03-01 06:60:00 is no date and time (yyyy-MM-dd HH:mm:ss)"},
        {{1, QStringLiteral("2024-03-01 06:00:60")}, nullptr, "2024-03-01 06:00:60 is no date and time (yyyy-MM-dd HH:mm:ss)"},
        {{1, 20240301}, nullptr, "20240301 is no date and time (yyyy-MM-dd HH:mm:ss)"},
    };
    // Stands for rows already encoded; a refused row must leave these bytes exactly as they were.
    const QByteArray before("rows before");
    for (const auto &c : cases) {
        // Names the row under test in any failure message, since the cases share one loop.
        SCOPED_TRACE(qPrintable(c.row[0].toString() + QLatin1Char('|') + c.row[1].toString()));
        // Each case starts from a fresh copy, so one case's bytes never reach the next.
        QByteArray data = before;
        QString why;
        const bool taken = appendBinaryCopyRow(postgres, data, c.row, tokens, &why);
        if (c.hex) {
            EXPECT_TRUE(taken) << qPrintable(why);
            // Only the bytes after the earlier rows are compared, and the spaces in the expected
            // hex are removed first.
            EXPECT_EQ(data.mid(before.size()).toHex(), QByteArray(c.hex).replace(' ', ""));
        } else {
            EXPECT_FALSE(taken);
            EXPECT_EQ(data, before);
            // The refusal names the offending value and the format its column needs, word for
            // word.
            EXPECT_EQ(why, QString::fromUtf8(c.why));
        }
    }
}
