#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
// one gets those of any new file); a link is followed, and the file it names replaced. An
// existing file without the right to write it is refused, as are folders. false with the reason
// in the operator's words: the path, ": " and what the system says ("No space left on device").
bool write(const QString &path, QByteArrayView bytes, QString *error = nullptr);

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

// A file kept in memory, for code that writes only to a file it opens by name (the printer's
// PDF, the workbook library): it writes to path(), and the bytes it wrote then go through
// write(), so that nothing it does reaches the target folder but through the one writer.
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
