#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

// The one way the programs and libraries write a file. A file is replaced whole or not at all:
// the bytes go to a temporary in the file's own folder, every write is checked (a short write
// goes on from where it stopped, a failure stops), the temporary is synced to disk and its size
// checked, and only then is it renamed over the file and the folder synced, so that the new name
// survives a power cut too. Any failure removes the temporary and leaves an older file as it was.
//
// QSaveFile is not used: opened buffered, a write smaller than its buffer reaches the disk only
// in commit(), whose failed flush on a full disk does not stop it from renaming the empty
// temporary over the file (Qt 6.4).
namespace WholeFile {

// Writes bytes as the whole content of path. A file already there keeps its permissions (a new
// one gets those of any new file); a link is followed, and the file it names replaced. Refused,
// and never replaced: an existing file without the right to write it, a folder, anything else
// that is not a regular file (a device, a pipe, a socket), and the SQLite database this process holds
// open or a journal of it, by whatever name (isOpenDatabase). false with the reason in the
// operator's words: the path, ": " and what the system says ("No space left on device").
// Temporaries that a killed write of the same file left behind are removed first.
bool write(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// The same writer for a file made piece by piece (a PDF of thousands of pages): the bytes go into
// the temporary as they come, through this device (buffered, every write to the disk checked), or
// through the temporary's name for code that opens its file itself (the printer, the workbook
// library). commit() syncs the temporary, compares its size with the bytes written through the
// device, renames it over the file and syncs the folder; anything else (a failure, a cancel, the
// object going away uncommitted) removes the temporary, and an older file stays as it was.
class Stream final : public QIODevice {
public:
    Stream() = default;
    ~Stream() override;
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;

    // Checks path as write() does and opens the temporary beside its file; false with the reason.
    bool begin(const QString &path);
    // The temporary's name, for code that writes only to a file it opens by name. Such code reports
    // its own failures (the caller checks them, and what reached the file) before commit().
    QString temporaryPath() const;
    // For code that wrote by name and failed without saying why (the printer): whether the disk
    // takes more bytes in the temporary now; "<path>: <reason>" when it does not (a full disk, a
    // size limit), else an empty text. The temporary is left as it was.
    QString roomError() const;
    // Puts the file in place; false with the reason, the temporary removed.
    bool commit(QString *error = nullptr);
    // Removes the temporary; an older file stays as it was.
    void discard();
    // "<path>: <reason>" of the first failure.
    QString error() const { return m_error; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool fail(const QString &why);
    bool failErrno(int error);
    bool flushBuffer();
    void removeTemporary();

    QString m_path;   // as the caller named it, for the messages
    QString m_target; // the file replaced (a link followed)
    QString m_temporary;
    int m_fd = -1;
    bool m_byName = false;
    qint64 m_written = 0;
    QByteArray m_buffer;
    QString m_error;
};

// Removes the temporaries of every write this process has not finished, for a program that ends
// at once (a time limit): the older files stay as they were, and no temporary is left behind.
void removeLiveTemporaries();

// Whether path names a file this process holds open, compared by device and inode whatever name
// it goes by (a link, a hard link, ".."), or the -journal, -wal or -shm file of one, there or not.
// Such a file is never opened by anything but its owner: closing a descriptor of it would drop
// the locks SQLite holds on it (a file dialog refuses it as a choice).
bool isHeldOpen(const QString &path);

// Whether path names, by any name as isHeldOpen, an SQLite database this process holds open, or
// the -journal, -wal or -shm file of one (there or not): never written over (write() refuses it).
// Other files held open may be replaced, as any file is.
bool isOpenDatabase(const QString &path);

// What the system says of an error number (errno), in the words every file message of the
// programs uses ("No space left on device").
QString reason(int error);

// Flushes a folder's list of names to disk, so that a file renamed, made or removed in it survives
// a power cut as well (the writer does it after each rename). A folder that cannot be synced is
// passed over: what it names is already in place.
void syncFolder(const QString &folder);

// Whether a name is one of this writer's temporaries (".<name>.<random>.tmp"): a folder read by
// the programs skips them, since a temporary can outlive only a program that died while writing.
bool isTemporaryName(const QString &fileName);

// A file kept in memory, for code that writes only to a file it opens by name and whose bytes are
// wanted in memory: it writes to path(), and read() gives back what it wrote.
class MemoryFile {
public:
    MemoryFile();
    ~MemoryFile();
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    // false when no such file could be made (the reason in error()).
    bool isValid() const { return m_fd >= 0; }
    QString error() const { return m_error; }
    // A name under which the file is opened like any other, by this process only.
    QString path() const;
    // What was written to it; false with the reason.
    bool read(QByteArray &bytes, QString *error = nullptr) const;

private:
    int m_fd = -1;
    QString m_error;
};

} // namespace WholeFile
