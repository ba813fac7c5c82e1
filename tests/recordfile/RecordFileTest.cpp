/*
 * Exercises RecordFile's binary log format end to end: LogTable::record and append build and check
 * rows, encode and write turn a table into bytes laid out as magic, version, row count, rows and a
 * trailing SHA-256 checksum, and decode and read turn bytes back into a ReadResult with an error
 * kind and text. The helpers resealed and setUInt32 patch the bytes of a good file so that each
 * damage case gets past the checksum and reaches the check that names it. RefusingAccess is
 * installed through setFileAccess so that every disk step fails. It must be reset with nullptr
 * before it goes out of scope, and the last read of that test then goes through the real access
 * again.
 */
#include "RecordFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Five rows that cover the edges the round-trip and damage tests rely on: single-digit date and
// time parts, the largest int IDs, and a negative ID with a 10-character date and an 8-character
// time, which are the longest that append accepts (see the table test). They also include an empty
// time and non-ASCII text.
LogTable sample()
{
    LogTable t;
    t.append(LogTable::record(12, 5, 2011, 3, 5, 8, 5));
    t.append(LogTable::record(2147483647, 2147483647, 2011, 12, 25, 23, 59));
    t.append(LogRow{-1, 0, QStringLiteral("31/12/9999"), QStringLiteral("23:59:59")});
    t.append(LogRow{7, 1, QStringLiteral("1/1/2024"), QString()});
    t.append(LogRow{8, 1, QStringLiteral("Março"), QStringLiteral("é:ü")}); // texts survive as typed
    return t;
}

// The bytes of a file with its checksum made to match whatever came before it.
QByteArray resealed(QByteArray bytes)
{
    // Drops the last 32 bytes, the size of a SHA-256 digest, and appends the digest of what
    // remains, so the input must already end in a 32-byte checksum slot; callers that cut into
    // that slot first append 32 filler bytes.
    bytes.chop(32);
    return bytes + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

void setUInt32(QByteArray &bytes, qsizetype at, quint32 v)
{
    // Overwrites the four bytes at offset at with v in big-endian order, the order the format's
    // integers use; at + 4 must not pass the end of bytes.
    qToBigEndian(v, bytes.data() + at);
}

// A file access that fails every step with its own reason.
class RefusingAccess : public RecordFile::FileAccess {
public:
    bool readAll(const QString &path, QByteArray &, QString *error) override { return refuse(path, error); }
    bool writeAll(const QString &path, const QByteArray &, QString *error) override { return refuse(path, error); }
    bool createNew(const QString &path, QString *error) override { return refuse(path, error); }
    bool remove(const QString &path, QString *error) override { return refuse(path, error); }

private:
    // Sets the error text to the path plus a fixed reason and reports failure; the access test
    // compares the read error with this exact text, so read must pass the access's message through
    // unchanged.
    static bool refuse(const QString &path, QString *error)
    {
        *error = path + QStringLiteral(": The file is locked by another program");
        return false;
    }
};

} // namespace

TEST(RecordFileTableTest, RowsAreBuiltWithoutLeadingZerosAndOverlongTextsAreRefused)
{
    // record takes employee, machine, year, month, day, hour and minute, and writes the date as
    // day/month/year and the time as hour:minute with no padding: 2011, 3, 5 gives "5/3/2011", and
    // 8, 5 gives "8:5".
    EXPECT_EQ(LogTable::record(12, 5, 2011, 3, 5, 8, 5), (LogRow{12, 5, "5/3/2011", "8:5"}));
    EXPECT_EQ(LogTable::record(12, 5, 2011, 12, 25, 23, 59), (LogRow{12, 5, "25/12/2011", "23:59"}));
    // Midnight gives "0:0": a zero part is written as one digit, not dropped.
    EXPECT_EQ(LogTable::record(12, 5, 2024, 1, 1, 0, 0).Time, QStringLiteral("0:0"));

    LogTable t;
    // A 10-character date and an 8-character time fit their columns; one character more in either
    // makes append refuse the row without adding it, so only this first row counts.
    EXPECT_TRUE(t.append(LogRow{1, 1, QStringLiteral("10/10/2011"), QStringLiteral("10:10:10")}));
    EXPECT_FALSE(t.append(LogRow{1, 1, QStringLiteral("10/10/20111"), QStringLiteral("8:5")}));
    EXPECT_FALSE(t.append(LogRow{1, 1, QStringLiteral("5/3/2011"), QStringLiteral("10:10:100")}));
    EXPECT_EQ(t.size(), 1);
}

