#include "RecordFile.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <gtest/gtest.h>

// Damaged files of every kind must give a table or a FormatError, never a crash, a hang or a
// huge allocation. The test is also built and run under AddressSanitizer once per change of the
// reader (see the folder's README).

namespace {

LogTable fuzzSeed()
{
    LogTable t;
    for (int i = 0; i < 40; ++i)
        t.append(LogTable::record(1000 + i * 37, 1 + i % 3, 2024, 1 + i % 12, 1 + i % 28, i % 24, (i * 7) % 60));
    t.append(LogRow{-5, 2147483647, QStringLiteral("31/12/9999"), QStringLiteral("23:59:59")});
    t.append(LogRow{0, 0, QString(), QString()});
    t.append(LogRow{9, 9, QStringLiteral("Março"), QStringLiteral("ção")});
    return t;
}

QByteArray resealed(QByteArray bytes)
{
    if (bytes.size() < 32)
        return bytes;
    bytes.chop(32);
    return bytes + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// One random change: bits, bytes, a run of bytes, insertions, deletions, a duplicated slice, or a
// big-endian field set to an extreme value.
QByteArray mutate(QByteArray b, QRandomGenerator &rng)
{
    const auto at = [&](qsizetype size) { return size > 0 ? qsizetype(rng.bounded(quint32(size))) : qsizetype(0); };
    const int changes = 1 + int(rng.bounded(4));
    for (int c = 0; c < changes; ++c) {
        switch (rng.bounded(7)) {
        case 0:
            if (!b.isEmpty()) {
                const qsizetype i = at(b.size());
                b[i] = char(b[i] ^ char(1 << rng.bounded(8)));
            }
            break;
        case 1:
            if (!b.isEmpty())
                b[at(b.size())] = char(rng.bounded(256));
            break;
        case 2:
            b.insert(at(b.size() + 1), QByteArray(1 + int(rng.bounded(8)), char(rng.bounded(256))));
            break;
        case 3:
            if (!b.isEmpty()) {
                const qsizetype i = at(b.size());
                b.remove(i, qMin<qsizetype>(1 + rng.bounded(16), b.size() - i));
            }
            break;
        case 4:
            if (!b.isEmpty()) {
                const qsizetype i = at(b.size());
                const QByteArray slice = b.mid(i, 1 + rng.bounded(40));
                b.insert(at(b.size() + 1), slice);
            }
            break;
        case 5: {
            static const quint32 extremes[] = {0, 1, 2, 0x7fffffff, 0x80000000, 0xffffffff, 255, 256};
            if (b.size() >= 4) {
                const qsizetype i = at(b.size() - 3);
                const quint32 v = extremes[rng.bounded(8)];
                b[i] = char(v >> 24);
                b[i + 1] = char(v >> 16);
                b[i + 2] = char(v >> 8);
                b[i + 3] = char(v);
            }
            break;
        }
        default:
            if (!b.isEmpty())
                b[at(b.size())] = char(0xff);
            break;
        }
    }
    return b;
}

void expectTableOrFormatError(const QByteArray &bytes, const char *what, int n)
{
    const RecordFile::ReadResult r = RecordFile::decode(bytes);
    if (r.ok()) {
        // Whatever is accepted is exactly a file the writer makes.
        EXPECT_EQ(RecordFile::encode(r.table), bytes) << what << " " << n;
        for (const LogRow &row : r.table)
            ASSERT_TRUE(LogTable::fits(row)) << what << " " << n;
    } else {
        ASSERT_EQ(r.error, RecordFile::Error::FormatError) << what << " " << n;
        EXPECT_TRUE(r.table.isEmpty()) << what << " " << n;
        EXPECT_FALSE(r.errorText.isEmpty()) << what << " " << n;
    }
}

} // namespace

TEST(RecordFileFuzzTest, SeededMutationsGiveATableOrAFormatError)
{
    const QByteArray good = RecordFile::encode(fuzzSeed());
    QRandomGenerator rng(20110305);
    int accepted = 0;
    for (int n = 0; n < 20000; ++n) {
        const QByteArray damaged = mutate(good, rng);
        // As damaged on the disk (the checksum catches it), and with the checksum made to match,
        // which takes the damage past the checksum into the reading of the rows.
        const RecordFile::ReadResult raw = RecordFile::decode(damaged);
        if (damaged != good) {
            EXPECT_FALSE(raw.ok()) << "mutation " << n << " passed the checksum";
        }
        expectTableOrFormatError(damaged, "raw", n);
        const QByteArray sealed = resealed(damaged);
        expectTableOrFormatError(sealed, "sealed", n);
        accepted += RecordFile::decode(sealed).ok();
    }
    // The sealed mutations reach every part of the reader: some are still valid files.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 20000);
}

TEST(RecordFileFuzzTest, EveryTruncationIsAFormatError)
{
    const QByteArray good = RecordFile::encode(fuzzSeed());
    for (qsizetype n = 0; n < good.size(); ++n) {
        const RecordFile::ReadResult cut = RecordFile::decode(good.left(n));
        ASSERT_EQ(cut.error, RecordFile::Error::FormatError) << "cut at " << n;
        // Cut, then sealed again: the count no longer matches the rows.
        if (n >= 32 + 16) {
            ASSERT_EQ(RecordFile::decode(resealed(good.left(n))).error, RecordFile::Error::FormatError) << "sealed cut at " << n;
        }
    }
    EXPECT_TRUE(RecordFile::decode(good).ok());
}
