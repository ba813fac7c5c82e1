/*
 * Tests how fallback record files are named, placed and saved. fallbackName builds a name from
 * address, branch and time; saveToNewFile writes rows under that name in a folder it creates,
 * numbering the name when it is taken; saveFallbackFile does both under the data folder's records.
 * A FileAccess set through setFileAccess lets a test make the write fail, and such a failure must
 * leave no file behind.
 */
#include "FallbackFile.h"
#include "EnvGuard.h"
#include "RecordFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each row gets its own first field, 100 + i, and minute i, so tables of different sizes differ
// and each saved file can be matched to its input.
LogTable rows(int n)
{
    LogTable t;
    for (int i = 0; i < n; ++i)
        t.append(LogTable::record(100 + i, 5, 2011, 3, 5, 8, i));
    return t;
}

// Rendered in names as 05032011080509: day, month, year, hour, minute, second.
const QDateTime When(QDate(2011, 3, 5), QTime(8, 5, 9));

} // namespace

TEST(RecordFileFallbackTest, NamesCarryAddressBranchAndTimeWithOnlySafeCharacters)
{
    struct Case {
        const char *ip;
        const char *branch;
        const char *name;
    };
    // Characters outside the allowed set become "_": the space in "Sede Luanda", "/", "\", ":" and
    // "%"; letters such as "í", dots, "-" and "_" stay, and empty parts still leave both hyphens.
    const QList<Case> cases{
        {"192.168.1.10", "Central", "192.168.1.10-Central-05032011080509.TESSIP"},
        {"10.0.0.5", "Sede Luanda", "10.0.0.5-Sede_Luanda-05032011080509.TESSIP"},
        {"10.0.0.5", "Baía/Norte\\..", "10.0.0.5-Baía_Norte_..-05032011080509.TESSIP"},
        {"../../etc", "a:b*c?\"<>|", ".._.._etc-a_b_c_____-05032011080509.TESSIP"},
        {"", "", "--05032011080509.TESSIP"},
        {"fe80::1%eth0", "x_y-z", "fe80__1_eth0-x_y-z-05032011080509.TESSIP"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RecordFile::fallbackName(QString::fromUtf8(c.ip), QString::fromUtf8(c.branch), When), QString::fromUtf8(c.name))
            << c.ip << " " << c.branch;
}

TEST(RecordFileFallbackTest, ATakenNameGetsANumberAndNoFileIsEverReplaced)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("records/sub")); // made when missing
    const QString name = RecordFile::fallbackName(QStringLiteral("10.0.0.5"), QStringLiteral("Central"), When);
    QStringList paths;
    // The same name is saved four times; the first save keeps it and the later ones get -2, -3 and
    // -4 before the extension.
    for (int i = 1; i <= 4; ++i) {
        QString error;
        const QString path = RecordFile::saveToNewFile(folder, name, rows(i), &error);
        ASSERT_FALSE(path.isEmpty()) << qPrintable(error);
        paths << QFileInfo(path).fileName();
    }
    EXPECT_EQ(paths, (QStringList{QStringLiteral("10.0.0.5-Central-05032011080509.TESSIP"),
                                  QStringLiteral("10.0.0.5-Central-05032011080509-2.TESSIP"),
                                  QStringLiteral("10.0.0.5-Central-05032011080509-3.TESSIP"),
                                  QStringLiteral("10.0.0.5-Central-05032011080509-4.TESSIP")}));
    // Each file keeps the rows it was given.
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(RecordFile::read(QDir(folder).filePath(paths[i])).table, rows(i + 1)) << qPrintable(paths[i]);

    // A file of another kind under the name is left alone as well; a name without extension is
    // numbered at its end.
    const QString other = QDir(folder).filePath(QStringLiteral("notes"));
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the operator's own notes");
    }
    // With "notes" already taken and no extension, the number is added at the end, giving
    // "notes-2".
    const QString path = RecordFile::saveToNewFile(folder, QStringLiteral("notes"), rows(1));
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("notes-2"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the operator's own notes"));
}

TEST(RecordFileFallbackTest, FallbackFilesGoToTheDataFoldersRecords)
{
    QTemporaryDir dir;
    // HR_DATA_DIR is set only for this test's scope; recordsFolder is its records subfolder.
    EnvGuard data("HR_DATA_DIR", dir.path().toUtf8());
    EXPECT_EQ(RecordFile::recordsFolder(), dir.filePath(QStringLiteral("records")));
    QString error;
    const QString path =
        RecordFile::saveFallbackFile(QStringLiteral("10.0.0.5"), QStringLiteral("Central"), When, rows(3), &error);
    EXPECT_EQ(path, dir.filePath(QStringLiteral("records/10.0.0.5-Central-05032011080509.TESSIP"))) << qPrintable(error);
    EXPECT_EQ(RecordFile::read(path).table, rows(3));
}

TEST(RecordFileFallbackTest, AFailedWriteLeavesNoReservedFileBehind)
{
    // The name is reserved, then the write fails: the empty reserved file is removed again.
    class FailingWrite : public RecordFile::FileAccess {
    public:
        bool writeAll(const QString &path, const QByteArray &, QString *error) override
        {
            *error = path + QStringLiteral(": No space left on device");
            return false;
        }
    } failing;
    QTemporaryDir dir;
    RecordFile::setFileAccess(&failing);
    QString error;
    const QString path = RecordFile::saveToNewFile(dir.path(), QStringLiteral("a.TESSIP"), rows(2), &error);
    // The normal file access is restored right after the save, so later tests are not affected.
    RecordFile::setFileAccess(nullptr);
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("No space left"))) << qPrintable(error);
    // The name reserved before the failed write has been removed, so the folder holds no files.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}
