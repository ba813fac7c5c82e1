#include "FallbackFile.h"
#include "Paths.h"
#include "RecordFile.h"

#include <QDir>
#include <QFileInfo>

namespace RecordFile {

namespace {

QString safePart(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return out;
}

// The name with "-n" before its extension (the part from its last '.', if any).
QString numbered(const QString &name, int n)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    return QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(extension);
}

} // namespace

QString recordsFolder()
{
    return QDir(Settings::dataDir()).filePath(QStringLiteral("records"));
}

QString fallbackName(const QString &ip, const QString &branch, const QDateTime &when)
{
    return safePart(ip) + QLatin1Char('-') + safePart(branch) + QLatin1Char('-') +
           when.toString(QStringLiteral("ddMMyyyyHHmmss")) + QLatin1String(FallbackSuffix);
}

QString saveToNewFile(const QString &folder, const QString &name, const LogTable &table, QString *error)
{
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1: the folder cannot be made").arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    const QDir dir(folder);
    const QString safeName = safePart(name);
    FileAccess &access = fileAccess();
    // The name is reserved by creating the file exclusively, so that two savers never share one
    // and an existing file is never replaced; the rows then replace the empty reserved file.
    for (int n = 1; n < 10000; ++n) {
        const QString path = dir.filePath(n == 1 ? safeName : numbered(safeName, n));
        if (QFileInfo::exists(path))
            continue;
        QString reason;
        if (!access.createNew(path, &reason)) {
            if (QFileInfo::exists(path))
                continue; // taken meanwhile
            if (error)
                *error = reason;
            return QString();
        }
        if (!write(path, table, &reason)) {
            access.remove(path, nullptr);
            if (error)
                *error = reason;
            return QString();
        }
        return path;
    }
    if (error)
        *error = QStringLiteral("%1: no free name for %2").arg(QDir::toNativeSeparators(folder), safeName);
    return QString();
}

QString saveFallbackFile(const QString &ip, const QString &branch, const QDateTime &when, const LogTable &table, QString *error)
{
    return saveToNewFile(recordsFolder(), fallbackName(ip, branch, when), table, error);
}

} // namespace RecordFile
