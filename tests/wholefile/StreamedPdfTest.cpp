// A large PDF (and a workbook, an XML rowset) goes to its file as it is made, through a temporary beside it: a
// device that fills up part way through, or a kill at any moment, leaves the older file whole or
// the new one whole, never a cut one; and what a killed write left beside the file is removed by
// the next write of the same file, while a temporary that a live writer holds stays.
#include "FullDevice.h"
#include "Report.h"
#include "RowsetXml.h"
#include "WholeFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

const char *kTemplate = "<report title='Staff'><data name='HRDB'/><detail height='5'>"
                        "<text x='0' y='0' w='20' h='5'>[ID]</text><text x='20' y='0' w='80' h='5'>[Name]</text>"
                        "<text x='100' y='0' w='80' h='5'>[Note]</text></detail></report>";

void fill(Reports::Report &r, int rows)
{
    QString error;
    EXPECT_TRUE(r.loadFromData(kTemplate, QString(), &error)) << qPrintable(error);
    Reports::DataSet data{{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Note")}, {}};
    for (int i = 0; i < rows; ++i)
        data.rows << QVariantList{i, QStringLiteral("Employee number %1").arg(i * 7919 % 100003),
                                  QStringLiteral("note %1 of branch %2").arg(i * 104729 % 99991).arg(i % 17)};
    r.setData(QStringLiteral("HRDB"), data);
}

// A PDF written to its end: its first bytes, its end mark, and the cross-reference table where
// its last lines say.
bool isWholePdf(const QByteArray &pdf)
{
    const QByteArray tail = pdf.trimmed();
    const qsizetype mark = tail.lastIndexOf("startxref");
    if (!pdf.startsWith("%PDF-") || !tail.endsWith("%%EOF") || mark < 0)
        return false;
    const qint64 table = tail.mid(mark + 9, tail.size() - 5 - mark - 9).trimmed().toLongLong();
    return table > 0 && pdf.mid(table, 4) == "xref";
}

QStringList temporariesIn(const QString &folder)
{
    QStringList out;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (WholeFile::isTemporaryName(name))
            out << name;
    return out;
}

} // namespace

TEST(StreamedPdf, ADeviceThatFillsPartWayKeepsTheOlderFileWholeAndSaysWhy)
{
    const struct {
        const char *name;
        const char *file;
        std::function<bool(const QString &, QString *)> write;
    } writers[] = {
        {"PDF export", "Staff.pdf",
         [](const QString &path, QString *error) {
             Reports::Report r;
             fill(r, 12000);
             return r.exportPdf(path, error);
         }},
        {"Excel export", "Staff.xlsx",
         [](const QString &path, QString *error) {
             Reports::Report r;
             fill(r, 60000);
             return r.exportXlsx(path, error);
         }},
        {"XML rowset export", "Salary.xml",
         [](const QString &path, QString *error) {
             const QList<RowsetXml::Column> columns{{QStringLiteral("ID"), RowsetXml::Type::Int},
                                                    {QStringLiteral("Name"), RowsetXml::Type::String}};
             QList<QVariantList> rows;
             for (int i = 0; i < 40000; ++i)
                 rows << QVariantList{i, QStringLiteral("Employee number %1 of the head office").arg(i)};
             return RowsetXml::save(path, columns, rows, error);
         }},
    };
    constexpr qint64 room = 256 * 1024;
    for (const auto &w : writers) {
        SCOPED_TRACE(w.name);
        FullDevice device(8 << 20);
        ASSERT_TRUE(device.isValid()) << qPrintable(device.why());
        const QString path = device.filePath(QLatin1String(w.file));
        const QByteArray older = "an older file that must stay whole";
        ASSERT_TRUE(writeFile(path, older));

        device.fill(room);
        ASSERT_TRUE(device.isValid()) << qPrintable(device.why());
        QString error;
        const bool written = w.write(path, &error);
        device.release();
        EXPECT_FALSE(written);
        EXPECT_EQ(readFile(path), older);
        EXPECT_EQ(device.files(), QStringList{QLatin1String(w.file)}) << "no temporary is left";
        EXPECT_TRUE(error.startsWith(path + QStringLiteral(": "))) << qPrintable(error);
        EXPECT_TRUE(error.endsWith(device.fullText())) << qPrintable(error);

        // With room again the file is written, larger than the room it had: the failure above came
        // part way through the writes.
        ASSERT_TRUE(w.write(path, &error)) << qPrintable(error);
        EXPECT_GT(QFileInfo(path).size(), room);
        EXPECT_EQ(device.files(), QStringList{QLatin1String(w.file)});
    }
}

TEST(StreamedPdf, AKilledExportLeavesTheOlderFileOrTheNewOneAndTheNextWriteClearsWhatItLeft)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString templ = dir.filePath(QStringLiteral("Staff.fr3"));
    ASSERT_TRUE(writeFile(templ, kTemplate));
    QByteArray csv = "ID,Name,Note\n";
    for (int i = 0; i < 15000; ++i)
        csv += QStringLiteral("%1,Employee number %2,note %3\n").arg(i).arg(i * 7919 % 100003).arg(i * 104729 % 99991).toUtf8();
    const QString rows = dir.filePath(QStringLiteral("staff.csv"));
    ASSERT_TRUE(writeFile(rows, csv));
    const QString out = QDir(dir.filePath(QStringLiteral("out"))).absolutePath();
    ASSERT_TRUE(QDir().mkpath(out));
    const QString pdf = out + QStringLiteral("/Staff.pdf");
    const QByteArray older = "an older file that must stay whole";
    ASSERT_TRUE(writeFile(pdf, older));
    const auto start = [&](QProcess &tool) {
        tool.start(QStringLiteral(HR_REPORT_TOOL), {templ, pdf, QStringLiteral("--csv"), rows});
        EXPECT_TRUE(tool.waitForStarted(30000));
    };

    // Killed as soon as its temporary is there, some time into the pages, and near or after the end.
    int leftBehind = 0;
    for (const int afterMs : {0, 300, 1200, 4000}) {
        SCOPED_TRACE(afterMs);
        QProcess tool;
        start(tool);
        QElapsedTimer clock;
        clock.start();
        while (temporariesIn(out).isEmpty() && tool.state() == QProcess::Running && clock.elapsed() < 60000)
            QThread::usleep(500);
        QThread::msleep(afterMs);
        if (tool.state() == QProcess::Running && tool.processId() > 0)
            ::kill(pid_t(tool.processId()), SIGKILL);
        tool.waitForFinished(30000);
        const QByteArray now = readFile(pdf);
        if (now != older) {
            EXPECT_TRUE(isWholePdf(now)) << "a cut PDF of " << now.size() << " bytes";
        }
        leftBehind = std::max(leftBehind, int(temporariesIn(out).size()));
        EXPECT_LE(temporariesIn(out).size(), 1) << "the kill before removed the temporary it found";
    }
    EXPECT_GE(leftBehind, 1) << "no kill came while the PDF was being written";

    // The next write of the file removes what a killed one left, and puts a whole PDF in place.
    QProcess tool;
    start(tool);
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(isWholePdf(readFile(pdf)));
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("Staff.pdf")});
}

TEST(StreamedPdf, TheNextWriteRemovesOnlyTheTemporariesOfItsOwnFileThatNoLiveWriterHolds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("gate.TESSIP"));
    const QString dead = dir.filePath(QStringLiteral(".gate.TESSIP.k3j9x2.tmp"));
    const QString other = dir.filePath(QStringLiteral(".gate.TESSIP.old.q1w2e3.tmp")); // of another file
    ASSERT_TRUE(writeFile(dead, "left by a killed write"));
    ASSERT_TRUE(writeFile(other, "left by a killed write of another file"));
    WholeFile::Stream live;
    ASSERT_TRUE(live.begin(file)) << qPrintable(live.error());
    ASSERT_EQ(live.write("being written"), 13);
    const QString held = live.temporaryPath();

    QString error;
    ASSERT_TRUE(WholeFile::write(file, "whole", &error)) << qPrintable(error);
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(held)) << "a live writer's temporary stays";

    // The live writer still puts its file in place (the later one wins).
    ASSERT_TRUE(live.commit(&error)) << qPrintable(error);
    EXPECT_EQ(readFile(file), QByteArray("being written"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral(".gate.TESSIP.old.q1w2e3.tmp"), QStringLiteral("gate.TESSIP")}));
}
