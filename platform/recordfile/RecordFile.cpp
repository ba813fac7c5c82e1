/*
 * Turns a LogTable, with an optional Origin, into record-file bytes and back, and moves those
 * bytes to and from disk through a replaceable FileAccess. `encode` writes the magic, the lowest
 * version that can hold the data, the origin when one is named, the rows, and a SHA-256 over all
 * of it. `decode` checks the magic, size, version and digest before walking the body with a
 * bounds-checked Reader, so row parsing only sees bytes whose digest matched. `read`, `write` and
 * `remove` go through `fileAccess()`, which is the object given to `setFileAccess`, or else a
 * built-in one using QFile and WholeFile.
 */
#include "RecordFile.h"
#include "WholeFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>

namespace RecordFile {

namespace {

constexpr char Magic[] = "\x89HRL\r\n\x1a\n";
constexpr qsizetype MagicSize = 8;
// Magic, version and row count: 16 bytes. The version-3 origin texts sit between version and count
// and are not counted here.
constexpr qsizetype HeaderSize = MagicSize + 4 + 4;
constexpr qsizetype DigestSize = 32;
// The smallest row: two 4-byte ids plus two 1-byte length prefixes for an empty date and time, 10
// bytes. Versions 2 and 3 add a 2-byte reason length, as decode's row-count check does.
constexpr qsizetype MinRowSize = 4 + 4 + 1 + 1;
// A terminal holds some hundred thousand records; a file far beyond that is no record file, and
// refusing it keeps a wrong file from filling the memory.
constexpr qint64 MaxFileSize = 256 * 1024 * 1024;
// The longest database identity or name a file keeps, in characters.
constexpr int OriginWidth = 1000;

void putUInt32(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// Writes a one-byte length followed by the UTF-8 bytes. The length is cast to quint8, so it only
// holds up to 255.
void putText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // LogTable keeps texts within their columns (at most 10 characters, 4 bytes each).
    Q_ASSERT(utf8.size() <= 255);
    out.append(char(quint8(utf8.size())));
    out.append(utf8);
}

// Writes a two-byte big-endian length, then the UTF-8 bytes.
void putLongText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // LogTable keeps a reason within LogTable::ReasonWidth characters (4 bytes each).
    Q_ASSERT(utf8.size() <= 0xffff);
    char b[2];
    qToBigEndian(quint16(utf8.size()), b);
    out.append(b, 2);
    out.append(utf8);
}

// encode uses this to choose version 2 over version 1, so rows without reasons keep the older
// layout.
bool hasReasons(const LogTable &table)
{
    for (const LogRow &row : table)
        if (!row.Reason.isEmpty())
            return true;
    return false;
}

// The result has an empty table and origin. `detail` carries the number the Damage names: the
// version, the row count or the row number.
ReadResult formatError(Damage damage, const QString &why, quint32 detail = 0)
{
    ReadResult r;
    r.error = Error::FormatError;
    r.errorText = QStringLiteral("Not a valid record file: %1.").arg(why);
    r.damage = damage;
    r.detail = detail;
    return r;
}

// Reads the bytes of a file from a position up to an end, checking each length against what is
// left before it reads.
class Reader {
public:
    // Keeps a reference to the bytes, so the array must outlive the Reader. Positions are byte
    // offsets, and decode passes the body's end, so the digest is never read as data.
    Reader(const QByteArray &bytes, qsizetype from, qsizetype end) : m_bytes(bytes), m_pos(from), m_end(end) {}
    qsizetype left() const { return m_end - m_pos; }
    bool uint32(quint32 &v)
    {
        // On failure the position is left unchanged.
        if (left() < 4)
            return false;
        v = qFromBigEndian<quint32>(m_bytes.constData() + m_pos);
        m_pos += 4;
        return true;
    }
    bool text(QString &out, int width, int lengthBytes = 1)
    {
        if (left() < lengthBytes)
            return false;
        const int bytes =
            lengthBytes == 1 ? int(quint8(m_bytes.at(m_pos))) : int(qFromBigEndian<quint16>(m_bytes.constData() + m_pos));
        m_pos += lengthBytes;
        // A text of `width` characters takes at most 4 UTF-8 bytes each, so a longer byte run is
        // refused before slicing. A Date of width 10, for example, admits at most 40 bytes.
        if (bytes > left() || bytes > width * 4)
            return false;
        const QByteArrayView text = QByteArrayView(m_bytes).sliced(m_pos, bytes);
        m_pos += bytes;
        // Dates and times are plain ASCII, which reads as it stands; anything else is decoded
        // (and checked) as UTF-8.
        if (std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; })) {
            // Pure ASCII gives the same characters from Latin-1 as from UTF-8, one per byte.
            out = QString::fromLatin1(text);
            return out.size() <= width;
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        out = utf8.decode(text);
        // `width` is compared with QString::size, which counts UTF-16 units, so a character
        // outside the BMP counts as two.
        return !utf8.hasError() && out.size() <= width;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos;
    qsizetype m_end;
};

} // namespace

