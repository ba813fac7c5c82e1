#pragma once

#include "AttendanceWriter.h"
#include "FileOwner.h"
#include "LogTable.h"

#include <QString>
#include <QStringList>
#include <memory>

// A terminal read kept safe until it is stored. What a read fetched is written to a record file
// in the data folder's records/pending/ (whole, flushed to disk) before the terminal is given
// back, since giving it back moves its read mark; the rows are then stored in one transaction,
// the rows that cannot become a punch are kept aside in a record file of records/ with their
// reasons, and only then is the read's file removed. A file left by a read that did not finish
// (the program died, the database was lost) is imported at the next start or the next read; the
// unique index of Attendance makes that import add each punch once, whatever was stored before.
//
// A running read owns its file (RecordFile::FileOwner) from before the file is named until the
// read is over, so that another instance of the program on the workstation, logging in or reading
// meanwhile, leaves it alone: only files no live process owns are stored as left-over reads. The
// pending folder, once made, stays.
namespace PunchIntake {

// The data folder's records/pending/.
QString pendingFolder();

// A read's file of pendingFolder(), owned by this process while the object lives.
struct Kept {
    QString path; // empty: the read was not kept
    std::unique_ptr<RecordFile::FileOwner> owner;
};

// Writes a read to a new file of pendingFolder() named after the terminal's address and branch
// (as the fallback files are) and flushed to disk, owned before its name is taken; the file and
// its owner, or an empty path with the reason.
Kept keep(const LogTable &rows, const QString &ip, const QString &branch, QString *error = nullptr);

// Removes a read's file once its rows are safe; a file already gone is no failure.
bool release(const QString &file, QString *error = nullptr);

// Writes kept-aside rows to a new file of records/ under name (or name-2 ...); the path, or an
// empty text with the reason.
QString keepAside(const LogTable &rows, const QString &name, QString *error = nullptr);

struct Stored {
    AttendanceWriteResult write;         // what the write did; not ok: nothing stored, the file stays
    QString keptAsideFile;               // the file holding write.keptAside (empty when none were)
    QString error;                       // the kept-aside file or the removal failed (the file stays)
    bool readFileHoldsKeptAside = false; // the read's file was rewritten to hold only write.keptAside
    bool done() const { return write.ok && error.isEmpty(); }
};

// Stores the rows of the read kept in file (empty: none): the write, then the kept-aside rows,
// then the removal of file. Whatever fails, every row is still in Attendance, in file, or in the
// kept-aside file.
Stored store(const LogTable &rows, const QString &file, const AttendanceWriter &writer);
// The steps of store() after the write, again after a failure. The kept-aside rows are written
// once: the read's file itself becomes their file, rewritten to hold only them and then moved to
// records/ under its own name, each step leaving it whole, so that the rows are in that one file
// at every moment and a store of it after the program died on the way writes no second file. A
// read kept in no file (file empty) writes its kept-aside rows to a new file of records/.
void finish(Stored &stored, const QString &file);

struct Pending {
    int files = 0; // files stored and removed
    int stored = 0;
    int alreadyStored = 0;
    int keptAside = 0;
    bool onlyUnknown = true; // every kept-aside row is one of an unknown employee
    QStringList keptAsideFiles;
    QStringList errors; // files left for a later try, with the reason
    bool any() const { return files > 0 || !errors.isEmpty(); }
};

// Stores every file of pendingFolder() that no live process owns as store() does (a file
// another instance's running read owns is left alone and not counted); stops at the first
// database failure and leaves the rest for the next try.
Pending importPending(const AttendanceWriter &writer);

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
