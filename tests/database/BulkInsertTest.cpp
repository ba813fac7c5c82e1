/*
 * Tests BulkInsert and RowWriter against each engine the fixture is instantiated for, on tables
 * the tests create themselves. Each test opens a Transaction, feeds rows through add() or the
 * typed calls and endRow(), and calls flush() before checking inserted() or written(). It then
 * commits, or rolls back to reuse the keys, and reads the rows back through query() and scalar().
 * The failure cases check that the error text starts with the table's name, that an uncommitted
 * transaction leaves no rows, and that the connection still runs statements afterwards. One test
 * checks that LongWrite sets SQLite's cache size from the target and restores it.
 */
#include "BulkInsert.h"
#include "Db.h"
#include "Money.h"
#include "RowWriter.h"
#include "TestDatabase.h"

#include <QDate>
#include <QDateTime>
#include <limits>

using namespace Db;

class BulkInsertTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Returns before creating the table when the base setup skipped this engine or failed, so
        // no statement runs without a usable database.
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_TRUE(exec(dialect().expandDdl(QStringLiteral(
                             "CREATE TABLE BulkProbe (ID {int} PRIMARY KEY, Name {text}, At {datetime}, Day {date},"
                             " Amount {money}, Ratio {real}, Photo {blob})")))
                        .ok);
    }
    // Listed in the same order as the CREATE TABLE above; each row given to add() in these tests
    // supplies its values in this order.
    const QStringList columns{QStringLiteral("ID"),     QStringLiteral("Name"),  QStringLiteral("At"),   QStringLiteral("Day"),
                              QStringLiteral("Amount"), QStringLiteral("Ratio"), QStringLiteral("Photo")};
};
HR_INSTANTIATE_ENGINES(BulkInsertTest);

TEST_P(BulkInsertTest, EveryValueArrivesAsGiven)
{
    // Texts with the characters a copy stream or an array has to escape, Null, dates, money and
    // bytes; more rows than one chunk of any path, so that full and partial chunks both run.
    const QStringList names{QStringLiteral("tab\there"),
                            QStringLiteral("line\nbreak\r\n"),
                            QStringLiteral("back\\slash \\N"),
                            QStringLiteral("quote \" and ' and {a,b}"),
                            QStringLiteral("Conceição Muñoz €"),
                            QStringLiteral("NULL"),
                            QString()};
    // The explicit length of 6 keeps the leading zero byte, which a plain C-string constructor
    // would treat as the end.
    const QByteArray photo("\x00\x01\\\xff\t\n", 6);
    // Names cycle with period 7 and photos fall on every thousandth row, so IDs 0, 1000, …, 20000
    // get one (21 rows); every other row has a null Photo.
    constexpr int Rows = 20523;
    Transaction t;
    BulkInsert ins(QStringLiteral("BulkProbe"), columns);
    QString error;
    for (int i = 0; i < Rows; ++i) {
        const QString name = names[i % names.size()];
        // A null QString becomes an invalid QVariant so the column stores NULL rather than empty
        // text; the cents start above the 32-bit range and differ per row.
        ASSERT_TRUE(ins.add({i, name.isNull() ? QVariant() : QVariant(name), QDateTime(QDate(2024, 3, 31), QTime(1, 30)),
                             QDate(2024, 2, 29), QVariant::fromValue(Money::fromCents(123456789012LL + i)), 0.1 * i,
                             i % 1000 == 0 ? QVariant(photo) : QVariant()},
                            &error))
            << qPrintable(error);
    }
    // flush() sends the rows still held after the last full chunk; inserted() is checked only
    // after it.
    ASSERT_TRUE(ins.flush(&error)) << qPrintable(error);
    EXPECT_EQ(ins.inserted(), Rows);
    ASSERT_TRUE(t.commit());

    Recordset rs;
    // IDs 0 to 6 give each name once, since row r takes names[r % 7], and ID 20000 is a photo row:
    // 8 rows in all.
    ASSERT_TRUE(query(QStringLiteral("SELECT ID, Name, At, Day, Amount, Ratio, Photo FROM BulkProbe WHERE ID < 7 OR ID = 20000"
                                     " ORDER BY ID"),
                      rs, &error, Numbers::Exact))
        << qPrintable(error);
    ASSERT_EQ(rs.rowCount(), 8);
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(rs.value(r, 1).toString(), names[r]) << "row " << r;
        // toString() of a null value is empty, so nullness is checked apart from the text to tell
        // the NULL row from a stored text.
        EXPECT_EQ(rs.value(r, 1).isNull(), names[r].isNull()) << "row " << r;
        EXPECT_EQ(toDateTime(rs.value(r, 2)), QDateTime(QDate(2024, 3, 31), QTime(1, 30))) << "row " << r;
        EXPECT_EQ(toDate(rs.value(r, 3)), QDate(2024, 2, 29)) << "row " << r;
        EXPECT_EQ(Money::fromDb(rs.value(r, 4)), Money::fromCents(123456789012LL + r)) << "row " << r;
        EXPECT_DOUBLE_EQ(rs.value(r, 5).toDouble(), 0.1 * r) << "row " << r;
    }
    // Result row 0 is ID 0 and row 7 is ID 20000, both multiples of 1000; row 1 (ID 1) has no
    // photo.
    EXPECT_EQ(rs.value(0, 6).toByteArray(), photo);
    EXPECT_TRUE(rs.value(1, 6).isNull());
    EXPECT_EQ(rs.value(7, 6).toByteArray(), photo);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BulkProbe")).toInt(), Rows);
}

