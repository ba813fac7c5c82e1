#include "TerminalRead.h"
#include "Clock.h"
#include "Edition.h"
#include "FailureLog.h"
#include "FallbackFile.h"
#include "RecordFile.h"
#include "TessipData.h"

namespace {

const QString Context = QStringLiteral("terminal reading");

bool ask(const std::function<bool(const QString &)> &question, const QString &error)
{
    return question && question(error);
}

// Lets the read's file go once its rows are safe elsewhere; a file that stays is stored at the
// next read, its rows then being repeats.
void release(const PunchIntake::Kept &kept)
{
    QString error;
    if (!kept.path.isEmpty() && !PunchIntake::release(kept.path, &error))
        Log::failure(Context, QStringLiteral("%1 stays: %2").arg(kept.path, error));
}

} // namespace

TerminalRead::Result TerminalRead::fetch(const Terminal &terminal, bool all, const Hooks &hooks, LogTable &rows,
                                         PunchIntake::Kept &kept)
{
    // The right is checked before any file or terminal is touched.
    Result denied;
    if (!PunchIntake::mayStore(&denied.failure)) {
        denied.fetch = Fetch::Refused;
        if (hooks.fetched)
            hooks.fetched(denied.fetch, denied.failure);
        return denied;
    }
    // A read that did not finish is stored before the terminal is read again.
    if (!isCorlanth()) {
        const PunchIntake::Pending p = PunchIntake::storeUnfinished();
        if (hooks.unfinished)
            hooks.unfinished(p);
    }
    // One terminal's punches are stored under one number: a terminal that a row of a lower
    // number reaches under another address (its name beside its address) is not read here.
    QString readError;
    const QString refused = isCorlanth() ? QString() : TessipData::readRefusal(terminal.machine, terminal.ip, &readError);
    if (!readError.isEmpty())
        Log::failure(Context, QStringLiteral("the other terminals could not be compared: %1").arg(readError));
    if (!refused.isEmpty()) {
        Log::failure(Context, refused);
        Result r;
        r.fetch = Fetch::Refused;
        r.failure = refused;
        if (hooks.fetched)
            hooks.fetched(r.fetch, r.failure);
        return r;
    }
    // The read's file names the database it is for, so that it is stored there and nowhere else.
    QString originError;
    m_reader.Owner = PunchIntake::currentOrigin(&originError);
    if (m_reader.Owner.database.isEmpty() && !isCorlanth())
        Log::failure(
            Context,
            QStringLiteral("the database's identity cannot be read; a read kept now names no database: %1").arg(originError));
    m_reader.CommPorte = 5005;
    m_reader.IPAddress = terminal.ip;
    m_reader.Branch = terminal.branch;
    m_reader.MachineID = terminal.machine;
    bool connected = false;
    const auto read = [&] {
        if (all)
            m_reader.GetData(rows, connected);
        else
            m_reader.ReadSuperData(rows, connected);
    };
    if (hooks.runFetch)
        hooks.runFetch(read);
    else
        read();
    // Owned until this read is over.
    kept = m_reader.takeKept();

    Result r;
    r.failure = m_reader.failure();
    if (m_reader.stopped())
        r.fetch = Fetch::Stopped;
    else if (!connected)
        r.fetch = Fetch::NotConnected;
    else if (m_reader.brokeOff())
        r.fetch = Fetch::BrokeOff; // nothing of a broken read is kept: the terminal still holds its records as new
    else if (rows.isEmpty())
        r.fetch = Fetch::NoRows;
    else
        r.fetch = Fetch::Read;
    if (hooks.fetched)
        hooks.fetched(r.fetch, r.failure);
    return r;
}

bool TerminalRead::save(const QString &path, const LogTable &rows, const Hooks &hooks)
{
    while (true) {
        QString error;
        // The new file takes the place of one already there whole or not at all.
        if (RecordFile::write(path, rows, &error))
            return true;
        Log::failure(Context, QStringLiteral("%1 could not be written: %2").arg(path, error));
        if (!ask(hooks.retryFile, error))
            return false;
    }
}

TerminalRead::Result TerminalRead::intoFile(const Terminal &terminal, bool all, const QString &path, const Hooks &hooks)
{
    LogTable rows;
    PunchIntake::Kept kept;
    Result r = fetch(terminal, all, hooks, rows, kept);
    if (r.fetch != Fetch::Read)
        return r;
    if (save(path, rows, hooks)) {
        r.savedFile = path;
        release(kept);
    }
    return r;
}

TerminalRead::Result TerminalRead::intoAttendance(const Terminal &terminal, bool all, const Hooks &hooks)
{
    LogTable rows;
    PunchIntake::Kept kept;
    Result r = fetch(terminal, all, hooks, rows, kept);
    if (r.fetch != Fetch::Read)
        return r;

    AttendanceWriter writer;
    writer.setProgress(hooks.progress);
    while (true) {
        PunchIntake::Stored stored = PunchIntake::store(rows, kept.path, writer);
        if (stored.write.ok) {
            r.stored = true;
            r.write = stored.write;
            if (hooks.stored)
                hooks.stored(stored.write);
            // Given up, the read's file stays: its next store finds the rows as repeats and keeps
            // the same rows aside again.
            while (!stored.error.isEmpty() && stored.keptAsideFile.isEmpty() && ask(hooks.retryFile, stored.error))
                PunchIntake::finish(stored, kept.path);
            r.keptAsideFile = stored.keptAsideFile;
            return r;
        }
        Log::failure(Context, QStringLiteral("the rows could not be stored: %1").arg(stored.write.error));
        if (!hooks.retryStore || !hooks.retryStore(stored.write))
            break;
    }

    // The database cannot be reached: the whole read goes to a file the import reads later.
    r.fellBack = true;
    const QDateTime when = appClock().now();
    while (true) {
        QString error;
        const QString path = RecordFile::saveFallbackFile(terminal.ip, terminal.branch, when, rows, &error);
        if (!path.isEmpty()) {
            r.savedFile = path;
            release(kept);
            return r;
        }
        Log::failure(Context, QStringLiteral("the fallback file could not be written: %1").arg(error));
        // Given up, the read stays in its file of records/pending/, stored at the next read.
        if (!ask(hooks.retryFile, error))
            return r;
    }
}
