#include "PunchIntake.h"
#include "BasData.h"
#include "BasSecurity.h"
#include "BasGlobals.h"
#include "Clock.h"
#include "FailureLog.h"
#include "FallbackFile.h"
#include "PunchStage.h"
#include "RecordFile.h"
#include "ServerObjects.h"
#include "TextChoice.h"
#include "WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace PunchIntake {

QString pendingFolder()
{
    return QDir(RecordFile::recordsFolder()).filePath(QStringLiteral("pending"));
}

RecordFile::Origin currentOrigin(QString *error)
{
    RecordFile::Origin o;
    o.database = Db::databaseIdentity(error);
    if (o.database.isEmpty())
        return {};
    o.name = !BasData::ServerListName.isEmpty()     ? BasData::ServerListName
             : !BasData::ConnectionString.isEmpty() ? BasData::ConnectionString
                                                    : Db::target().describe();
    return o;
}

Kept keep(const LogTable &rows, const QString &ip, const QString &branch, const RecordFile::Origin &origin, QString *error)
{
    const QString folder = pendingFolder();
    if (!RecordFile::makeFolder(folder, error))
        return {};
    const QString name = RecordFile::fallbackName(ip, branch, appClock().now());
    const QDir dir(folder);
    RecordFile::FileAccess &access = RecordFile::fileAccess();
    for (int n = 1; n < 10000; ++n) {
        const QString path = dir.filePath(RecordFile::numberedName(name, n));
        if (QFileInfo::exists(path))
            continue;
        // Owned before the name is taken: another instance never sees this file unowned.
        QString reason;
        std::unique_ptr<RecordFile::FileOwner> owner = RecordFile::FileOwner::take(path, &reason);
        if (!owner) {
            if (reason.isEmpty())
                continue; // another read took the name
            if (error)
                *error = reason;
            return {};
        }
        if (!access.createNew(path, &reason)) {
            if (QFileInfo::exists(path))
                continue; // a left-over read's file: stored at the next start
            if (error)
                *error = reason;
            return {};
        }
        PunchStage::reach(PunchStage::Point::Keeping);
        if (!RecordFile::write(path, rows, origin, &reason)) {
            access.remove(path, nullptr);
            if (error)
                *error = reason;
            return {};
        }
        return Kept{path, std::move(owner)};
    }
    if (error)
        *error = QStringLiteral("%1: no free name for %2").arg(QDir::toNativeSeparators(folder), name);
    return {};
}

bool release(const QString &file, QString *error)
{
    QString reason;
    if (RecordFile::remove(file, &reason) || !QFileInfo::exists(file))
        return true;
    if (error)
        *error = reason;
    return false;
}

namespace {

// Whether file is a read's file of the pending folder (the program's own), not one the operator keeps.
bool isPending(const QString &file)
{
    return QDir::cleanPath(QFileInfo(file).absolutePath()) == QDir::cleanPath(QFileInfo(pendingFolder()).absoluteFilePath());
}

} // namespace

bool mayStore(QString *error)
{
    return BasSecurity::requireRight(Right::AttendanceData, error, QStringLiteral("attendance"));
}

Stored store(const LogTable &rows, const QString &file, const AttendanceWriter &writer)
{
    Stored s;
    if (!mayStore(&s.write.error))
        return s; // nothing stored: the rows stay in their file
    s.write = writer.write(rows);
    if (!s.write.ok)
        return s;
    PunchStage::reach(PunchStage::Point::Committed);
    finish(s, file);
    return s;
}

void finish(Stored &s, const QString &file)
{
    s.error.clear();
    auto failed = [&s](const QString &what) { Log::failure(QStringLiteral("attendance"), what.arg(s.error)); };
    if (!s.write.keptAside.isEmpty() && s.keptAsideFile.isEmpty()) {
        // The rows' file becomes the kept-aside rows' file. Until it is rewritten its next store
        // finds the stored rows as repeats and keeps these rows aside again; once rewritten it
        // holds these rows alone.
        if (!s.readFileHoldsKeptAside) {
            // A read's file still names its database (the current one, which took the rows), so
            // that a store of it after the program died on the way goes nowhere else.
            const RecordFile::Origin origin = isPending(file) ? currentOrigin() : RecordFile::Origin();
            if (!RecordFile::write(file, s.write.keptAside, origin, &s.error)) {
                failed(QStringLiteral("the rows kept aside could not be written: %1"));
                return;
            }
            s.readFileHoldsKeptAside = true;
            PunchStage::reach(PunchStage::Point::KeptAside);
        }
        if (!isPending(file)) {
            s.keptAsideFile = file; // the operator's file stays where he keeps it
            return;
        }
        s.keptAsideFile = RecordFile::moveToNewFile(file, RecordFile::recordsFolder(), QFileInfo(file).fileName(), &s.error);
        if (s.keptAsideFile.isEmpty())
            failed(QStringLiteral("the rows kept aside stay in the read's file, which could not be moved: %1"));
        return;
    }
    if (s.write.keptAside.isEmpty() && !release(file, &s.error))
        Log::failure(QStringLiteral("attendance"),
                     QStringLiteral("%1 stays after its rows were stored (its next import adds nothing): %2").arg(file, s.error));
}

