#include "PunchIntake.h"
#include "Clock.h"
#include "FailureLog.h"
#include "FallbackFile.h"
#include "PunchStage.h"
#include "RecordFile.h"
#include "TextChoice.h"
#include "WholeFile.h"

#include <QDir>
#include <QFileInfo>

namespace PunchIntake {

QString pendingFolder()
{
    return QDir(RecordFile::recordsFolder()).filePath(QStringLiteral("pending"));
}

QString keep(const LogTable &rows, const QString &ip, const QString &branch, QString *error)
{
    return RecordFile::saveToNewFile(pendingFolder(), RecordFile::fallbackName(ip, branch, appClock().now()), rows, error);
}

bool release(const QString &file, QString *error)
{
    if (!RecordFile::remove(file, error))
        return false;
    QDir().rmdir(pendingFolder()); // only when empty
    return true;
}

QString keepAside(const LogTable &rows, const QString &name, QString *error)
{
    return RecordFile::saveToNewFile(RecordFile::recordsFolder(), name, rows, error);
}

Stored store(const LogTable &rows, const QString &file, const AttendanceWriter &writer)
{
    Stored s;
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
    if (!s.write.keptAside.isEmpty() && s.keptAsideFile.isEmpty()) {
        const QString name = file.isEmpty() ? RecordFile::fallbackName(QStringLiteral("kept"), QString(), appClock().now())
                                            : QFileInfo(file).fileName();
        s.keptAsideFile = keepAside(s.write.keptAside, name, &s.error);
        if (s.keptAsideFile.isEmpty()) {
            // The read's file stays: its next import finds the stored rows as repeats and keeps
            // these rows aside again.
            Log::failure(QStringLiteral("attendance"),
                         QStringLiteral("the rows kept aside could not be written: %1").arg(s.error));
            return;
        }
    }
    if (!file.isEmpty() && !release(file, &s.error))
        Log::failure(QStringLiteral("attendance"),
                     QStringLiteral("%1 stays after its rows were stored (its next import adds nothing): %2").arg(file, s.error));
}

Pending importPending(const AttendanceWriter &writer)
{
    Pending p;
    const QDir dir(pendingFolder());
    if (!dir.exists())
        return p;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &info : files) {
        if (WholeFile::isTemporaryName(info.fileName()))
            continue; // the temporary of a write that never finished: that read was not given back
        const QString path = info.absoluteFilePath();
        if (info.size() == 0) {
            // A name reserved by a read that died before it wrote its rows; that read never gave
            // its terminal back, so the terminal still holds them as new.
            RecordFile::remove(path, nullptr);
            continue;
        }
        const RecordFile::ReadResult file = RecordFile::read(path);
        if (!file.ok()) {
            p.errors << QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorText;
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
    return p;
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
