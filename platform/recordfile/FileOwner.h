#pragma once

#include <QString>
#include <memory>

namespace RecordFile {

// Marks a file as owned by a running process for as long as the object lives: an exclusive kernel
// lock held on the file's companion lock file (lockPath). The kernel drops the lock when the
// process ends, however it ends, so a file whose lock can be taken has no live owner. A second
// owner, in another process or in this one, is refused at once while the lock is held. The file
// itself may be replaced (written anew, renamed) while it is owned; the lock stays.
class FileOwner {
public:
    FileOwner(const FileOwner &) = delete;
    FileOwner &operator=(const FileOwner &) = delete;
    // Gives the lock back and removes the lock file.
    ~FileOwner();

    // Takes the file's lock (the file need not exist). nullptr when a live owner holds it, or
    // when the lock file cannot be made or locked: error then says why (it stays empty when the
    // file is owned).
    static std::unique_ptr<FileOwner> take(const QString &file, QString *error = nullptr);

    // "<file>.lock", beside the file.
    static QString lockPath(const QString &file);

    QString file() const { return m_file; }

private:
    struct Lock;
    FileOwner(QString file, std::unique_ptr<Lock> lock);

    QString m_file;
    std::unique_ptr<Lock> m_lock;
};

} // namespace RecordFile
