// The forward-only reader of the data layer against the QtSql path, on both engines: every column
// type the bulk reads meet, with NULLs, the largest amounts, accented text and wall-clock times.
#include "RowReader.h"
#include "Db.h"
#include "Money.h"
#include "TestDatabase.h"
#include "WallClock.h"

using namespace Db;

namespace {

struct Case {
    QVariant number, amount, note, day, stamp, hours;
};

QDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return WallClock::at(QDate(y, mo, d), QTime(h, mi, s));
}

Money cents(qint64 c)
{
    return Money::fromCents(c);
}

const QVariant kNull;

} // namespace

class RowReaderTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(exec(dialect().expandDdl(QStringLiteral("CREATE TABLE ReadTrip (ID {int}, Number {int}, Amount {money}, "
                                                            "Note {text}, Day {date}, Stamp {datetime}, Hours {real})")))
                        .ok);
        int id = 0;
        for (const Case &c : cases()) {
            const Result r = exec(SqlText("INSERT INTO ReadTrip VALUES (?, ?, ?, ?, ?, ?, ?)",
                                          {++id, c.number, c.amount, c.note, c.day, c.stamp, c.hours}));
            ASSERT_TRUE(r.ok) << qPrintable(r.error);
        }
    }

    static QList<Case> cases()
    {
        return {
            {kNull, kNull, kNull, kNull, kNull, kNull},
            {-5, QVariant::fromValue(cents(999'999'999'999)), QStringLiteral("Conceição Ângela, nº 5 — Luanda"),
             QDate(2026, 2, 28), at(2026, 3, 29, 1, 30, 0), 7.5},
            {0, QVariant::fromValue(cents(-1)), QStringLiteral(""), QDate(2024, 2, 29), at(2026, 12, 31, 23, 59, 59), 0.0},
            {2'000'000'000, QVariant::fromValue(cents(123'456'789)), QStringLiteral("O'Neil \"?\""), QDate(2000, 1, 1),
             at(2000, 1, 1, 0, 0, 0), -1.25},
            {-2'000'000'000, QVariant::fromValue(cents(123'456'789'012)), QStringLiteral("Ñoño àéîõü çÇ"), QDate(2026, 4, 30),
             at(2026, 1, 31, 0, 0, 0), 8.0},
            {7, QVariant::fromValue(cents(-123'456'789'012)), QStringLiteral(" espaços "), QDate(2025, 12, 31),
             at(2026, 2, 28, 23, 59, 59), 0.01},
        };
    }
};
HR_INSTANTIATE_ENGINES(RowReaderTest);

TEST_P(RowReaderTest, GivesTheValuesOfTheQtSqlPath)
{
    const QString select = QStringLiteral("SELECT Number, Amount, Note, Day, %1, Hours, Stamp FROM ReadTrip ORDER BY ID")
                               .arg(dialect().dateTimeText(QStringLiteral("Stamp")));
    Recordset rs;
    QString error;
    ASSERT_TRUE(query(select, rs, &error, Numbers::Exact)) << qPrintable(error);
    RowReader rows;
    ASSERT_TRUE(rows.exec(select, &error)) << qPrintable(error);
    const QList<Case> expected = cases();
    int row = 0;
    while (rows.next()) {
        ASSERT_LT(row, expected.size());
        const Case &c = expected[row];
        SCOPED_TRACE(row);
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(rows.isNull(col), rs.value(row, col).isNull()) << col;
        EXPECT_EQ(rows.integer(0), rs.value(row, 0).toLongLong());
        EXPECT_EQ(rows.integer(0), c.number.toLongLong());
        EXPECT_EQ(rows.money(1), Money::fromDb(rs.value(row, 1)));
        EXPECT_EQ(rows.money(1), c.amount.value<Money>());
        EXPECT_EQ(rows.text(2), rs.value(row, 2).toString());
        EXPECT_EQ(rows.text(2).isNull(), c.note.isNull());
        EXPECT_EQ(rows.text(2), c.note.toString());
        EXPECT_EQ(rows.date(3), toDate(rs.value(row, 3)));
        EXPECT_EQ(rows.date(3), c.day.toDate());
        EXPECT_EQ(rows.dateTime(4), toDateTime(rs.value(row, 4)));
        EXPECT_EQ(rows.dateTime(4), c.stamp.toDateTime());
        // The stored column itself, not only its text, reads as the wall-clock time it holds.
        EXPECT_EQ(rows.dateTime(6), c.stamp.toDateTime());
        QDate day;
        QTime time;
        EXPECT_EQ(rows.wallClock(6, day, time), !c.stamp.isNull());
        if (!c.stamp.isNull()) {
            EXPECT_EQ(WallClock::at(day, time), c.stamp.toDateTime());
        }
        EXPECT_EQ(rows.real(5), rs.value(row, 5).toDouble());
        EXPECT_EQ(rows.real(5), c.hours.toDouble());
        ++row;
    }
    EXPECT_FALSE(rows.failed()) << qPrintable(rows.error());
    EXPECT_EQ(row, expected.size());
}