// The version follows the content: 3 when origin.database is non-empty (and then name is written
// even if empty), 2 when any row has a reason, else 1. An origin with a name but no database is
// not written.
QByteArray encode(const LogTable &table, const Origin &origin)
{
    QByteArray out;
    // A capacity hint only, assuming about 12 bytes of date and time text per row.
    out.reserve(HeaderSize + table.size() * (MinRowSize + 12) + DigestSize);
    out.append(Magic, MagicSize);
    const bool named = !origin.database.isEmpty();
    const bool reasons = named || hasReasons(table);
    putUInt32(out, named ? 3 : reasons ? 2 : 1);
    if (named) {
        // Cut to OriginWidth characters so decode's width check accepts what was written.
        putLongText(out, origin.database.left(OriginWidth));
        putLongText(out, origin.name.left(OriginWidth));
    }
    putUInt32(out, quint32(table.size()));
    for (const LogRow &row : table) {
        // The ids are stored as their bit patterns, and decode casts them back to qint32, so
        // negative ids round-trip.
        putUInt32(out, quint32(row.EmployeeID));
        putUInt32(out, quint32(row.MaquinaID));
        putText(out, row.Date);
        putText(out, row.Time);
        if (reasons)
            putLongText(out, row.Reason);
    }
    // The digest covers every byte written so far, including the magic and version.
    out.append(QCryptographicHash::hash(out, QCryptographicHash::Sha256));
    return out;
}

// The checks run in a fixed order. The magic comes first, so a foreign file of any size reads as
// NotARecordFile. The size limit comes next, so an oversized buffer is never hashed. The version
// comes before the digest, so a newer file is named as newer rather than as damaged.
ReadResult decode(const QByteArray &bytes)
{
    if (bytes.size() < MagicSize || QByteArrayView(bytes.constData(), MagicSize) != QByteArrayView(Magic, MagicSize))
        return formatError(Damage::NotARecordFile, QStringLiteral("it does not start as one"));
    if (bytes.size() > MaxFileSize)
        return formatError(Damage::TooLarge, QStringLiteral("it is far larger than any record file"));
    // The smallest file is 16 header bytes plus the 32-byte digest (48 bytes), which is a
    // version-1 file with zero rows.
    if (bytes.size() < HeaderSize + DigestSize)
        return formatError(Damage::CutShort, QStringLiteral("the file is cut short"));
    const quint32 version = qFromBigEndian<quint32>(bytes.constData() + MagicSize);
    if (version > quint32(Version))
        return formatError(Damage::NewerVersion,
                           QStringLiteral("it was written by a newer version of the program (format %1)").arg(version), version);
    if (version == 0)
        return formatError(Damage::UnknownVersion, QStringLiteral("unknown format 0"));
    const qsizetype bodySize = bytes.size() - DigestSize;
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(bytes.constData(), bodySize), QCryptographicHash::Sha256);
    if (QByteArrayView(bytes.constData() + bodySize, DigestSize) != QByteArrayView(digest))
        return formatError(Damage::BadChecksum, QStringLiteral("the checksum does not match (the file is damaged or cut short)"));

    // Reading starts after the magic and version (offset 12) and stops where the digest begins.
    Reader in(bytes, MagicSize + 4, bodySize);
    Origin origin;
    if (version >= 3 && (!in.text(origin.database, OriginWidth, 2) || !in.text(origin.name, OriginWidth, 2)))
        return formatError(Damage::CutShort, QStringLiteral("its database is not named in full"));
    quint32 count = 0;
    if (!in.uint32(count))
        return formatError(Damage::CutShort, QStringLiteral("the file is cut short"));
    const bool reasons = version >= 2;
    // Each row needs at least 10 bytes (12 with reasons), so a larger count cannot be real. For
    // example, 100 bytes left in a version-1 file admit at most 10 rows. The check also runs
    // before reserve, so a bogus count cannot reserve huge memory.
    if (count > quint64(in.left()) / (MinRowSize + (reasons ? 2 : 0)))
        return formatError(Damage::TooManyRows, QStringLiteral("it counts %1 rows, more than it holds").arg(count), count);
    ReadResult result;
    result.origin = origin;
    result.table.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        quint32 employee = 0;
        quint32 machine = 0;
        LogRow row;
        // A short length, an overlong text or invalid UTF-8 in any field fails the row. Rows are
        // numbered from 1.
        if (!in.uint32(employee) || !in.uint32(machine) || !in.text(row.Date, LogTable::DateWidth) ||
            !in.text(row.Time, LogTable::TimeWidth) || (reasons && !in.text(row.Reason, LogTable::ReasonWidth, 2)))
            return formatError(Damage::BadRow, QStringLiteral("row %1 is damaged").arg(i + 1), i + 1);
        row.EmployeeID = qint32(employee);
        row.MaquinaID = qint32(machine);
        // Reader applied the same widths that LogTable::fits checks, so append accepts every row
        // here.
        result.table.append(row);
    }
    // Every body byte must belong to a row.
    if (in.left() != 0)
        return formatError(Damage::TrailingBytes, QStringLiteral("it holds more than its %1 rows").arg(count), count);
    return result;
}