Pending importPending(const AttendanceWriter &writer)
{
    Pending p;
    const QDir dir(pendingFolder());
    if (!dir.exists())
        return p;
    // An operator without the right leaves the files for one who holds it (the next read).
    if (!mayStore(nullptr))
        return p;
    QString why;
    const RecordFile::Origin here = currentOrigin(&why);
    if (here.database.isEmpty()) {
        // Which reads are this database's is not known: every file waits.
        p.errors << QDir::toNativeSeparators(dir.path()) + QStringLiteral(": ") + why;
        return p;
    }
    const QString suffix = QLatin1String(RecordFile::FallbackSuffix);
    const QFileInfoList files =
        dir.entryInfoList({QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name);
    for (const QFileInfo &info : files) {
        if (WholeFile::isTemporaryName(info.fileName()))
            continue; // the temporary of a write that never finished: that read was not given back
        const QString path = info.absoluteFilePath();
        QString reason;
        const std::unique_ptr<RecordFile::FileOwner> owner = RecordFile::FileOwner::take(path, &reason);
        if (!owner) {
            // A running read's (this program's or another's), or a lock that cannot be made.
            if (!reason.isEmpty())
                p.errors << QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
            continue;
        }
        const QFileInfo now(path);
        if (!now.exists())
            continue; // its read stored it and let it go meanwhile
        if (now.size() == 0) {
            // A name taken by a read that died before it wrote its rows; that read never gave
            // its terminal back, so the terminal still holds them as new.
            RecordFile::remove(path, nullptr);
            continue;
        }
        const RecordFile::ReadResult file = RecordFile::read(path);
        if (!file.ok()) {
            p.errors << QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorText;
            continue;
        }
        if (file.origin.database.isEmpty()) {
            p.unowned.append({path, int(file.table.size())});
            continue;
        }
        if (file.origin.database != here.database) {
            // Another database's read stays for a log-in to it.
            auto w = std::find_if(p.waiting.begin(), p.waiting.end(),
                                  [&](const Waiting &x) { return x.origin.database == file.origin.database; });
            if (w == p.waiting.end())
                w = p.waiting.insert(p.waiting.end(), Waiting{file.origin, 0, 0});
            ++w->files;
            w->punches += int(file.table.size());
            continue;
        }
        const Stored s = store(file.table, path, writer);
        if (!s.write.ok) {
            p.errors << QDir::toNativeSeparators(path) + QStringLiteral(": ") + s.write.error;
            break; // the database is away: the other files wait as well
        }
        p.stored += s.write.stored;
        p.alreadyStored += s.write.alreadyStored;
        p.keptAside += int(s.write.keptAside.size());
        p.onlyUnknown = p.onlyUnknown && onlyUnknown(s.write);
        if (!s.keptAsideFile.isEmpty())
            p.keptAsideFiles << s.keptAsideFile;
        if (s.done())
            ++p.files;
        else
            p.errors << QDir::toNativeSeparators(path) + QStringLiteral(": ") + s.error;
    }
    // Lock files whose read died after its file went: taken and so removed.
    const QString lockSuffix = RecordFile::FileOwner::lockPath(QString());
    for (const QFileInfo &info :
         dir.entryInfoList({QLatin1Char('*') + suffix + lockSuffix}, QDir::Files | QDir::Hidden | QDir::CaseSensitive)) {
        const QString path = info.absoluteFilePath().chopped(lockSuffix.size());
        if (!QFileInfo::exists(path))
            RecordFile::FileOwner::take(path);
    }
    return p;
}

Pending storeUnfinished()
{
    const QDir pending(pendingFolder());
    if (!pending.exists() || pending.isEmpty(QDir::Files | QDir::Hidden))
        return {};
    const Pending p = importPending(AttendanceWriter());
    for (const QString &e : p.errors)
        Log::failure(QStringLiteral("terminal reading"),
                     QStringLiteral("a read that did not finish stays for a later try: %1").arg(e));
    return p;
}

Import importFile(const QString &path, const AttendanceWriter &writer)
{
    Import result;
    if (!mayStore(&result.error)) {
        result.outcome = ImportOutcome::Refused;
        return result;
    }
    const RecordFile::ReadResult file = RecordFile::read(path);
    if (!file.ok()) {
        result.fileError = file.error;
        result.damage = file.damage;
        result.detail = file.detail;
        result.error = file.errorText;
        if (file.error == RecordFile::Error::FormatError)
            Log::failure(QStringLiteral("Attendance import of %1").arg(path), file.errorText);
        return result;
    }
    if (file.table.isEmpty()) {
        result.outcome = ImportOutcome::NoRows;
        return result;
    }

    // Reach the database first, with the data layer's retry question; given up, the import ends
    // before anything is written.
    Db::Recordset probe;
    if (!BasData::OpenRecordset(probe, Db::SqlText(QStringLiteral("SELECT ID FROM Attendance WHERE ID = 0")))) {
        result.outcome = ImportOutcome::NoDatabase;
        return result;
    }

    Stored s = store(file.table, path, writer);
    result.write = s.write;
    if (!s.write.ok) {
        // One transaction: nothing was stored, and the file on disk was not touched.
        result.outcome = ImportOutcome::NoDatabase;
        result.error = s.write.error;
        return result;
    }
    if (!s.error.isEmpty()) {
        result.fileError = RecordFile::Error::AccessError;
        result.error = s.error;
        return result;
    }
    result.outcome = ImportOutcome::Imported;
    result.keptAsideFile = s.keptAsideFile;
    return result;
}

QString waitingText(const Pending &p)
{
    QStringList lines;
    for (const Waiting &w : p.waiting)
        lines << chooseText({.pelmora = "%1 punches of a read that did not finish wait for the database \"%2\": they are "
                                        "stored at the next log-in to it.",
                             .corlanth = "%1 marcações de uma leitura que não terminou esperam pela base de dados \"%2\": "
                                         "são guardadas no próximo início de sessão nela."})
                     .arg(w.punches)
                     .arg(w.origin.name.isEmpty() ? w.origin.database : w.origin.name);
    for (const auto &[file, punches] : p.unowned)
        lines << chooseText({.pelmora = "%1 punches of a read that did not finish wait in %2, which does not say which "
                                        "database they belong to: nothing was stored. Log in to that database and import "
                                        "the file in the attendance viewer.",
                             .corlanth = "%1 marcações de uma leitura que não terminou esperam em %2, que não diz a que "
                                         "base de dados pertencem: nada foi guardado. Inicie sessão nessa base de dados e "
                                         "importe o ficheiro no visualizador de presenças."})
                     .arg(punches)
                     .arg(QDir::toNativeSeparators(file));
    return lines.join(QLatin1Char('\n'));
}

QString keptForNextLoginText()
{
    return chooseText({.pelmora = "The punches read are kept, and will be stored at the next log-in to this database.",
                       .corlanth = "As marcações lidas ficam guardadas, e serão gravadas no próximo início de sessão nesta "
                                   "base de dados."});
}

QString countsText(int stored, int alreadyStored, int keptAside)
{
    return chooseText({.pelmora = "Stored: %1. Already stored: %2. Kept aside: %3.",
                       .corlanth = "Guardados: %1. Já guardados: %2. Postos de parte: %3."})
        .arg(stored)
        .arg(alreadyStored)
        .arg(keptAside);
}

QString countsText(const AttendanceWriteResult &result)
{
    return countsText(result.stored, result.alreadyStored, int(result.keptAside.size()));
}

QString keptAsideText(bool onlyUnknown, const QString &path)
{
    const QString lead = onlyUnknown
                             ? QStringLiteral("Registros de funcionários desconhecidos foram guardados em:")
                             : chooseText({.pelmora = "Rows that cannot be stored were kept aside, each with its reason, in:",
                                           .corlanth = "Os registos que não podem ser guardados foram postos de parte, "
                                                       "cada um com a sua razão, em:"});
    return lead + QLatin1Char('\n') + QDir::toNativeSeparators(path);
}

} // namespace PunchIntake