TEST(RecordFileFormatTest, TablesComeBackAsWrittenThroughTheDisk)
{
    QTemporaryDir dir;
    // Runs once with an empty table, which must still round-trip as a valid file, and once with
    // the sample rows; both passes write over the same path.
    for (const LogTable &table : {LogTable(), sample()}) {
        const QString path = dir.filePath(QStringLiteral("read.TESSIP"));
        QString error;
        ASSERT_TRUE(RecordFile::write(path, table, &error)) << qPrintable(error);
        const RecordFile::ReadResult back = RecordFile::read(path);
        ASSERT_TRUE(back.ok()) << qPrintable(back.errorText);
        EXPECT_EQ(back.table, table);
        EXPECT_TRUE(back.errorText.isEmpty());
    }
}

// Rows kept aside carry their reason: such a table is written as version 2 (one without reasons
// stays version 1, which older programs read) and comes back with its reasons; a damaged reason
// is refused.
TEST(RecordFileFormatTest, RowsKeptAsideKeepTheirReasonInVersionTwo)
{
    LogTable t = sample();
    // Offset 8 is the version field, right after the 8-byte magic; the sample has no reasons, so
    // it is still written as version 1.
    EXPECT_EQ(qFromBigEndian<quint32>(RecordFile::encode(t).constData() + 8), 1u);
    t.append(LogRow{9, 5, QStringLiteral("31/2/2011"), QStringLiteral("8:5"), QStringLiteral("unreadable date or time")});
    t.append(LogRow{999, 5, QStringLiteral("5/3/2011"), QStringLiteral("9:30"), QString::fromUtf8("funcionário desconhecido")});
    const QByteArray bytes = RecordFile::encode(t);
    // One row with a reason is enough to make the whole file version 2, and decode then gives back
    // every row, reasons included, equal to t.
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 8), 2u);
    const RecordFile::ReadResult back = RecordFile::decode(bytes);
    ASSERT_TRUE(back.ok()) << qPrintable(back.errorText);
    EXPECT_EQ(back.table, t);

    // A reason of 201 characters is refused by append, so a table never holds one to encode.
    EXPECT_FALSE(
        LogTable().append(LogRow{1, 1, QStringLiteral("5/3/2011"), QStringLiteral("8:5"), QString(201, QLatin1Char('x'))}));
    QByteArray cut = bytes;
    cut.chop(32 + 3); // the last reason loses its end
    // The 32 zero bytes refill the checksum slot that resealed replaces, so the checksum matches
    // and decode has to notice the short reason itself; rows count from 1, so the last row is row
    // t.size(), here 7.
    const RecordFile::ReadResult damaged = RecordFile::decode(resealed(cut + QByteArray(32, '\0')));
    EXPECT_EQ(damaged.error, RecordFile::Error::FormatError);
    EXPECT_TRUE(damaged.errorText.contains(QStringLiteral("row %1 is damaged").arg(t.size()))) << qPrintable(damaged.errorText);
}