TEST_P(BulkInsertTest, SkippedConflictsAreCountedAndAFailureKeepsNothing)
{
    // ID 5 is inserted outside any transaction, so it stays through every rollback below.
    ASSERT_TRUE(exec(SqlText(QStringLiteral("INSERT INTO BulkProbe (ID, Name) VALUES (?, ?)"), {5, QStringLiteral("old")})).ok);
    // Runs twice, once without type tokens and once with one token per column; each pass rolls
    // back, so only ID 5 remains for the next.
    for (const QStringList &tokens : {QStringList(), QStringList{QStringLiteral("int"), QStringLiteral("text")}}) {
        Transaction t;
        BulkInsert ins(QStringLiteral("BulkProbe"), {QStringLiteral("ID"), QStringLiteral("Name")}, 3, tokens);
        ins.skipConflicts();
        QString error;
        // 5 stands already, 7 comes twice: 10 rows, 8 of them new.
        for (int id : {1, 2, 5, 7, 7, 8, 9, 10, 11, 12})
            ASSERT_TRUE(ins.add({id, QStringLiteral("new")}, &error)) << qPrintable(error);
        ASSERT_TRUE(ins.flush(&error)) << qPrintable(error);
        // Of the ten rows, ID 5 clashes with the stored row and the second 7 with the first,
        // leaving 8.
        EXPECT_EQ(ins.inserted(), 8) << "type tokens: " << tokens.size();
        EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM BulkProbe WHERE ID = 5")).toString(), QStringLiteral("old"));
        t.rollback();
    }
    // Without skipping, a conflict fails the insert, and the transaction keeps none of its rows.
    {
        Transaction t;
        BulkInsert ins(QStringLiteral("BulkProbe"), {QStringLiteral("ID"), QStringLiteral("Name")});
        QString error;
        bool ok = true;
        for (int id : {1, 2, 5, 6})
            ok = ok && ins.add({id, QStringLiteral("new")}, &error);
        ok = ok && ins.flush(&error);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.startsWith(QStringLiteral("BulkProbe"))) << qPrintable(error);
    }
    // Only the row inserted before the loops remains: neither the rolled-back passes nor the
    // uncommitted failed insert kept anything.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BulkProbe")).toInt(), 1);
}

