#pragma once

#include "AttendanceWriter.h"
#include "FileOwner.h"
#include "LogTable.h"
#include "RecordFile.h"

#include <QString>
#include <QStringList>
#include <memory>

// A terminal read kept safe until it is stored, and the import of a record file. What a read
// fetched is written to a record file in the data folder's records/pending/ (whole, flushed to
// disk) before the terminal is given back, since giving it back moves its read mark; the rows are
// then stored in one transaction, the rows that cannot become a punch are kept aside with their
// reasons, and only then does the read's file go. A file left by a read that did not finish (the
// program died, the database was lost) is imported at the next start or the next read; the unique
// index of Attendance makes that import add each punch once, whatever was stored before.
//
// One rule for the rows kept aside, for reads and imports alike: they stay in the file the rows
// came from, rewritten to hold only them (written once, however often a store is cut short), and
// a file with no row kept aside goes. A read's file of records/pending/ is the program's own: it
// then moves to records/, where the operator and the import find it. Any other file is the
// operator's (a file he read into, a fallback file he imports): it stays where he keeps it.
//
// A running read owns its file (RecordFile::FileOwner) from before the file is named until the
// read is over, so that another instance of the program on the workstation, logging in or reading
// meanwhile, leaves it alone: only files no live process owns are stored as left-over reads. The
// pending folder, once made, stays.
namespace PunchIntake {

// The data folder's records/pending/.
QString pendingFolder();

// The database a read is kept for: the current database's identity and the name the workstation
// knows it by (the server-list entry logged in with, else where it is). Each read's file names it,
// and a read is stored into that database alone. No identity (empty database), with the reason,
// when it cannot be read.
RecordFile::Origin currentOrigin(QString *error = nullptr);

// A read's file of pendingFolder(), owned by this process while the object lives.
struct Kept {
    QString path; // empty: the read was not kept
    std::unique_ptr<RecordFile::FileOwner> owner;
};

// Writes a read to a new file of pendingFolder() named after the terminal's address and branch
// (as the fallback files are) and flushed to disk, owned before its name is taken; the file and
// its owner, or an empty path with the reason.
// The file names origin, the database the rows are kept for.
Kept keep(const LogTable &rows, const QString &ip, const QString &branch, const RecordFile::Origin &origin,
          QString *error = nullptr);

// Removes a read's file once its rows are safe; a file already gone is no failure.
bool release(const QString &file, QString *error = nullptr);

struct Stored {
    AttendanceWriteResult write;         // what the write did; not ok: nothing stored, the file stays
    QString keptAsideFile;               // the file holding write.keptAside (empty when none were)
    QString error;                       // the kept-aside file or the removal failed (the file stays)
    bool readFileHoldsKeptAside = false; // the rows' file was rewritten to hold only write.keptAside
    bool done() const { return write.ok && error.isEmpty(); }
};

// Whether the operator may store punches (Right::AttendanceData, the right of the imports and
// the reads); error takes the permission text when not. Every store, import and read asks first:
// refused, nothing is stored and every file stays as it is.
bool mayStore(QString *error);

// Stores the rows kept in file (a read's file, or a record file being imported): the write, then
// the file's end as the rule above says. Whatever fails, every row is still in Attendance, in
// file, or in the kept-aside file.
Stored store(const LogTable &rows, const QString &file, const AttendanceWriter &writer);
// The steps of store() after the write, again after a failure: file rewritten to hold only the
// kept-aside rows (each step leaving it whole, so that the rows are in that one file at every
// moment and a store of it after the program died on the way writes no second file), then, for a
// file of pendingFolder(), moved to records/ under its own name; or file removed when no row was
// kept aside (a file already gone is no failure).
void finish(Stored &stored, const QString &file);

// The punches of reads kept for another database, which wait for a log-in to it.
struct Waiting {
    RecordFile::Origin origin;
    int files = 0;
    int punches = 0;
};

struct Pending {
    int files = 0; // files stored and removed
    int stored = 0;
    int alreadyStored = 0;
    int keptAside = 0;
    bool onlyUnknown = true; // every kept-aside row is one of an unknown employee
    QStringList keptAsideFiles;
    QStringList errors;     // files left for a later try, with the reason
    QList<Waiting> waiting; // reads of other databases, left where they are
    // Reads whose files name no database (written before files named one): left where they are
    // until the operator imports each into its database; with their punches.
    QList<QPair<QString, int>> unowned;
    bool any() const { return files > 0 || !errors.isEmpty(); }
};

// Stores every file of pendingFolder() that no live process owns and that names the current
// database as store() does (a file another instance's running read owns is left alone and not
// counted; a file of another database, or of none named, is left alone and counted in waiting or
// unowned); stops at the first database failure and leaves the rest for the next try. For an
// operator without the right (mayStore) nothing at all: the files wait for one who holds it.
Pending importPending(const AttendanceWriter &writer);
// importPending for the current operator, each file left for a later try written to the failure
// log; nothing at all when the pending folder holds no file.
Pending storeUnfinished();

// The import of a record file the operator chose (the attendance viewer's "From a data file").
enum class ImportOutcome {
    Imported,   // stored; the file deleted, or rewritten with only the rows kept aside
    NoRows,     // the file holds no row; it stays
    NoDatabase, // the database could not be reached or refused the write: nothing stored, the file whole
    FileError,  // the file could not be read, or (after the write) rewritten or deleted
    Refused,    // the operator may not store punches (mayStore): nothing read or stored, error says why
};

struct Import {
    ImportOutcome outcome = ImportOutcome::FileError;
    // FileError: AccessError (the file cannot be read, rewritten or deleted: error says why) or
    // FormatError (no record file: damage and detail, error in English).
    RecordFile::Error fileError = RecordFile::Error::None;
    RecordFile::Damage damage = RecordFile::Damage::None;
    quint32 detail = 0;
    QString error;               // the file's reason, or the database's (NoDatabase after the write)
    AttendanceWriteResult write; // what the write did (Imported, NoDatabase after the write, FileError after it)
    QString keptAsideFile;       // the file itself when rows were kept aside in it
};

// Imports the record file at path: reads it whole, reaches the database (through the data layer,
// with its retry question; given up, nothing is written), stores the rows with writer in one
// transaction, and ends the file by the rule above. A database lost on the way stores nothing and
// leaves the file whole, so the import can simply be run again; a second import of the same rows
// stores nothing new.
Import importFile(const QString &path, const AttendanceWriter &writer);

// What the operator is told of the reads that wait (Pending::waiting and unowned), one text; empty
// when none wait.
QString waitingText(const Pending &p);
// What the operator is told when a read's rows stay in the read's file (its file could not be
// written, or the store was given up): they are stored at the next log-in to this database.
QString keptForNextLoginText();

// The counts that follow "Lendo operaçao completada prosperamente!": stored, already stored
// (repeats), kept aside, in the edition's language.
QString countsText(int stored, int alreadyStored, int keptAside);
QString countsText(const AttendanceWriteResult &result);
// The message that names a kept-aside file: the unknown employees' text when every row kept aside
// is one of an unknown employee, else the general one.
QString keptAsideText(bool onlyUnknown, const QString &path);
inline bool onlyUnknown(const AttendanceWriteResult &r)
{
    return r.skipped == 0;
}

} // namespace PunchIntake