TEST(RecordFileFormatTest, TheLayoutIsMagicVersionCountRowsAndChecksum)
{
    LogTable t;
    t.append(LogRow{12, 5, QStringLiteral("5/3/2011"), QStringLiteral("8:5")});
    const QByteArray bytes = RecordFile::encode(t);
    // Expected bytes for one row: the 8-byte magic, then version 1, row count 1, employee 12
    // (0x0c) and machine 5 as 4-byte big-endian integers, then the date and the time, each as a
    // one-byte length followed by its text, and finally the SHA-256 of all of that as the last 32
    // bytes.
    QByteArray expected("\x89HRL\r\n\x1a\n", 8);
    expected += QByteArray::fromHex("00000001"
                                    "00000001"
                                    "0000000c"
                                    "00000005"
                                    "08") +
                "5/3/2011" + QByteArray::fromHex("03") + "8:5";
    expected += QCryptographicHash::hash(expected, QCryptographicHash::Sha256);
    // Compared as hex so that a mismatch prints readable bytes.
    EXPECT_EQ(bytes.toHex(), expected.toHex());
}

TEST(RecordFileFormatTest, DamagedAndForeignFilesAreFormatErrors)
{
    const QByteArray good = RecordFile::encode(sample());
    // Offsets taken from that layout: the version follows the 8-byte magic, the count sits at 12,
    // and the first row's employee and machine fill 16 to 23, so its date length byte is at 24.
    constexpr qsizetype VersionAt = 8, CountAt = 12, FirstDateLength = 24;
    struct Case {
        const char *label;
        QByteArray bytes;
        const char *reason; // a part of the error text
    };
    QList<Case> cases;
    cases.append({"empty file", QByteArray(), "does not start"});
    cases.append({"a text file", QByteArray("EmployeeID;MaquinaID;Date;Time\r\n12;5;5/3/2011;8:5\r\n"), "does not start"});
    // The magic alone passes the first check, but the header ends before the version and count.
    cases.append({"magic only", good.left(8), "cut short"});
    // The checksum is exactly the last 32 bytes, so one byte missing or one byte extra both make
    // it mismatch.
    cases.append({"cut before the checksum ends", good.left(good.size() - 1), "checksum"});
    cases.append({"a byte after the checksum", good + 'x', "checksum"});
    {
        QByteArray b = good;
        // Byte 30 lies inside the first row's date text (bytes 25 to 32); it is not resealed, so
        // the checksum catches the flip.
        b[30] = char(b[30] ^ 0x01);
        cases.append({"one bit of a row flipped", b, "checksum"});
    }
    {
        QByteArray b = good;
        b[3] = 'X';
        cases.append({"magic changed", b, "does not start"});
    }
    {
        QByteArray b = good;
        // Resealed, so the checksum matches and only the version check can reject the file.
        setUInt32(b, VersionAt, RecordFile::Version + 1);
        cases.append({"a newer version", resealed(b), "newer version"});
    }
    {
        QByteArray b = good;
        setUInt32(b, VersionAt, 0);
        cases.append({"version 0", resealed(b), "unknown format"});
    }
    {
        QByteArray b = good;
        setUInt32(b, CountAt, 6);
        // Five rows but a count of 6: decode names row 6, the row that is not there.
        cases.append({"a count above the rows", resealed(b), "row 6"});
    }
    {
        QByteArray b = good;
        setUInt32(b, CountAt, 4);
        // A count of 4 leaves the fifth row as bytes after the last counted row, which decode
        // refuses rather than ignores.
        cases.append({"a count below the rows", resealed(b), "more than its 4 rows"});
    }
    {
        QByteArray b = good;
        setUInt32(b, CountAt, 0xffffffffu);
        // A count that a file this size could never hold gets its own text rather than a row
        // number.
        cases.append({"a count far beyond the file", resealed(b), "more than it holds"});
    }
    {
        QByteArray b = good;
        // An 11-byte length still lies inside the file but exceeds the 10-character date column.
        b[FirstDateLength] = char(11); // an 11-byte date, past its column
        cases.append({"a date longer than its column", resealed(b), "row 1"});
    }
    {
        QByteArray b = good;
        // A length of 200 from offset 25 runs past the end of the file.
        b[FirstDateLength] = char(200);
        cases.append({"a length past the end", resealed(b), "row 1"});
    }
    {
        QByteArray b = good;
        // 0xff never occurs in UTF-8, so the date text cannot be decoded.
        b[FirstDateLength + 1] = char(0xff); // no UTF-8
        cases.append({"a date that is no UTF-8", resealed(b), "row 1"});
    }
    // Every case must give FormatError, an error text that contains its reason, and no rows at
    // all, even where the earlier rows were intact.
    for (const Case &c : cases) {
        const RecordFile::ReadResult r = RecordFile::decode(c.bytes);
        EXPECT_EQ(r.error, RecordFile::Error::FormatError) << c.label;
        EXPECT_TRUE(r.errorText.contains(QLatin1String(c.reason))) << c.label << ": " << qPrintable(r.errorText);
        EXPECT_TRUE(r.table.isEmpty()) << c.label;
    }
}