TEST_P(BulkInsertTest, AStreamKeptOpenCarriesEveryChunkAndAFailureLeavesTheConnectionUsable)
{
    const QStringList idName{QStringLiteral("ID"), QStringLiteral("Name")};
    constexpr int Rows = 45001; // two full chunks of a copy stream and part of a third
    QString error;
    {
        Transaction t;
        BulkInsert ins(QStringLiteral("BulkProbe"), idName);
        // Lets the copy stream stay open across chunks instead of ending at each one.
        ins.keepCopyOpen();
        for (int i = 1; i <= Rows; ++i)
            ASSERT_TRUE(ins.add({i, QStringLiteral("row %1").arg(i)}, &error)) << qPrintable(error);
        ASSERT_TRUE(ins.flush(&error)) << qPrintable(error);
        EXPECT_EQ(ins.inserted(), Rows);
        // Once flushed, the connection takes statements again inside the same transaction.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM BulkProbe WHERE ID = 40001")).toString(), QStringLiteral("row 40001"));
        ASSERT_TRUE(t.commit());
    }
    // IDs 1 to 45001 were committed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BulkProbe")).toInt(), Rows);

    // A key that stands already, in the second chunk: the insert fails, naming the table.
    {
        Transaction t;
        BulkInsert ins(QStringLiteral("BulkProbe"), idName);
        ins.keepCopyOpen();
        bool ok = true;
        for (int i = 1; i <= 30000 && ok; ++i)
            ok = ins.add({i == 25000 ? 7 : Rows + i, QStringLiteral("again")}, &error);
        ok = ok && ins.flush(&error);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(error.startsWith(QStringLiteral("BulkProbe"))) << qPrintable(error);
    }
    // inserted() counts the rows of the copies that ended well: a stream the engine refuses at its
    // end (here for a key in its first chunk, which went out before the refusal was known) adds
    // none of its rows, while the rows of an earlier flush stay counted.
    {
        Transaction t;
        BulkInsert ins(QStringLiteral("BulkProbe"), idName);
        ins.keepCopyOpen();
        // IDs 45002 to 45101, free of the committed range.
        for (int i = 1; i <= 100; ++i)
            ASSERT_TRUE(ins.add({Rows + i, QStringLiteral("stored")}, &error)) << qPrintable(error);
        ASSERT_TRUE(ins.flush(&error)) << qPrintable(error);
        ASSERT_EQ(ins.inserted(), 100);
        bool ok = true;
        for (int i = 1; i <= 30000 && ok; ++i)
            ok = ins.add({i == 1 ? 7 : Rows + 100 + i, QStringLiteral("refused")}, &error);
        ok = ok && ins.flush(&error);
        EXPECT_FALSE(ok);
        // Still the 100 from the earlier flush: the refused stream adds none.
        EXPECT_EQ(ins.inserted(), 100);
    }
    // An insert given up with its stream open keeps none of its rows either.
    {
        Transaction t;
        BulkInsert ins(QStringLiteral("BulkProbe"), idName);
        ins.keepCopyOpen();
        // Nothing is flushed; the BulkInsert and the Transaction are destroyed with the stream
        // open and no commit.
        for (int i = 1; i <= 25000; ++i)
            ASSERT_TRUE(ins.add({Rows + i, QStringLiteral("given up")}, &error)) << qPrintable(error);
    }
    // Only the 45001 committed rows remain after all four blocks.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BulkProbe")).toInt(), Rows);
}

