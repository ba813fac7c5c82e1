#pragma once

#include "LogTable.h"
#include "PunchIntake.h"

#include <QString>
#include <QtGlobal>
#include <atomic>

// Reads the attendance log of one terminal into a new table of rows (EmployeeID, MaquinaID, Date
// "5/3/2011", Time "8:5"). It talks to no database; what becomes of the rows is decided by the
// read that uses it (TerminalRead). The terminal is reached through
// Terminals::openTerminal(IPAddress), so "sim:NAME" addresses read a simulated terminal.
//
// Both reads take the terminal out of use (ReadSuperData tries 6 times, GetData 5), start the
// read (5 tries), fetch to the end, keep what was fetched in a file of records/pending/
// (PunchIntake::keep, always) and give the terminal back. Giving it back moves its read mark, so
// a read is kept safe before that, never after; a read that cannot be kept hands back no rows. The
// terminal is given back on every path after it was taken out of use. A call that fails (the
// link broke) is never taken for "no record left": the read then ends without rows and failure()
// says why. In Corlanth both reads answer false at once and touch nothing.
//
// A read blocks while the terminal answers; the reading dialog runs it on a worker thread.
class DataReader {
public:
    QString IPAddress;
    qint32 MachineID = 0;
    qint32 CommPorte = 0;
    // The terminal's branch name: with IPAddress it names the file a read is kept in.
    QString Branch;
    // The database the read is for: its file names it (PunchIntake::keep).
    RecordFile::Origin Owner;

    // The records not read before. Rs receives a new table; Connected becomes true once the
    // terminal answered. True when the log was read to its end.
    bool ReadSuperData(LogTable &Rs, bool &Connected);
    // All the records the terminal holds (its read mark stays where it was).
    bool GetData(LogTable &Rs, bool &Connected);

    // The file of records/pending/ the last read's rows were kept in, owned by this process for
    // as long as the value given lives (taken once); an empty path when the read kept nothing.
    PunchIntake::Kept takeKept() { return std::move(m_kept); }

    // What went wrong after the terminal answered (the read broke off, the terminal could not be
    // given back); empty when nothing did. A read that broke off hands back no rows.
    QString failure() const { return m_failure; }
    // Whether the last read broke off before its end (its rows were dropped).
    bool brokeOff() const { return m_brokeOff; }
    // Why the terminal could not be reached, when it could not (the last refusal's text).
    QString connectError() const { return m_connectError; }

    // Asks a running read (from another thread) to stop after its current try to take the
    // terminal out of use or to start the read, or after the record being fetched; the records
    // fetched so far are dropped and the terminal, given back, keeps them as new. A request that
    // comes once the last record is fetched is too late: the read runs to its end.
    void requestStop() { m_stopRequested = true; }
    // Whether the last read stopped so (no rows; a terminal taken out of use was given back).
    bool stopped() const { return m_stopped; }

    // The row of one record: Date "day/month/year", Time "hour:minute" without leading zeros;
    // the reader's machine number whatever the record says. Numbers too long for their columns
    // give empty texts, which the writer keeps aside as unreadable, and a Reason that names the
    // date and time the terminal sent.
    static LogRow row(qint32 machineId, qint32 enrollNumber, int year, int month, int day, int hour, int minute);

private:
    bool read(bool all, LogTable &Rs, bool &Connected);

    PunchIntake::Kept m_kept;
    QString m_failure;
    QString m_connectError;
    bool m_brokeOff = false;
    bool m_stopped = false;
    std::atomic<bool> m_stopRequested{false};
};
