/*
 * Names, places and writes record files without ever replacing one. Each save or move tries
 * "name", "name-2" and onward up to 9999. It claims a name by an exclusive create or a no-replace
 * rename, and moves to the next number when another process took the name between the existence
 * check and the claim. Folders made along the way, and the folders whose entries change, are
 * flushed with WholeFile::syncFolder.
 */
#include "FallbackFile.h"
#include "Paths.h"
#include "RecordFile.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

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
    // Requiring dot > 0 treats a leading dot as part of the stem: "a.b.TESSIP" with n 3 gives
    // "a.b-3.TESSIP", and ".x" gives ".x-3".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    return QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(extension);
}

// Renames from to to unless to exists: 0, or the error number (EEXIST when to is taken).
int renameNoReplace(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    // RENAME_NOREPLACE lets the kernel refuse an existing target in the same step as the rename.
    // EINVAL or ENOSYS means the kernel or file system lacks the flag, so the code falls through
    // to link and unlink.
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    // A file system without renameat2's check: a second name, then the first one goes.
    if (::link(f.constData(), t.constData()) != 0)
        return errno;
    // When the old name cannot go, the new link is removed, so the file stays only where it was
    // and the unlink's error is reported.
    if (::unlink(f.constData()) != 0) {
        const int e = errno;
        ::unlink(t.constData());
        return e;
    }
    return 0;
#else
    if (QFileInfo::exists(to))
        return EEXIST;
    // QFile::rename gives no error number, so every failure here is reported as EIO.
    return QFile::rename(from, to) ? 0 : EIO;
#endif
}

} // namespace

QString numberedName(const QString &name, int n)
{
    return n == 1 ? name : numbered(name, n);
}

bool makeFolder(const QString &folder, QString *error)
{
    // Using the cleaned absolute path makes the walk upward end at the root, where absolutePath
    // gives the same path back.
    QString level = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(level).isDir())
        return true;
    QStringList missing; // outermost first
    while (!QFileInfo::exists(level)) {
        missing.prepend(level);
        const QString up = QFileInfo(level).absolutePath();
        if (up == level)
            break;
        level = up;
    }
    // mkpath makes every missing level at once. Each recorded level's parent is then flushed so
    // the new folder's entry is stored.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1: the folder cannot be made").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    for (const QString &made : missing)
        WholeFile::syncFolder(QFileInfo(made).absolutePath());
    return true;
}

QString moveToNewFile(const QString &from, const QString &folder, const QString &name, QString *error)
{
    if (!makeFolder(folder, error))
        return QString();
    const QDir dir(folder);
    const QString safeName = safePart(name);
    for (int n = 1; n < 10000; ++n) {
        const QString path = dir.filePath(numberedName(safeName, n));
        if (QFileInfo::exists(path))
            continue;
        const int e = renameNoReplace(from, path);
        // The existence check above skips names already taken. EEXIST here covers a name claimed
        // after that check.
        if (e == EEXIST)
            continue; // taken meanwhile
        if (e != 0) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(from), WholeFile::reason(e));
            return QString();
        }
        WholeFile::syncFolder(dir.absolutePath());
        // The source folder is flushed too, so the removal of the old name is stored along with
        // the new entry.
        WholeFile::syncFolder(QFileInfo(from).absolutePath());
        return path;
    }
    if (error)
        *error = QStringLiteral("%1: no free name for %2").arg(QDir::toNativeSeparators(folder), safeName);
    return QString();
}

QString recordsFolder()
{
    return QDir(Settings::dataDir()).filePath(QStringLiteral("records"));
}

QString fallbackName(const QString &ip, const QString &branch, const QDateTime &when)
{
    // A branch of "Main St" becomes "Main_St". The fields are joined with '-', followed by the
    // time and FallbackSuffix.
    return safePart(ip) + QLatin1Char('-') + safePart(branch) + QLatin1Char('-') +
           when.toString(QStringLiteral("ddMMyyyyHHmmss")) + QLatin1String(FallbackSuffix);
}

QString saveToNewFile(const QString &folder, const QString &name, const LogTable &table, QString *error)
{
    if (!makeFolder(folder, error))
        return QString();
    const QDir dir(folder);
    const QString safeName = safePart(name);
    FileAccess &access = fileAccess();
    // The name is reserved by creating the file exclusively, so that two savers never share one
    // and an existing file is never replaced; the rows then replace the empty reserved file.
    for (int n = 1; n < 10000; ++n) {
        const QString path = dir.filePath(numberedName(safeName, n));
        if (QFileInfo::exists(path))
            continue;
        QString reason;
        // When createNew fails but the path now exists, another saver reserved the name first. Any
        // other failure ends the save.
        if (!access.createNew(path, &reason)) {
            if (QFileInfo::exists(path))
                continue; // taken meanwhile
            if (error)
                *error = reason;
            return QString();
        }
        if (!write(path, table, &reason)) {
            // Removing the reserved file keeps a failed write from leaving an empty file under the
            // name.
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