TEST_P(BulkInsertTest, WholeNumbersAndTimesArriveAsGivenWithOrWithoutTheirTypes)
{
    // Given the columns' types, PostgreSQL's copy stream goes in its binary format: the same rows
    // with and without the types, across chunks of a stream kept open, store the same values.
    ASSERT_TRUE(
        exec(dialect().expandDdl(QStringLiteral("CREATE TABLE TimeProbe (ID {int} PRIMARY KEY, At {datetime}, N {int})"))).ok);
    const QStringList columns{QStringLiteral("ID"), QStringLiteral("At"), QStringLiteral("N")};
    // One token per column, in the order of columns.
    const QStringList tokens{QStringLiteral("int"), QStringLiteral("datetime"), QStringLiteral("int")};
    const QList<QDateTime> times{QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), QDateTime(QDate(1999, 12, 31), QTime(0, 0, 1)),
                                 QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(1970, 3, 1), QTime(6, 5, 4)),
                                 QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8))};
    // Covers both 32-bit limits, a NULL, a 64-bit value and a text; the read-back check expects
    // "42" to arrive as the number 42.
    const QList<QVariant> numbers{0,
                                  -1,
                                  std::numeric_limits<qint32>::max(),
                                  std::numeric_limits<qint32>::min(),
                                  QVariant(),
                                  qint64(77),
                                  QStringLiteral("42")};
    constexpr int Rows = 20523;
    // Row i takes numbers[i % 7], the same index used for the read-back check.
    auto value = [&](int i) { return numbers[i % numbers.size()]; };
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "with types" : "without types");
        Transaction t;
        BulkInsert ins(QStringLiteral("TimeProbe"), columns, 200, typed ? tokens : QStringList());
        ins.keepCopyOpen();
        QString error;
        for (int i = 0; i < Rows; ++i)
            ASSERT_TRUE(ins.add({i, i % 11 == 10 ? QVariant() : QVariant(times[i % times.size()]), value(i)}, &error))
                << qPrintable(error);
        ASSERT_TRUE(ins.flush(&error)) << qPrintable(error);
        EXPECT_EQ(ins.inserted(), Rows);
        Recordset rs;
        // IDs 0 to 76 give 77 rows and IDs 20501 to 20522 give 22, covering rows from the start
        // and from the last chunk.
        ASSERT_TRUE(query(QStringLiteral("SELECT ID, At, N FROM TimeProbe WHERE ID < 77 OR ID > 20500 ORDER BY ID"), rs, &error))
            << qPrintable(error);
        ASSERT_EQ(rs.rowCount(), 77 + 22);
        for (int r = 0; r < rs.rowCount(); ++r) {
            const int i = rs.value(r, 0).toInt();
            EXPECT_EQ(rs.value(r, 1).isNull(), i % 11 == 10) << "row " << i;
            if (i % 11 != 10) {
                EXPECT_EQ(toDateTime(rs.value(r, 1)), times[i % times.size()]) << "row " << i;
            }
            EXPECT_EQ(rs.value(r, 2).isNull(), value(i).isNull()) << "row " << i;
            // A NULL gives 0 on both sides, so this compares only the non-null values.
            EXPECT_EQ(rs.value(r, 2).toLongLong(), value(i).toLongLong()) << "row " << i;
        }
        // Rolling back empties TimeProbe so the typed pass can reuse the same IDs.
        t.rollback();
    }
    // Where the rows go through a copy stream, and so in its binary format, a value its column
    // does not take fails the insert at add(), naming the table, and the transaction keeps nothing.
    if (dialect().copyFromStdin(QStringLiteral("TimeProbe"), columns).isEmpty())
        return;
    // Each row has one bad value: a fractional second, 30 February, a date-only text, 2^31 (one
    // past the 32-bit maximum) and 1.5 for a whole-number column. ID 1 is not used by the good
    // rows.
    const QList<QVariantList> refused{{1, QStringLiteral("2024-03-01 06:00:00.5"), 1},
                                      {1, QStringLiteral("2024-02-30 06:00:00"), 1},
                                      {1, QStringLiteral("2024-03-01"), 1},
                                      {1, QDateTime(QDate(2024, 3, 1), QTime(6, 0)), qint64(1) << 31},
                                      {1, QDateTime(QDate(2024, 3, 1), QTime(6, 0)), 1.5}};
    for (const QVariantList &row : refused) {
        Transaction t;
        BulkInsert ins(QStringLiteral("TimeProbe"), columns, 200, tokens);
        ins.keepCopyOpen();
        QString error;
        bool ok = true;
        // The 24999 good rows come first, so the bad value follows rows already handed to the
        // stream.
        for (int i = 2; i <= 25000 && ok; ++i)
            ok = ins.add({i, QDateTime(QDate(2024, 3, 1), QTime(6, 0)), i}, &error);
        ASSERT_TRUE(ok) << qPrintable(error);
        // The refusal must come from add() itself, before any flush.
        EXPECT_FALSE(ins.add(row, &error)) << qPrintable(row[1].toString());
        EXPECT_TRUE(error.startsWith(QStringLiteral("TimeProbe: "))) << qPrintable(error);
    }
    // No pass committed, so the table stays empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TimeProbe")).toInt(), 0);
}

