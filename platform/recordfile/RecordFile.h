#pragma once

#include "LogTable.h"

#include <QByteArray>
#include <QString>

// Record files: a LogTable kept on disk until it can be stored in the database.
//
// Layout (integers big-endian):
//   8 bytes   magic "\x89HRL\r\n\x1a\n" (a text file or a file cut by a text transfer never matches)
//   uint32    format version (1, 2 when rows carry the reason they were kept aside, 3 when the
//             file names the database its rows belong to)
//   version 3: uint16 byte length + UTF-8 database identity, uint16 byte length + UTF-8 name the
//             workstation knows that database by
//   uint32    row count
//   rows      int32 EmployeeID, int32 MaquinaID, uint8 byte length + UTF-8 Date,
//             uint8 byte length + UTF-8 Time; versions 2 and 3 add uint16 byte length + UTF-8 Reason
//   32 bytes  SHA-256 of every byte before it
// Files are written through the whole-file writer (WholeFile.h): a reader sees the old file or
// the new one, never half, and a failed write leaves the old one as it was.
namespace RecordFile {

// The newest version this program reads and writes. A table without reasons is written as
// version 1, which older programs read too.
inline constexpr int Version = 3;

// The database a file's rows were read for (a read kept until it is stored): its identity and the
// name the workstation knows it by (its server-list entry, else where it is). Files without one
// (the operator's files, older files) belong to no database in particular.
struct Origin {
    QString database; // empty: none named
    QString name;
    bool operator==(const Origin &) const = default;
};

enum class Error {
    None,
    AccessError, // the file cannot be opened, read, written or removed (missing, locked, no right)
    FormatError, // the bytes are no record file of a version this program reads
};

// Why the bytes are no record file (FormatError), for a caller that words the reason itself.
enum class Damage {
    None,
    NotARecordFile, // it does not start as one
    TooLarge,       // far larger than any record file
    CutShort,       // shorter than the smallest file
    NewerVersion,   // written by a newer program: detail is its format version
    UnknownVersion, // format 0
    BadChecksum,    // the checksum does not match
    TooManyRows,    // it counts more rows than it holds: detail is the count
    BadRow,         // a row is damaged: detail is its number, from 1
    TrailingBytes,  // it holds more than its rows: detail is the count
};

struct ReadResult {
    LogTable table;
    Origin origin;
    Error error = Error::None;
    QString errorText; // the reason, in English (logs, and callers without a language of their own); empty when the read worked
    Damage damage = Damage::None;
    quint32 detail = 0; // the number the damage names

    bool ok() const { return error == Error::None; }
};

// The file's bytes for a table, and the table back from them (FormatError with the reason when
// they are not a valid file: wrong magic, newer or unknown version, truncation, a text longer
// than its column, a count that does not match the rows, trailing bytes, a wrong checksum).
QByteArray encode(const LogTable &table, const Origin &origin = {});
ReadResult decode(const QByteArray &bytes);

// Reads a record file (AccessError when it cannot be read, FormatError as decode).
ReadResult read(const QString &path);
// Writes the table to path, replacing the file there at once and whole; false with the reason.
bool write(const QString &path, const LogTable &table, QString *error = nullptr);
// The same, naming the database the rows belong to (version 3; no origin: as write above).
bool write(const QString &path, const LogTable &table, const Origin &origin, QString *error = nullptr);
// Removes a record file; false with the reason.
bool remove(const QString &path, QString *error = nullptr);

// How record files reach the disk. Tests replace it to make a file unreadable, unwritable or
// undeletable whoever runs them (the superuser ignores file permissions).
class FileAccess {
public:
    virtual ~FileAccess() = default;
    virtual bool readAll(const QString &path, QByteArray &bytes, QString *error);
    // Replaces the file whole through WholeFile::write.
    virtual bool writeAll(const QString &path, const QByteArray &bytes, QString *error);
    // Creates an empty file, failing when the name is taken (reserves a name).
    virtual bool createNew(const QString &path, QString *error);
    virtual bool remove(const QString &path, QString *error);
};

FileAccess &fileAccess();
void setFileAccess(FileAccess *access); // nullptr restores the real one

} // namespace RecordFile
