#include "FileOwner.h"
#include "WholeFile.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace RecordFile {

#ifdef Q_OS_UNIX

struct FileOwner::Lock {
    QByteArray path;
    int fd = -1;
};

std::unique_ptr<FileOwner> FileOwner::take(const QString &file, QString *error)
{
    const QString name = lockPath(file);
    const QByteArray path = QFile::encodeName(name);
    auto fail = [&](int e) -> std::unique_ptr<FileOwner> {
        if (error)
            *error = QStringLiteral("%1: %2").arg(name, WholeFile::reason(e));
        return nullptr;
    };
    // A few turns at most: each one that fails to the next lost a race with an owner's release.
    for (int turn = 0; turn < 100; ++turn) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return fail(errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            if (e == EWOULDBLOCK)
                return nullptr; // a live owner holds it
            if (e == EINTR)
                continue;
            return fail(e);
        }
        // The owner removes the lock file when it lets go: a lock taken on a file that was
        // removed (and perhaps made anew by a new owner) between the open and the lock counts for
        // nothing. Only a lock on the file that stands under the name owns.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return std::unique_ptr<FileOwner>(new FileOwner(file, std::make_unique<Lock>(Lock{path, fd})));
        ::close(fd);
    }
    return fail(EAGAIN);
}

FileOwner::~FileOwner()
{
    // Removed while still held, so that no one can take a lock on a name that is going away.
    ::unlink(m_lock->path.constData());
    ::close(m_lock->fd);
}

#else

struct FileOwner::Lock {
    explicit Lock(const QString &path) : file(path) {}
    QLockFile file;
};

std::unique_ptr<FileOwner> FileOwner::take(const QString &file, QString *error)
{
    auto lock = std::make_unique<Lock>(lockPath(file));
    lock->file.setStaleLockTime(0);
    if (lock->file.tryLock(0))
        return std::unique_ptr<FileOwner>(new FileOwner(file, std::move(lock)));
    if (lock->file.error() != QLockFile::LockFailedError && error)
        *error = QStringLiteral("%1: the lock file cannot be made").arg(lockPath(file));
    return nullptr;
}

FileOwner::~FileOwner() = default;

#endif

FileOwner::FileOwner(QString file, std::unique_ptr<Lock> lock) : m_file(std::move(file)), m_lock(std::move(lock)) {}

QString FileOwner::lockPath(const QString &file)
{
    return file + QStringLiteral(".lock");
}

} // namespace RecordFile
