#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>
#include <set>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

// The temporaries this process is writing now, for a program that must end at once.
std::mutex &liveMutex()
{
    static std::mutex *m = new std::mutex;
    return *m;
}
std::set<QByteArray> &liveTemporaries()
{
    static auto *names = new std::set<QByteArray>;
    return *names;
}
void holdLive(const QByteArray &name)
{
    const std::lock_guard lock(liveMutex());
    liveTemporaries().insert(name);
}
void releaseLive(const QByteArray &name)
{
    const std::lock_guard lock(liveMutex());
    liveTemporaries().erase(name);
}

// The longest name a folder entry may have on the usual file systems.
constexpr qsizetype NameMax = 255;
// Bytes handed to one write() call: far below what the system accepts in one call.
constexpr qsizetype Chunk = 1 << 20;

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

// The files SQLite keeps beside a database, under its name and these endings.
constexpr const char *JournalSuffixes[] = {"-journal", "-wal", "-shm"};

QString refusal(const QString &target, const struct stat *existing);

// Whether a name is a temporary of this writer for the file named fileName (whose name may have
// been cut to fit).
bool isTemporaryOf(const QString &entry, const QString &fileName)
{
    if (!isTemporaryName(entry))
        return false;
    const qsizetype random = entry.lastIndexOf(QLatin1Char('.'), entry.size() - 5);
    const QString name = entry.mid(1, random - 1);
    return name == fileName || (QFile::encodeName(entry).size() > NameMax - 4 && fileName.startsWith(name));
}

// Removes the temporaries of fileName that a killed write left in folder. A live writer holds its
// temporary locked, and that one is left alone; a removed one is checked to be the one locked.
void removeLeftTemporaries(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!isTemporaryOf(entry, fileName))
            continue;
        const QByteArray name = QFile::encodeName(dir.filePath(entry));
        int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::lstat(name.constData(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            ::unlink(name.constData());
        ::close(fd);
    }
}

} // namespace

QString reason(int error)
{
    return qt_error_string(error);
}

namespace {

// A file this process holds open: where it is, and whether it is an SQLite database.
struct HeldFile {
    dev_t dev;
    ino_t ino;
    QString path;
    bool database;
};

QList<HeldFile> heldFiles()
{
    QList<HeldFile> out;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &entry : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int fd = entry.toInt(&number);
        struct stat held {};
        if (!number || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode))
            continue;
        // The first bytes through the descriptor itself: opening the file anew and closing it
        // would drop the locks SQLite holds on it. pread moves no offset, and on a descriptor
        // reused meanwhile for a pipe or a socket it reads nothing.
        char header[16] = {};
        const bool database = ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header) &&
                              std::memcmp(header, "SQLite format 3", sizeof header) == 0;
        out.append({held.st_dev, held.st_ino, QFileInfo(fds.filePath(entry)).symLinkTarget(), database});
    }
    return out;
}

// The name of the database a journal's name belongs to ("hr.db" of "hr.db-wal"), or an empty text.
QString journalOwner(const QString &fileName)
{
    for (const char *suffix : JournalSuffixes)
        if (fileName.endsWith(QLatin1String(suffix)))
            return fileName.chopped(qsizetype(qstrlen(suffix)));
    return QString();
}

bool sameFolder(const QString &a, const struct stat &folder)
{
    struct stat st {};
    return ::stat(QFile::encodeName(a).constData(), &st) == 0 && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino;
}

// Whether path names a file this process holds open (databasesOnly: an SQLite database, or the
// journal file of one that it holds open) by any name, or the journal name of such a database.
bool heldMatch(const QString &path, bool databasesOnly)
{
    if (path.isEmpty())
        return false;
    const QString target = finalPath(path);
    const QFileInfo info(target);
    struct stat file {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &file) == 0;
    QString owner = journalOwner(info.fileName());
    struct stat folder {};
    if (!owner.isEmpty() && ::stat(QFile::encodeName(info.absolutePath()).constData(), &folder) != 0)
        owner.clear();
    if (!exists && owner.isEmpty())
        return false; // a new file that is no journal

    const QList<HeldFile> held = heldFiles();
    const auto isHeldDatabase = [&held](const QString &databasePath) {
        return std::any_of(held.begin(), held.end(), [&](const HeldFile &h) { return h.database && h.path == databasePath; });
    };
    for (const HeldFile &h : held) {
        if (exists && h.dev == file.st_dev && h.ino == file.st_ino) {
            if (!databasesOnly || h.database)
                return true;
            // A journal that SQLite holds open beside its database (the -wal, the -shm).
            const QString heldOwner = journalOwner(QFileInfo(h.path).fileName());
            if (!heldOwner.isEmpty() && isHeldDatabase(QFileInfo(h.path).absoluteDir().filePath(heldOwner)))
                return true;
        }
        if (!owner.isEmpty() && (!databasesOnly || h.database) && QFileInfo(h.path).fileName() == owner &&
            sameFolder(QFileInfo(h.path).absolutePath(), folder))
            return true;
    }
    return false;
}

// Why the file at target (existing: what stat says of it, or null for no file) is never
// replaced, or an empty text.
QString refusal(const QString &target, const struct stat *existing)
{
    if (existing && S_ISDIR(existing->st_mode))
        return reason(EISDIR);
    if (existing && !S_ISREG(existing->st_mode))
        return QStringLiteral("not a regular file (a device, a pipe or a socket), which is never replaced");
    if (isOpenDatabase(target))
        return QStringLiteral("the database the program has open, or one of its journal files, which is never written over");
    return QString();
}

} // namespace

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
    Stream file;
    if (!file.begin(path) || file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.error();
        return false;
    }
    return true;
}