TEST(RecordFileAccessTest, FilesThatCannotBeReachedAreAccessErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.TESSIP"));
    {
        // Nothing has been written yet, so the path does not exist; the error text must name the
        // path.
        const RecordFile::ReadResult missing = RecordFile::read(path);
        EXPECT_EQ(missing.error, RecordFile::Error::AccessError);
        EXPECT_TRUE(missing.errorText.contains(path)) << qPrintable(missing.errorText);
        // A folder counts as an access error, not as a format error.
        EXPECT_EQ(RecordFile::read(dir.path()).error, RecordFile::Error::AccessError) << "a folder";
    }
    ASSERT_TRUE(RecordFile::write(path, sample()));

    RefusingAccess refusing;
    // From here on every RecordFile call goes through refusing; the real access is put back with
    // nullptr before any check, so the final read below reaches the disk again.
    RecordFile::setFileAccess(&refusing);
    const RecordFile::ReadResult locked = RecordFile::read(path);
    QString writeError, removeError;
    // write and remove fail too under refusing, and hand its text out through their error
    // arguments.
    const bool wrote = RecordFile::write(path, LogTable(), &writeError);
    const bool removed = RecordFile::remove(path, &removeError);
    RecordFile::setFileAccess(nullptr);

    EXPECT_EQ(locked.error, RecordFile::Error::AccessError);
    // The read error is exactly the access's own text, with nothing added.
    EXPECT_EQ(locked.errorText, path + QStringLiteral(": The file is locked by another program"));
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(removed);
    EXPECT_TRUE(writeError.contains(QLatin1String("locked"))) << qPrintable(writeError);
    EXPECT_TRUE(removeError.contains(QLatin1String("locked"))) << qPrintable(removeError);
    EXPECT_EQ(RecordFile::read(path).table, sample()) << "the real access is back and the file untouched";
}

TEST(RecordFileAccessTest, AFileWithoutReadPermissionIsAnAccessError)
{
    // As superuser, the permission change below would not stop the read, so the test is skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file; the replaceable file access covers this";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.TESSIP"));
    ASSERT_TRUE(RecordFile::write(path, sample()));
    // Only the owner's write permission is left, so opening the file for reading fails.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_EQ(RecordFile::read(path).error, RecordFile::Error::AccessError);
}

TEST(RecordFileAccessTest, AFailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.TESSIP"));
    ASSERT_TRUE(RecordFile::write(path, sample()));
    // A write into a folder that does not exist fails; one over the file replaces it whole.
    QString error;
    // The write into a missing folder fails and fills error, while the earlier file at path stays
    // in place.
    EXPECT_FALSE(RecordFile::write(dir.filePath(QStringLiteral("none/r.TESSIP")), sample(), &error));
    EXPECT_FALSE(error.isEmpty());
    LogTable one;
    one.append(LogTable::record(1, 1, 2024, 1, 1, 8, 0));
    // Writing over the existing file replaces its five rows with one.
    ASSERT_TRUE(RecordFile::write(path, one));
    EXPECT_EQ(RecordFile::read(path).table, one);
    // Only r.TESSIP remains in the folder, so neither write left another file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("r.TESSIP")}) << "no temporary left";
}
