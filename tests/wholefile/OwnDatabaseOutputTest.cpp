// No file is written over the database the program has open, nor over its journal files, by
// whatever name the output goes (the name itself, a link, a hard link, a ".." path); and nothing
// that is not a regular file (a device, a pipe, a socket) is ever replaced by one.
#include "Db.h"
#include "LiveSqlite.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    mode_t type = 0;
    bool operator==(const FileId &o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && type == o.type;
    }
};

// What the system says of a file, without opening it (opening and closing the database would drop
// SQLite's locks on it).
FileId idOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, mode_t(st.st_mode & S_IFMT)};
}

QStringList temporariesIn(const QString &folder)
{
    QStringList out;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (WholeFile::isTemporaryName(name))
            out << name;
    return out;
}

// The names by which an output can reach the database db (in folder) or its journal files.
QStringList namesOfTheDatabase(const QString &folder, const QString &db)
{
    EXPECT_TRUE(QFile::link(db, folder + QStringLiteral("/link.pdf")));
    EXPECT_TRUE(QFile::link(db + QStringLiteral("-journal"), folder + QStringLiteral("/journal-link.pdf")));
    EXPECT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(folder + QStringLiteral("/hard.pdf")).constData()), 0);
    EXPECT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));
    return {db,
            folder + QStringLiteral("/link.pdf"),
            folder + QStringLiteral("/hard.pdf"),
            folder + QStringLiteral("/sub/../") + QFileInfo(db).fileName(),
            db + QStringLiteral("-wal"),
            db + QStringLiteral("-shm"),
            db + QStringLiteral("-journal"), // not there in WAL mode: SQLite would read one as its own
            folder + QStringLiteral("/journal-link.pdf")};
}

} // namespace

TEST(OwnDatabaseOutput, TheWriterNeverWritesOverTheDatabaseItHoldsOpenByAnyName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString db = folder + QStringLiteral("/hr.db");
    QString error;
    ASSERT_TRUE(LiveSqlite::create(db, &error)) << qPrintable(error);
    const FileId before = idOf(db);

    for (const QString &path : namesOfTheDatabase(folder, db)) {
        SCOPED_TRACE(qPrintable(path));
        EXPECT_FALSE(WholeFile::write(path, "%PDF-1.4 a report", &error));
        EXPECT_TRUE(error.startsWith(path + QStringLiteral(": the database the program has open"))) << qPrintable(error);
        WholeFile::Stream stream;
        EXPECT_FALSE(stream.begin(path));
        EXPECT_EQ(stream.error(), error);
    }
    EXPECT_EQ(idOf(db), before);
    EXPECT_FALSE(QFile::exists(db + QStringLiteral("-journal")));
    EXPECT_TRUE(temporariesIn(folder).isEmpty());
    EXPECT_EQ(Db::scalar(QStringLiteral("SELECT COUNT(*) FROM Month")).toInt(), 13);
    EXPECT_EQ(LiveSqlite::monthsFromOtherProcess(db), QStringLiteral("13"));

    // Beside it, any other file is written, one the program holds open too (it keeps what it
    // opened): a journal's name counts only for a database held open.
    QFile open(folder + QStringLiteral("/held.txt"));
    ASSERT_TRUE(open.open(QIODevice::ReadWrite));
    for (const char *name : {"/report.pdf", "/other.db-journal", "/hr.db.pdf", "/held.txt", "/held.txt-journal"}) {
        EXPECT_TRUE(WholeFile::write(folder + QLatin1String(name), "x", &error)) << qPrintable(error);
    }
    Db::closeAllConnections();
    // Once the program has let the database go, it is a file like another.
    EXPECT_FALSE(WholeFile::isHeldOpen(db));
    EXPECT_FALSE(WholeFile::isHeldOpen(db + QStringLiteral("-journal")));
}

TEST(OwnDatabaseOutput, TheWriterNeverReplacesWhatIsNoRegularFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = dir.filePath(QStringLiteral("socket.pdf"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(size_t(socketName.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    QStringList paths{fifo, socketPath};
    // A device node of the test's own (the system's null device, under another name) where the
    // process may make one.
    const QString device = dir.filePath(QStringLiteral("null.pdf"));
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        paths << device;
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(fifo, link));
    paths << link;

    for (const QString &path : paths) {
        SCOPED_TRACE(qPrintable(path));
        const FileId before = idOf(QFileInfo(path).canonicalFilePath());
        QString error;
        EXPECT_FALSE(WholeFile::write(path, "%PDF-1.4 a report", &error));
        EXPECT_EQ(error, path + QStringLiteral(": not a regular file (a device, a pipe or a socket), which is never replaced"));
        EXPECT_EQ(idOf(QFileInfo(path).canonicalFilePath()), before);
        EXPECT_NE(before.type, mode_t(S_IFREG));
    }
    EXPECT_TRUE(temporariesIn(dir.path()).isEmpty());
    ::close(sock);
}

TEST(OwnDatabaseOutput, HrReportRefusesToWriteItsPdfOverTheDatabaseItReads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString db = folder + QStringLiteral("/hr.db");
    QString error;
    ASSERT_TRUE(LiveSqlite::create(db, &error)) << qPrintable(error);
    Db::closeAllConnections(); // the tool reads the file on its own
    const QString templ = folder + QStringLiteral("/Months.fr3");
    {
        QFile f(templ);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<report title='Months'><data name='HRDB'/>"
                "<detail height='5'><text x='0' y='0' w='20' h='5'>[ID]</text><text x='20' y='0' w='60' h='5'>[Name]</text>"
                "</detail></report>");
    }
    const auto run = [&](const QString &output, QString *stderrText) {
        QProcess tool;
        tool.start(QStringLiteral(HR_REPORT_TOOL), {templ, output, QStringLiteral("--db"), db, QStringLiteral("--sql"),
                                                    QStringLiteral("SELECT ID, Name FROM Month ORDER BY ID")});
        EXPECT_TRUE(tool.waitForFinished(60000));
        *stderrText = QString::fromLocal8Bit(tool.readAllStandardError());
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    };
    const FileId before = idOf(db);
    for (const QString &output : namesOfTheDatabase(folder, db)) {
        SCOPED_TRACE(qPrintable(output));
        QString said;
        EXPECT_EQ(run(output, &said), 1) << qPrintable(said);
        EXPECT_TRUE(said.contains(output + QStringLiteral(": the database the program has open"))) << qPrintable(said);
    }
    EXPECT_EQ(idOf(db), before);
    EXPECT_FALSE(QFile::exists(db + QStringLiteral("-journal")));
    EXPECT_TRUE(temporariesIn(folder).isEmpty());
    EXPECT_EQ(LiveSqlite::monthsFromOtherProcess(db), QStringLiteral("13"));

    // The same query into a file of its own is written.
    QString said;
    EXPECT_EQ(run(folder + QStringLiteral("/months.pdf"), &said), 0) << qPrintable(said);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/months.pdf")).size() > 0);
}
