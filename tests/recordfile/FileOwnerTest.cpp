// Owning a file (its lock, held for the owner's life) and moving a file to a free name. That a
// lock of another process is honoured, and dropped when that process is killed, is shown by the
// PendingOwnership suite (tests/terminalwindows), which runs the program twice.
#include "FileOwner.h"
#include "FallbackFile.h"
#include "RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using RecordFile::FileOwner;

TEST(RecordFileOwner, OneOwnerAtATimeAndTheLockFileGoesWithIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("read.TESSIP"));
    const QString lock = FileOwner::lockPath(file);
    {
        QString error;
        const std::unique_ptr<FileOwner> first = FileOwner::take(file, &error);
        ASSERT_TRUE(first) << qPrintable(error);
        EXPECT_TRUE(QFileInfo::exists(lock));
        // The file may be written anew (another inode) while it is owned: still owned.
        ASSERT_TRUE(RecordFile::write(file, LogTable()));
        error.clear();
        EXPECT_FALSE(FileOwner::take(file, &error));
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error); // owned is no failure
    }
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_TRUE(QFileInfo::exists(file)); // the file is not the owner's to remove
    // A lock file left by an owner that died (a plain file, no lock held) is taken.
    QFile left(lock);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    EXPECT_TRUE(FileOwner::take(file));
    EXPECT_FALSE(QFileInfo::exists(lock));

    // A folder where no lock file can be made says why.
    QString error;
    EXPECT_FALSE(FileOwner::take(dir.filePath(QStringLiteral("missing/read.TESSIP")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing/read.TESSIP.lock"))) << qPrintable(error);
}

TEST(RecordFileOwner, AMoveTakesAFreeNameAndNeverReplacesAFile)
{
    QTemporaryDir dir;
    LogTable one;
    one.append(LogTable::record(201, 5, 2011, 3, 5, 8, 0));
    const QString folder = dir.filePath(QStringLiteral("records"));
    const QString name = QStringLiteral("10.0.0.5-Central-05032011080509.TESSIP");
    ASSERT_TRUE(RecordFile::makeFolder(dir.filePath(QStringLiteral("records/pending"))));
    ASSERT_TRUE(RecordFile::write(QDir(folder).filePath(name), LogTable())); // the name is taken

    const QString from = dir.filePath(QStringLiteral("records/pending/") + name);
    ASSERT_TRUE(RecordFile::write(from, one));
    QString error;
    const QString to = RecordFile::moveToNewFile(from, folder, name, &error);
    EXPECT_EQ(to, QDir(folder).filePath(QStringLiteral("10.0.0.5-Central-05032011080509-2.TESSIP"))) << qPrintable(error);
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_EQ(RecordFile::read(to).table, one);
    EXPECT_TRUE(RecordFile::read(QDir(folder).filePath(name)).table.isEmpty()); // untouched

    // A file that is not there stays not there, and says so.
    EXPECT_TRUE(RecordFile::moveToNewFile(from, folder, name, &error).isEmpty());
    EXPECT_TRUE(error.endsWith(qt_error_string(ENOENT))) << qPrintable(error);
}
