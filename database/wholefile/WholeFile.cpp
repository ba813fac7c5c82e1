#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

// The longest name a folder entry may have on the usual file systems.
constexpr qsizetype NameMax = 255;
// Bytes handed to one write() call: far below what the system accepts in one call.
constexpr qsizetype Chunk = 1 << 20;

bool fail(QString *error, const QString &path, const QString &why)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return false;
}

// The file a path names: a link is followed (a chain too) to the file it points at, which is
// then replaced, as any editor would; the link stays.
QString finalPath(const QString &path)
{
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// ".<name>.<random>.tmp" beside the file; a very long name is cut so that the temporary's name
// stays within what the folder accepts.
QString temporaryName(const QString &fileName)
{
    const QString random = QString::number(QRandomGenerator::global()->generate64(), 36);
    const qsizetype room = NameMax - 1 - 1 - random.size() - 4;
    QString name = fileName;
    while (!name.isEmpty() && QFile::encodeName(name).size() > room)
        name.chop(1);
    return QStringLiteral(".%1.%2.tmp").arg(name, random);
}

bool writeAll(int fd, QByteArrayView bytes, int *error)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const size_t piece = size_t(std::min(Chunk, bytes.size() - done));
        const ssize_t n = ::write(fd, bytes.data() + done, piece);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (n == 0) {
            *error = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

QString reason(int error)
{
    return qt_error_string(error);
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool write(const QString &path, QByteArrayView bytes, QString *error)
{
    if (path.isEmpty())
        return fail(error, path, QStringLiteral("no file name"));
    const QString target = finalPath(path);
    const QFileInfo info(target);
    const QByteArray targetName = QFile::encodeName(target);

    struct stat existing {};
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return fail(error, path, reason(EISDIR));
    // Renaming over a file needs only the right to write its folder; a file that may not be
    // written is not replaced either.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        return fail(error, path, reason(errno));

    const QString folder = info.absolutePath();
    QString temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = QDir(folder).filePath(temporaryName(info.fileName()));
        // A new file gets the permissions of any new file (0666 less the umask).
        fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR)
            return fail(error, path, reason(errno));
    }
    if (fd < 0)
        return fail(error, path, reason(EEXIST));
    const QByteArray temporaryBytes = QFile::encodeName(temporary);

    int why = 0;
    bool ok = true;
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
        why = errno;
        ok = false;
    }
    ok = ok && writeAll(fd, bytes, &why);
    if (ok && ::fsync(fd) != 0) {
        why = errno;
        ok = false;
    }
    if (ok) {
        // What the disk holds, not what the calls said.
        struct stat written {};
        if (::fstat(fd, &written) != 0) {
            why = errno;
            ok = false;
        } else if (written.st_size != bytes.size()) {
            why = EIO;
            ok = false;
        }
    }
    if (::close(fd) != 0 && ok) {
        why = errno;
        ok = false;
    }
    if (ok && ::rename(temporaryBytes.constData(), targetName.constData()) != 0) {
        why = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporaryBytes.constData());
        return fail(error, path, reason(why));
    }
    syncFolder(folder);
    return true;
}

bool isTemporaryName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-z]+\\.tmp$"));
    return pattern.match(fileName).hasMatch();
}

MemoryFile::MemoryFile()
{
    m_fd = ::memfd_create("hr-memory-file", MFD_CLOEXEC);
    if (m_fd < 0)
        m_error = reason(errno);
}

MemoryFile::~MemoryFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString MemoryFile::path() const
{
    return m_fd < 0 ? QString() : QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

bool MemoryFile::read(QByteArray &bytes, QString *error) const
{
    const auto failed = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_fd < 0)
        return failed(m_error);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return failed(reason(errno));
    bytes.resize(qsizetype(st.st_size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(m_fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(reason(errno));
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return true;
}

} // namespace WholeFile
