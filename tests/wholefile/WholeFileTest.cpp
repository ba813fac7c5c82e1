// The one writer of whole files, and every writer of the libraries through it, on a small device
// that is full: an older file stays whole, no temporary is left, the reason says the disk is
// full, and the writer answers false; files of a few bytes (below any write buffer) and of
// several hundred kilobytes alike.
#include "WholeFile.h"
#include "Admin.h"
#include "FullDevice.h"
#include "RecordFile.h"
#include "Report.h"
#include "RowsetXml.h"
#include "SimulatedTerminal.h"
#include "Template.h"
#include "TemplateDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString &path)
{
    // An unreadable or missing file gives an empty array, so a comparison with the older content
    // fails instead of the test stopping.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opens, every byte is written and the flush succeeds; files are set
    // up with a plain QFile, apart from the writer under test.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

// A template of one page: a box alone (a PDF of a few kilobytes, an XML of a few hundred bytes),
// or, for a large template, texts enough for some hundred kilobytes of XML.
QByteArray templateXml(bool large)
{
    // The data element's name is the one fill binds its rows to with setData.
    QByteArray xml = "<report title='Staff'><data name='HRDB'/>";
    if (large) {
        xml += "<reportHeader height='250'>";
        // Texts fill 8 columns 22 apart and rows 4 apart, wrapping every 60 rows (480 texts): i=9
        // sits at x=22, y=4, and i=480 is back at y=0.
        for (int i = 0; i < 3500; ++i)
            xml += QStringLiteral("<text name='T%1' x='%2' y='%3' w='20' h='4'>Column %1</text>")
                       .arg(i)
                       .arg(i % 8 * 22)
                       .arg(i / 8 % 60 * 4)
                       .toUtf8();
        xml += "</reportHeader>";
    }
    xml += "<detail height='5'><box x='0' y='0' w='20' h='4'/></detail></report>";
    return xml;
}

// A report for the exports: one line (a box) for a file of a few kilobytes, or rows of texts.
void fill(Reports::Report &r, int rows)
{
    QString error;
    // One row or fewer reuses the small box template, which has no fields; more rows get a detail
    // band of three texts bound to the columns ID, Name and Note.
    const QByteArray xml = rows <= 1 ? templateXml(false)
                                     : "<report title='Staff'><data name='HRDB'/><detail height='5'>"
                                       "<text x='0' y='0' w='20' h='5'>[ID]</text><text x='20' y='0' w='80' h='5'>[Name]</text>"
                                       "<text x='100' y='0' w='80' h='5'>[Note]</text></detail></report>";
    // A failed load is recorded with its reason and the test goes on.
    EXPECT_TRUE(r.loadFromData(xml, QString(), &error)) << qPrintable(error);
    // The column names match the bracketed fields in the template above.
    Reports::DataSet data{{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Note")}, {}};
    // Row values vary so that rows differ from each other: for i=1, Name is "Employee number 7919"
    // and Note is "note 4738 of branch 1".
    for (int i = 0; i < rows; ++i)
        data.rows << QVariantList{i, QStringLiteral("Employee number %1").arg(i * 7919 % 100003),
                                  QStringLiteral("note %1 of branch %2").arg(i * 104729 % 99991).arg(i % 17)};
    r.setData(QStringLiteral("HRDB"), data);
}

LogTable punches(int rows)
{
    LogTable t;
    // The first field cycles through 200..699; the others cycle within 1..12, 1..28, 0..23 and
    // 0..59.
    for (int i = 0; i < rows; ++i)
        t.append(LogTable::record(200 + i % 500, 5, 2024, 1 + i % 12, 1 + i % 28, i % 24, i % 60));
    return t;
}

// A writer of the libraries: writes a small or a large file to path; false with the reason.
struct Writer {
    // Used in SCOPED_TRACE to name the failing writer.
    const char *name;
    // The only name that may remain on the device after either write.
    const char *file;
    // Given the path and the size wanted; it answers false and fills error when the write fails.
    std::function<bool(const QString &path, bool large, QString *error)> write;
};

const std::vector<Writer> &writers()
{
    // Built once, on the first call. For each entry, the small case must stay under 16 KiB and the
    // large case must exceed 200 KiB.
    static const std::vector<Writer> all = {
        {"the whole-file writer", "plain.txt",
         [](const QString &path, bool large, QString *error) {
             return WholeFile::write(path, large ? QByteArray(400 * 1024, 'x') : QByteArray("12345"), error);
         }},
        {"record file (pending, fallback, Para ficheiro, kept aside)", "gate.TESSIP",
         [](const QString &path, bool large, QString *error) {
             return RecordFile::write(path, punches(large ? 20000 : 5), error);
         }},
        {"template saved by the report", "Staff.fr3",
         [](const QString &path, bool large, QString *error) {
             Reports::Report r;
             QString why;
             // The load uses its own error text, so that the writer's error holds only the save's
             // reason.
             EXPECT_TRUE(r.loadFromData(templateXml(large), QString(), &why)) << qPrintable(why);
             return r.saveToFile(path, error);
         }},
        {"template saved by the designer", "Designed.fr3",
         [](const QString &path, bool large, QString *error) {
             std::optional<Reports::Template> t = Reports::Template::parse(templateXml(large), QString(), nullptr);
             Reports::TemplateDocument doc(*t, QString(), QString());
             return doc.saveAs(path, error);
         }},
        {"PDF export", "Staff.pdf",
         [](const QString &path, bool large, QString *error) {
             Reports::Report r;
             // A template of one box for the small case; 4000 rows of three texts for the large
             // one.
             fill(r, large ? 4000 : 1);
             return r.exportPdf(path, error);
         }},
        {"Excel export", "Staff.xlsx",
         [](const QString &path, bool large, QString *error) {
             Reports::Report r;
             fill(r, large ? 20000 : 1);
             return r.exportXlsx(path, error);
         }},
        {"XML rowset export", "Salary.xml",
         [](const QString &path, bool large, QString *error) {
             const QList<RowsetXml::Column> columns{{QStringLiteral("ID"), RowsetXml::Type::Int},
                                                    {QStringLiteral("Name"), RowsetXml::Type::String}};
             QList<QVariantList> rows;
             for (int i = 0; i < (large ? 5000 : 1); ++i)
                 rows << QVariantList{i, QStringLiteral("Employee number %1 of the head office").arg(i)};
             return RowsetXml::save(path, columns, rows, error);
         }},
        {"simulated terminal", "gate-5.json",
         [](const QString &path, bool large, QString *error) {
             Terminals::SimulatedTerminal t(5);
             t.enrol(201, QString());
             // The small case saves the enrolment alone; the large one adds 6000 punches one
             // minute apart.
             for (int i = 0; i < (large ? 6000 : 0); ++i)
                 t.punch(201, QDateTime(QDate(2024, 1, 1), QTime(6, 0)).addSecs(qint64(i) * 60));
             return t.save(path, error);
         }},
    };
    return all;
}

} // namespace

TEST(WholeFileWriter, EveryWriterOnAFullDeviceKeepsTheOlderFileWholeAndSaysWhy)
{
    for (const Writer &w : writers()) {
        for (const bool large : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (large ? ", large" : ", small"));

            // Each writer and size gets a fresh device, so nothing carries over between cases.
            FullDevice device;
            ASSERT_TRUE(device.isValid()) << qPrintable(device.why());
            const QString path = device.filePath(QLatin1String(w.file));
            const QByteArray older = "an older file that must stay whole";
            // The older file is written before the device fills, so there is something to be kept
            // whole.
            ASSERT_TRUE(writeFile(path, older));

            device.fill();
            QString error;
            const bool written = w.write(path, large, &error);
            // Room is given back before any check, so the checks and the second write run with
            // space.
            device.release();
            EXPECT_FALSE(written);
            EXPECT_EQ(readFile(path), older);
            EXPECT_EQ(device.files(), QStringList{QLatin1String(w.file)}) << "no temporary is left";
            // The reason must start with the path and a colon and must contain the system's text
            // for a full disk.
            EXPECT_TRUE(error.startsWith(path + QStringLiteral(": "))) << qPrintable(error);
            EXPECT_TRUE(error.contains(device.fullText())) << qPrintable(error);

            // With room again the same write replaces the file, leaving nothing beside it.
            ASSERT_TRUE(w.write(path, large, &error)) << qPrintable(error);
            const qint64 size = QFileInfo(path).size();
            // The two sizes cover two cases: a small file fits in a write buffer, so the failure
            // shows only when the buffer is flushed or the file closed, while a large one fails in
            // the middle of writing.
            if (large) {
                EXPECT_GT(size, 200 * 1024);
            } else {
                EXPECT_LT(size, 16 * 1024) << "below the write buffer of a buffered file";
            }
            // A changed content shows the older file was really replaced.
            EXPECT_NE(readFile(path), older);
            EXPECT_EQ(device.files(), QStringList{QLatin1String(w.file)});
        }
    }
}

TEST(WholeFileWriter, TheDemonstrationsReportFolderIsCopiedWholeOrNotAtAll)
{
    QTemporaryDir source;
    ASSERT_TRUE(source.isValid());
    ASSERT_TRUE(writeFile(source.filePath(QStringLiteral("Staff.fr3")), templateXml(false)));
    // 300 KiB cannot fit once the device is full.
    ASSERT_TRUE(writeFile(source.filePath(QStringLiteral("LOGO.JPG")), QByteArray(300 * 1024, 'j')));
    FullDevice device;
    ASSERT_TRUE(device.isValid()) << qPrintable(device.why());
    const QString to = device.filePath(QStringLiteral("demo-reports"));
    // The folder exists before the fill, so the copy itself is what fails.
    ASSERT_TRUE(QDir().mkpath(to));

    device.fill();
    QString error;
    const bool copied = Db::Admin::copyReportFolder(source.path(), to, &error);
    device.release();
    EXPECT_FALSE(copied);
    EXPECT_TRUE(error.contains(device.fullText())) << qPrintable(error);
    // Hidden names count, so a dot-prefixed temporary left behind would make this list non-empty.
    EXPECT_TRUE(QDir(to).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no part of a file, no temporary";

    ASSERT_TRUE(Db::Admin::copyReportFolder(source.path(), to, &error)) << qPrintable(error);
    EXPECT_EQ(readFile(QDir(to).filePath(QStringLiteral("LOGO.JPG"))), QByteArray(300 * 1024, 'j'));
    EXPECT_EQ(QDir(to).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("LOGO.JPG"), QStringLiteral("Staff.fr3")}));
}