TEST_P(BulkInsertTest, EachValueKeepsTheKindTheDriverGivesIt)
{
    // Columns without a declared type keep each value in the storage class it was bound with:
    // the bulk insert's own binding must store what a statement through the driver stores.
    if (engine() != Engine::SQLite)
        GTEST_SKIP() << "PostgreSQL's columns are typed; the kinds are SQLite's";
    // V has no declared type, so SQLite keeps each value in the storage class it was bound with.
    ASSERT_TRUE(exec(QStringLiteral("CREATE TABLE BulkKinds (Seq INTEGER, V)")).ok);
    // Includes both a null and an empty QString, a typed but null int, an empty byte array, an
    // unsigned value above 32 bits and one above the signed 64-bit maximum.
    const QVariantList values{42,
                              qlonglong(9000000000LL),
                              4000000000U,
                              true,
                              0.1,
                              QStringLiteral("text ção"),
                              QString(),
                              QString(""),
                              QVariant(),
                              QVariant(QMetaType(QMetaType::Int)),
                              QByteArray("\x00\x01", 2),
                              QByteArray(),
                              QDate(2024, 2, 29),
                              QDateTime(QDate(2024, 3, 31), QTime(1, 30)),
                              QTime(6, 5),
                              QVariant::fromValue(Money::fromCents(123456789012LL)),
                              QVariant(1.5f),
                              QVariant(qulonglong(18000000000000000000ULL))};
    Transaction t;
    {
        BulkInsert ins(QStringLiteral("BulkKinds"), {QStringLiteral("Seq"), QStringLiteral("V")});
        QString error;
        for (int i = 0; i < values.size(); ++i) {
            // The driver's row takes Seq i and the bulk row Seq 1000 + i, so the join below can
            // pair them.
            ASSERT_TRUE(exec(SqlText(QStringLiteral("INSERT INTO BulkKinds (Seq, V) VALUES (?, ?)"), {i, values[i]})).ok);
            ASSERT_TRUE(ins.add({1000 + i, values[i]}, &error)) << qPrintable(error);
        }
        // The flush is inside the block, so the BulkInsert is destroyed before the query reads the
        // table.
        ASSERT_TRUE(ins.flush(&error)) << qPrintable(error);
    }
    Recordset rs;
    // typeof() and quote() expose each stored value's storage class and exact literal, for the
    // driver's row (a) and the bulk row (b).
    ASSERT_TRUE(query(QStringLiteral("SELECT a.Seq, typeof(a.V), quote(a.V), typeof(b.V), quote(b.V) FROM BulkKinds a "
                                     "JOIN BulkKinds b ON b.Seq = a.Seq + 1000 ORDER BY a.Seq"),
                      rs));
    ASSERT_EQ(rs.rowCount(), values.size());
    for (int r = 0; r < rs.rowCount(); ++r) {
        // typeName() is null for an invalid QVariant, which this label replaces.
        SCOPED_TRACE(values[r].typeName() ? values[r].typeName() : "invalid");
        EXPECT_EQ(rs.value(r, 3).toString(), rs.value(r, 1).toString()) << "value " << r;
        EXPECT_EQ(rs.value(r, 4).toString(), rs.value(r, 2).toString()) << "value " << r;
    }
}

