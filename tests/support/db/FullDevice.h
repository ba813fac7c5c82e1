#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// A small device that a test fills up, for the writers of files: a tmpfs mounted for the test
// when the process may mount one (the superuser), else a plain folder under a file-size limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored, so that a write past the limit fails with "File too large"
// instead of ending the process). Files put there before fill() are the older files a failed
// write must leave whole. Under the limit every file of the process is held, so a test does
// nothing but the write between fill() and release(). HR_TEST_FULL_DEVICE=limit chooses the limit
// for the superuser too.
class FullDevice {
public:
    explicit FullDevice(qint64 size = 4 << 20)
    {
        if (!m_mountPoint.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0755";
        m_mounted =
            qgetenv("HR_TEST_FULL_DEVICE") != "limit" && ::mount("tmpfs", QFile::encodeName(m_mountPoint.path()).constData(),
                                                                 "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~FullDevice()
    {
        release();
        if (m_mounted) {
            QDir(path()).removeRecursively();
            ::umount2(QFile::encodeName(m_mountPoint.path()).constData(), MNT_DETACH);
        }
    }
    FullDevice(const FullDevice &) = delete;
    FullDevice &operator=(const FullDevice &) = delete;

    bool isValid() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }
    // A tmpfs (a device that is really full) rather than the file-size limit.
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_mountPoint.path(); }
    QString filePath(const QString &name) const { return QDir(path()).filePath(name); }

    // What the system says when a write finds the device full, in the words the programs use for it (Qt's, as the whole-file
    // writer gives them: English, or the edition's language through Qt's translation), whatever the C library's language is.
    QString fullText() const { return qt_error_string(m_mounted ? ENOSPC : EFBIG); }

    // Takes every byte left but room (the tmpfs), or limits the size of a file to room (any other
    // case): room 0 leaves nothing; a file larger than room fails part way through its writes.
    void fill(qint64 room = 0)
    {
        if (m_full)
            return;
        m_full = true;
        if (!m_mounted) {
            m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
            rlimit none = m_oldLimit;
            none.rlim_cur = rlim_t(room);
            ::setrlimit(RLIMIT_FSIZE, &none);
            return;
        }
        const int fd = ::open(QFile::encodeName(filePath(QLatin1String(FillerName))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        static const QByteArray block(64 * 1024, 'f');
        qint64 filled = 0;
        for (qsizetype piece = block.size(); piece > 0;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(piece));
            if (n < 0)
                piece /= 2; // the last pages, down to a byte
            else
                filled += n;
        }
        if (room > 0 && ::ftruncate(fd, std::max<qint64>(0, filled - room)) != 0)
            m_why = QStringLiteral("the room on the device cannot be given back");
        ::close(fd);
    }

    // Gives the space back (or lifts the limit).
    void release()
    {
        if (!m_full)
            return;
        m_full = false;
        if (!m_mounted) {
            ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldHandler);
            return;
        }
        QFile::remove(filePath(QLatin1String(FillerName)));
    }

    // The files of the device, hidden ones (temporaries) included, but for the filler.
    QStringList files() const
    {
        QStringList names = QDir(path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        names.removeAll(QLatin1String(FillerName));
        return names;
    }

private:
    static constexpr const char *FillerName = ".filler";
    QTemporaryDir m_mountPoint;
    QString m_why;
    bool m_mounted = false;
    bool m_full = false;
    rlimit m_oldLimit{};
    void (*m_oldHandler)(int) = SIG_DFL;
};