TEST_P(RowReaderTest, BindsTheValuesOfItsPlaceholders)
{
    // A "?" inside a quoted text is the text's own, not a placeholder.
    RowReader rows;
    QString error;
    ASSERT_TRUE(rows.exec(SqlText("SELECT ID FROM ReadTrip WHERE Day >= ? AND Stamp < ? AND Amount > ? AND Note <> ? "
                                  "AND Note <> 'x?' ORDER BY ID",
                                  {QDate(2000, 1, 1), at(2026, 12, 31, 23, 59, 59), QVariant::fromValue(cents(-1)),
                                   QStringLiteral("Conceição Ângela, nº 5 — Luanda")}),
                          &error))
        << qPrintable(error);
    QList<qint64> ids;
    while (rows.next())
        ids << rows.integer(0);
    EXPECT_FALSE(rows.failed());
    EXPECT_EQ(ids, (QList<qint64>{4, 5}));
}

TEST_P(RowReaderTest, SaysWhyAQueryFails)
{
    RowReader rows;
    QString error;
    EXPECT_FALSE(rows.exec("SELECT Missing FROM ReadTrip", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing"), Qt::CaseInsensitive)) << qPrintable(error);
    EXPECT_FALSE(rows.next());
}

TEST_P(RowReaderTest, AFailureMidwayEndsTheRowsAndLeavesTheConnectionUsable)
{
    // The third row's value overflows while the engine computes it, after it has handed over the
    // first two.
    const SqlText failing(QStringLiteral("SELECT ID, abs(CASE WHEN ID = 3 THEN -9223372036854775807 - 1 ELSE ID END) "
                                         "FROM ReadTrip"));
    Transaction t;
    ASSERT_TRUE(t.isActive()) << qPrintable(t.error());
    QList<qint64> ids;
    {
        RowReader rows;
        QString error;
        ASSERT_TRUE(rows.exec(failing, &error)) << qPrintable(error);
        while (rows.next())
            ids << rows.integer(0);
        EXPECT_TRUE(rows.failed());
        EXPECT_FALSE(rows.error().isEmpty());
        EXPECT_FALSE(rows.next());
    }
    EXPECT_EQ(ids, (QList<qint64>{1, 2}));
    t.rollback();
    // The session is free again: the next statements run, in a transaction of their own.
    QString error;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ReadTrip"), &error).toInt(), cases().size()) << qPrintable(error);
    RowReader again;
    ASSERT_TRUE(again.exec(QStringLiteral("SELECT ID FROM ReadTrip ORDER BY ID"), &error)) << qPrintable(error);
    int n = 0;
    while (again.next())
        ++n;
    EXPECT_FALSE(again.failed());
    EXPECT_EQ(n, cases().size());
}

TEST_P(RowReaderTest, ALeftReaderFreesTheSessionInsideTheTransaction)
{
    // A reader given up after its first row: the statements after it run in the same transaction,
    // which commits.
    {
        Transaction t;
        ASSERT_TRUE(t.isActive()) << qPrintable(t.error());
        {
            RowReader rows;
            QString error;
            ASSERT_TRUE(rows.exec(QStringLiteral("SELECT a.ID FROM ReadTrip a, ReadTrip b, ReadTrip c ORDER BY a.ID"), &error))
                << qPrintable(error);
            ASSERT_TRUE(rows.next());
            EXPECT_EQ(rows.integer(0), 1);
        }
        const Result r = exec(QStringLiteral("DELETE FROM ReadTrip WHERE ID = 1"));
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        ASSERT_TRUE(t.commit()) << qPrintable(t.error());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ReadTrip")).toInt(), cases().size() - 1);
}

TEST_P(RowReaderTest, StaysPastTheLastRowOnceThere)
{
    // A reader asked again after its last row neither runs its query anew nor fails.
    RowReader rows;
    QString error;
    ASSERT_TRUE(rows.exec(QStringLiteral("SELECT ID FROM ReadTrip WHERE ID <= 2 ORDER BY ID"), &error)) << qPrintable(error);
    int n = 0;
    while (rows.next())
        ++n;
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.failed()) << qPrintable(rows.error());
}

TEST_P(RowReaderTest, RefusesValuesThatDoNotMatchItsPlaceholders)
{
    // A placeholder left without its value would read as NULL on one engine and fail on the other.
    const QList<SqlText> mismatched{
        SqlText("SELECT ID FROM ReadTrip WHERE ID >= ? AND ID <= ?", {1}),
        SqlText("SELECT ID FROM ReadTrip WHERE ID >= ?", {}),
        SqlText("SELECT ID FROM ReadTrip WHERE ID >= ?", {1, 2}),
    };
    for (const SqlText &sql : mismatched) {
        SCOPED_TRACE(qPrintable(sql.text));
        RowReader rows;
        QString error;
        EXPECT_FALSE(rows.exec(sql, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(rows.next());
    }
}

TEST_P(RowReaderTest, NeverEndsItsRowsEarlyAsIfThatWereAll)
{
    // A statement run on the connection while rows remain (which the reader's callers must not
    // do) may fail or leave the rows to come, but never cut them short without a failure.
    Transaction t;
    ASSERT_TRUE(t.isActive()) << qPrintable(t.error());
    RowReader rows;
    QString error;
    ASSERT_TRUE(rows.exec(QStringLiteral("SELECT ID FROM ReadTrip ORDER BY ID"), &error)) << qPrintable(error);
    ASSERT_TRUE(rows.next());
    int n = 1;
    scalar(QStringLiteral("SELECT COUNT(*) FROM ReadTrip"));
    exec(QStringLiteral("UPDATE ReadTrip SET Hours = 1 WHERE ID = 1"));
    while (rows.next())
        ++n;
    EXPECT_TRUE(n == cases().size() || rows.failed()) << n << " rows, " << qPrintable(rows.error());
}