TEST_P(BulkInsertTest, ALongWriteHasTheCacheOfItsSizeAndGivesTheOldOneBack)
{
    const QString query = dialect().cacheSizeQuery();
    if (engine() != Engine::SQLite) {
        EXPECT_TRUE(query.isEmpty());
        // Constructs and destroys a LongWrite on a non-SQLite engine; the query after it checks
        // that the connection still answers.
        const LongWrite nothing; // asks nothing of PostgreSQL, and fails nothing
        EXPECT_EQ(scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        return;
    }
    const int before = scalar(query).toInt();
    // A negative SQLite cache_size counts KiB, so -2000 means about 2000 KiB.
    EXPECT_EQ(before, -2000) << "SQLite's own default";
    {
        const LongWrite outer;
        // The configured MiB times 1024, negated: for example 8 MiB reads back as -8192.
        EXPECT_EQ(scalar(query).toInt(), -m_target.writeCacheMiB * 1024);
        {
            const LongWrite inner;
            EXPECT_EQ(scalar(query).toInt(), -m_target.writeCacheMiB * 1024);
        }
        // The nested LongWrite left the size as it found it; only the outer one restores the value
        // from before.
        EXPECT_EQ(scalar(query).toInt(), -m_target.writeCacheMiB * 1024) << "the inner one gave back nothing";
    }
    EXPECT_EQ(scalar(query).toInt(), before);

    // The size is the target's.
    DbTarget small = m_target;
    small.writeCacheMiB = 8;
    // Each change of target is followed by closing the connections, and the size below is checked
    // after that.
    setTarget(small);
    closeAllConnections();
    {
        const LongWrite write;
        EXPECT_EQ(scalar(query).toInt(), -8192);
    }
    // After the write ends the size is back to SQLite's default of -2000.
    EXPECT_EQ(scalar(query).toInt(), -2000);
    setTarget(m_target);
    closeAllConnections();
}

TEST_P(BulkInsertTest, TheTypedWriterStoresWhatTheBulkInsertStores)
{
    // The same rows through both writers, more than one chunk of either engine's typed path: the
    // tables read back alike, value by value and type by type.
    ASSERT_TRUE(exec(dialect().expandDdl(QStringLiteral("CREATE TABLE TypedProbe (ID {int} PRIMARY KEY, Name {text}, "
                                                        "At {datetime}, Day {date}, Amount {money}, Ratio {real})")))
                    .ok);
    const QStringList names{QStringLiteral("tab\there"),
                            QStringLiteral("line\nbreak\r\n"),
                            QStringLiteral("back\\slash \\N"),
                            QStringLiteral("Conceição Muñoz €"),
                            QStringLiteral(""),
                            QString()};
    // Includes a large positive and a large negative amount, a default Money and minus one cent.
    const QList<Money> amounts{Money::fromCents(123'456'789'012), Money::fromCents(-123'456'789'012), Money(),
                               Money::fromCents(-1)};
    constexpr int Rows = 20130;
    // The first six columns; TypedProbe has no Photo column.
    const QStringList six = columns.mid(0, 6);
    Transaction t;
    BulkInsert bulk(QStringLiteral("BulkProbe"), six);
    RowWriter typed(QStringLiteral("TypedProbe"), six);
    QString error;
    for (int i = 0; i < Rows; ++i) {
        const QString &name = names[i % names.size()];
        // Even rows take the last day of the month before at 00:00:00, odd rows the first of the
        // month at 23:59:59: i = 0 gives 2023-12-31 00:00:00, i = 1 gives 2024-02-01 23:59:59.
        const QDateTime at(QDate(2024, 1 + i % 12, 1).addDays(-1 + i % 2), QTime(i % 2 ? 23 : 0, i % 2 ? 59 : 0, i % 2 ? 59 : 0));
        const QDate day(2026, 4, 30);
        const Money amount = amounts[i % amounts.size()];
        ASSERT_TRUE(
            bulk.add({i, name.isNull() ? QVariant() : QVariant(name), at, day, QVariant::fromValue(amount), 0.01 * i}, &error))
            << qPrintable(error);
        // RowWriter takes one call per column, in column order; endRow() then closes the row.
        typed.integer(i);
        typed.text(name);
        typed.value(at);
        typed.value(day);
        typed.money(amount);
        typed.real(0.01 * i);
        ASSERT_TRUE(typed.endRow(&error)) << qPrintable(error);
    }
    ASSERT_TRUE(bulk.flush(&error)) << qPrintable(error);
    ASSERT_TRUE(typed.flush(&error)) << qPrintable(error);
    EXPECT_EQ(typed.written(), Rows);
    ASSERT_TRUE(t.commit()) << qPrintable(t.error());

    Recordset a, b;
    const QString select = QStringLiteral("SELECT ID, Name, At, Day, Amount, Ratio FROM %1 ORDER BY ID");
    ASSERT_TRUE(query(select.arg(QStringLiteral("BulkProbe")), a, &error, Numbers::Exact)) << qPrintable(error);
    ASSERT_TRUE(query(select.arg(QStringLiteral("TypedProbe")), b, &error, Numbers::Exact)) << qPrintable(error);
    ASSERT_EQ(a.rowCount(), Rows);
    ASSERT_EQ(b.rowCount(), Rows);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < 6; ++c) {
            const QVariant x = a.value(r, c), y = b.value(r, c);
            // Stops at the first cell whose type, value or nullness differs between the two
            // tables.
            ASSERT_TRUE(x.typeId() == y.typeId() && x == y && x.isNull() == y.isNull())
                << "row " << r << " column " << c << ": " << qPrintable(x.toString()) << " / " << qPrintable(y.toString());
        }
}