Stream::~Stream()
{
    discard();
}

bool Stream::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1: %2").arg(m_path, why);
    setErrorString(m_error);
    removeTemporary();
    return false;
}

bool Stream::failErrno(int error)
{
    return fail(reason(error));
}

void Stream::removeTemporary()
{
    if (m_fd >= 0) {
        const QByteArray name = QFile::encodeName(m_temporary);
        ::close(m_fd);
        ::unlink(name.constData());
        releaseLive(name);
        m_fd = -1;
    }
    m_buffer.clear();
}

void Stream::discard()
{
    removeTemporary();
    if (isOpen())
        QIODevice::close();
}

bool Stream::begin(const QString &path)
{
    discard();
    m_path = path;
    m_error.clear();
    m_byName = false;
    m_written = 0;
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    m_target = finalPath(path);
    const QFileInfo info(m_target);
    const QByteArray targetName = QFile::encodeName(m_target);

    struct stat existing {};
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    if (const QString why = refusal(m_target, exists ? &existing : nullptr); !why.isEmpty())
        return fail(why);
    // Renaming over a file needs only the right to write its folder; a file that may not be
    // written is not replaced either.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        return failErrno(errno);

    const QString folder = info.absolutePath();
    removeLeftTemporaries(folder, info.fileName());
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        m_temporary = QDir(folder).filePath(temporaryName(info.fileName()));
        const QByteArray name = QFile::encodeName(m_temporary);
        // A new file gets the permissions of any new file (0666 less the umask).
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST && errno != EINTR)
                return failErrno(errno);
            continue;
        }
        // Held locked while it is written: the next write of the same file removes only a
        // temporary that no live writer holds. One removed between the open and the lock is
        // given up for another name.
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            m_fd = fd;
            holdLive(name);
        } else
            ::close(fd);
    }
    if (m_fd < 0)
        return failErrno(EEXIST);
    if (exists && ::fchmod(m_fd, existing.st_mode & 07777) != 0)
        return failErrno(errno);
    m_buffer.reserve(Chunk);
    QIODevice::open(QIODevice::WriteOnly);
    return true;
}

QString Stream::temporaryPath() const
{
    const_cast<Stream *>(this)->m_byName = true;
    return m_fd < 0 ? QString() : m_temporary;
}

QString Stream::roomError() const
{
    struct stat now {};
    if (m_fd < 0 || ::fstat(m_fd, &now) != 0)
        return QString();
    static const QByteArray probe(64 * 1024, '\0');
    int why = 0;
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    const bool room = end >= 0 && writeAll(m_fd, probe, &why);
    if (::ftruncate(m_fd, now.st_size) != 0 && room)
        why = errno;
    return why ? QStringLiteral("%1: %2").arg(m_path, reason(why)) : QString();
}

qint64 Stream::writeData(const char *data, qint64 size)
{
    if (m_fd < 0)
        return -1;
    if (m_buffer.size() + size > Chunk && !flushBuffer())
        return -1;
    if (size >= Chunk) {
        int why = 0;
        if (!writeAll(m_fd, QByteArrayView(data, size), &why)) {
            failErrno(why);
            return -1;
        }
    } else {
        m_buffer.append(data, size);
    }
    m_written += size;
    return size;
}

bool Stream::flushBuffer()
{
    if (m_fd < 0)
        return false;
    int why = 0;
    if (!writeAll(m_fd, m_buffer, &why))
        return failErrno(why);
    m_buffer.clear();
    return true;
}

bool Stream::commit(QString *error)
{
    const auto failed = [this, error](int why) {
        if (why)
            failErrno(why);
        if (error)
            *error = m_error;
        return false;
    };
    if (m_fd < 0) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1: %2").arg(m_path, QStringLiteral("nothing was written"));
        return failed(0);
    }
    if (!flushBuffer())
        return failed(0);
    if (::fsync(m_fd) != 0)
        return failed(errno);
    // What the disk holds, not what the calls said: the temporary holds exactly the bytes given.
    struct stat written {};
    if (::fstat(m_fd, &written) != 0)
        return failed(errno);
    if (!m_byName && written.st_size != m_written)
        return failed(EIO);
    // The file may have changed while this one was made (a slow export).
    struct stat existing {};
    const QByteArray targetName = QFile::encodeName(m_target);
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    if (const QString why = refusal(m_target, exists ? &existing : nullptr); !why.isEmpty()) {
        fail(why);
        return failed(0);
    }
    const QByteArray temporaryName = QFile::encodeName(m_temporary);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || ::rename(temporaryName.constData(), targetName.constData()) != 0) {
        const int why = errno;
        ::unlink(temporaryName.constData());
        releaseLive(temporaryName);
        return failed(why);
    }
    releaseLive(temporaryName);
    QIODevice::close();
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

void removeLiveTemporaries()
{
    const std::lock_guard lock(liveMutex());
    for (const QByteArray &name : liveTemporaries())
        ::unlink(name.constData());
    liveTemporaries().clear();
}

bool isHeldOpen(const QString &path)
{
    return heldMatch(path, false);
}

bool isOpenDatabase(const QString &path)
{
    return heldMatch(path, true);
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