TEST(WholeFileWriter, ALinkKeepsPointingAtTheFileItNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(writeFile(real, "old"));
    // An unusual mode, so a replacement created with default permissions would show up as a
    // difference.
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link(real, link));
    // Read back after being set, so the comparison uses what the file system really holds.
    const QFile::Permissions own = QFile::permissions(real);
    QString error;
    ASSERT_TRUE(WholeFile::write(link, "new", &error)) << qPrintable(error);
    // The link must still be a link: the new content goes to the file it names, not over the link.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(real), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(real), own) << "a replaced file keeps its permissions";
    // QDir::System also lists broken symlinks on Unix, so a link left pointing at nothing would be
    // caught.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("link.txt"), QStringLiteral("real.txt")}));
}

TEST(WholeFileWriter, NamesThatCannotBeWrittenAreRefusedWithTheirReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        // The system's words, in the language of the office's locale.
        {dir.filePath(QStringLiteral("no-such-folder/a.txt")), qt_error_string(ENOENT)},
        {dir.filePath(QStringLiteral("folder")), qt_error_string(EISDIR)},
        {QString(), QStringLiteral("no file name")},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(WholeFile::write(c.path, "x", &error)) << qPrintable(c.path);
        // Each error is the path, ": ", then the reason; for the empty path the error begins with
        // ": ".
        EXPECT_EQ(error, c.path + QStringLiteral(": ") + c.reason);
    }
    // A refused name leaves no file and no temporary; the folder itself is not listed, as only
    // files are asked for.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

TEST(WholeFileWriter, AFileInMemoryGivesBackWhatWasWrittenToItByName)
{
    WholeFile::MemoryFile memory;
    ASSERT_TRUE(memory.isValid()) << qPrintable(memory.error());
    const QByteArray bytes(300 * 1024 + 7, 'm');
    // Round one writes 500 KiB; round two opens with Truncate and writes 300 KiB plus 7, and only
    // that must come back.
    for (int round = 0; round < 2; ++round) { // a second writer truncates it as a file would be
        QFile f(memory.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(f.errorString());
        ASSERT_EQ(f.write(round == 0 ? QByteArray(500 * 1024, 'z') : bytes), round == 0 ? 500 * 1024 : bytes.size());
    }
    QByteArray back;
    ASSERT_TRUE(memory.read(back));
    EXPECT_EQ(back, bytes);
    // A temporary is named with a dot, the target's name, a varying part and ".tmp".
    EXPECT_TRUE(WholeFile::isTemporaryName(QStringLiteral(".gate.TESSIP.k3j9x2.tmp")));
    EXPECT_FALSE(WholeFile::isTemporaryName(QStringLiteral("gate.TESSIP")));
}