TEST_P(BulkInsertTest, AFailedTypedWriteKeepsNothingAndLeavesTheConnectionUsable)
{
    QString error;
    {
        Transaction t;
        RowWriter typed(QStringLiteral("BulkProbe"), {QStringLiteral("ID"), QStringLiteral("Name")});
        bool ok = true;
        for (int i = 0; i < 30000 && ok; ++i) {
            // BulkProbe starts empty here, so ID 5 clashes with the row this same write gave at i
            // == 5.
            typed.integer(i == 29990 ? 5 : i); // a key that stands already
            typed.text(QStringLiteral("row"));
            ok = typed.endRow(&error);
        }
        ok = ok && typed.flush(&error);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(error.startsWith(QStringLiteral("BulkProbe: "))) << qPrintable(error);
    }
    // The Transaction ended without a commit, and the table is empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BulkProbe"), &error).toInt(), 0) << qPrintable(error);
    {
        // A row short of a value is refused, not shifted into the next row's columns.
        RowWriter typed(QStringLiteral("BulkProbe"), {QStringLiteral("ID"), QStringLiteral("Name")});
        // Only the ID is given; the Name is missing when endRow() runs.
        typed.integer(1);
        error.clear();
        EXPECT_FALSE(typed.endRow(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("1 values for 2 columns"))) << qPrintable(error);
        EXPECT_EQ(typed.written(), 0);
    }
    // A plain statement still runs after both failures, and ID 1 is free because neither write
    // left its row.
    const Result r = exec(QStringLiteral("INSERT INTO BulkProbe (ID) VALUES (1)"));
    EXPECT_TRUE(r.ok) << qPrintable(r.error);
}