ReadResult read(const QString &path)
{
    QByteArray bytes;
    QString error;
    // An access failure carries the text from readAll and an empty table.
    if (!fileAccess().readAll(path, bytes, &error)) {
        ReadResult r;
        r.error = Error::AccessError;
        r.errorText = error;
        return r;
    }
    return decode(bytes);
}

bool write(const QString &path, const LogTable &table, QString *error)
{
    // Writes with an empty Origin, so the file is version 1 or 2.
    return fileAccess().writeAll(path, encode(table), error);
}

bool write(const QString &path, const LogTable &table, const Origin &origin, QString *error)
{
    return fileAccess().writeAll(path, encode(table, origin), error);
}

bool remove(const QString &path, QString *error)
{
    return fileAccess().remove(path, error);
}

bool FileAccess::readAll(const QString &path, QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    // One byte past the largest file tells decode that the file is too large. The buffer is made
    // for the file's own size and one byte more, which shows whether it grew meanwhile, rather
    // than for the largest file: a quarter of a gigabyte mapped and handed back at every read.
    const qint64 size = file.size();
    // At most MaxFileSize+1 bytes are read, so decode can report TooLarge. For a 1000-byte file,
    // 1001 bytes are asked for. If all 1001 arrive, the file grew, and up to MaxFileSize-1000 more
    // are read, keeping the total at MaxFileSize+1. A size of 0 or one at the limit is read at the
    // cap in one call.
    bytes = file.read(size > 0 && size < MaxFileSize ? size + 1 : MaxFileSize + 1);
    if (size > 0 && size < MaxFileSize && bytes.size() == size + 1 && file.error() == QFileDevice::NoError)
        bytes += file.read(MaxFileSize - size);
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool FileAccess::writeAll(const QString &path, const QByteArray &bytes, QString *error)
{
    return WholeFile::write(path, bytes, error);
}

bool FileAccess::createNew(const QString &path, QString *error)
{
    QFile file(path);
    // NewOnly fails when the path exists. The empty file stays behind when the QFile is destroyed.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
}

bool FileAccess::remove(const QString &path, QString *error)
{
    QFile file(path);
    if (file.remove())
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
}

namespace {
FileAccess g_realAccess;
// Not owned. The caller keeps the installed object alive until it passes nullptr.
FileAccess *g_access = nullptr;
} // namespace

FileAccess &fileAccess()
{
    return g_access ? *g_access : g_realAccess;
}

void setFileAccess(FileAccess *access)
{
    g_access = access;
}

} // namespace RecordFile
