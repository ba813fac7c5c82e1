#pragma once

#include "AttendanceWriter.h"
#include "DataReader.h"
#include "PunchIntake.h"

#include <QString>
#include <functional>

// Reads one terminal safely, into Attendance or into a record file the operator names: the
// reads that did not finish are stored first (Pelmora), the terminal is read and its read kept
// in a file of records/pending/ before it is given back (DataReader), then the rows are stored
// (one transaction; the kept-aside rows as PunchIntake's rule says) or written to the operator's
// file, and only then does the read's file go. Rows the database will not take (the operator gave
// up the store) go whole to a fallback file of records/, which the import reads later; a file that
// cannot be written leaves the read in records/pending/, stored at the next read. Whatever fails,
// every punch is in Attendance, on the terminal as new, or in a file the program imports.
//
// The operation asks and tells the operator nothing itself: the reading window answers its
// questions and shows what it did through Hooks and the Result.
class TerminalRead {
public:
    struct Terminal {
        QString ip;     // the terminal's address
        QString branch; // its branch's name: with the address it names the read's files
        qint32 machine = 0;
    };

    // What became of the terminal's part of a read.
    enum class Fetch {
        Read,         // rows were fetched and kept; they go on to Attendance or the file
        Stopped,      // stopped (requestStop): nothing read; a terminal taken out of use was given back
        NotConnected, // the terminal did not answer (Corlanth reads none)
        BrokeOff,     // the read broke off or could not be kept (failure says why): the terminal keeps its records new
        NoRows,       // the terminal had no record to give
        Refused,      // not read (failure says why): the operator may not read terminals (PunchIntake::mayStore),
                      // or another row names the same terminal; nothing touched
    };

    struct Hooks {
        // The reads that did not finish were stored (what became of them) before the terminal is
        // read; called in Pelmora only.
        std::function<void(const PunchIntake::Pending &)> unfinished;
        // Runs the terminal's part, which blocks while the terminal answers (the reading window
        // runs it on a worker thread and keeps painting). Empty: it runs in place.
        std::function<void(const std::function<void()> &fetch)> runFetch;
        // The terminal's part is over, before any row is stored or saved. failure: what went wrong
        // after the terminal answered (the read broke off; the terminal could not be given back).
        std::function<void(Fetch fetch, const QString &failure)> fetched;
        // Follows the write row by row.
        AttendanceWriter::Progress progress;
        // The rows could not be stored (the failed write): true tries again, false (or empty)
        // keeps the whole read in a fallback file.
        std::function<bool(const AttendanceWriteResult &failed)> retryStore;
        // The rows are stored (the write's counts); the kept-aside rows' file comes after.
        std::function<void(const AttendanceWriteResult &write)> stored;
        // A file could not be written (the operator's file, the fallback file, the kept-aside rows'
        // file or the removal of the read's file; error says why): true tries again, false (or
        // empty) gives it up, the read's file then staying for the next read.
        std::function<bool(const QString &error)> retryFile;
    };

    struct Result {
        Fetch fetch = Fetch::NotConnected;
        QString failure;             // as in Hooks::fetched
        bool stored = false;         // into Attendance: the rows are stored
        AttendanceWriteResult write; // the write's counts and kept-aside rows (stored)
        QString keptAsideFile;       // the file holding the kept-aside rows (records/), when made
        bool fellBack = false;       // the store was given up: the read went to a fallback file
        // The file that now holds the whole read (the operator's or the fallback file); empty when
        // none was written.
        QString savedFile;
    };

    // Reads the terminal (all: every record it holds, else the new ones) into Attendance.
    Result intoAttendance(const Terminal &terminal, bool all, const Hooks &hooks);
    // Reads the terminal into the record file at path, which it replaces whole.
    Result intoFile(const Terminal &terminal, bool all, const QString &path, const Hooks &hooks);

    // Asks a running read (from another thread) to stop after its current try or the record
    // being fetched (DataReader::requestStop).
    void requestStop() { m_reader.requestStop(); }

private:
    // The unfinished reads, then the terminal's part: the rows read and the file they are kept in.
    Result fetch(const Terminal &terminal, bool all, const Hooks &hooks, LogTable &rows, PunchIntake::Kept &kept);
    // Writes the rows to path, asking again on a failure; false when given up.
    static bool save(const QString &path, const LogTable &rows, const Hooks &hooks);

    DataReader m_reader;
};
