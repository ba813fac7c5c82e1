/*
 * Exercises report printing end to end against a throwaway staff table, on each database engine
 * the fixture is instantiated for. SetUp fills TestStaff with twelve rows and writes templates, a
 * logo and a differently cased local template into two temporary folders. It then points
 * BasData::ReportPath and the local report folder at them, and TearDown puts the edition and the
 * local-reading flag back. RunReport is observed through m_engine's recorded previews and
 * TestPrompter's shown messages, and UploadReport through the Reports table. The last two tests
 * drive the hr-report command-line tool and the shipped report folder directly.
 */
#include "BasData.h"
#include "BasMain.h"
#include "BasReportRun.h"
#include "Db.h"
#include "Edition.h"
#include "FixedClock.h"
#include "RecordingEngine.h"
#include "TestDatabase.h"
#include "TestPrompter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

using namespace BasReport;

namespace {

// Minimal template: %1 becomes the title through QByteArray::replace, Picture1 is the element
// whose presence the previews report as hasLogo, HRDB is the data element behind hasData, and the
// detail band prints ID and Name.
const char *kTemplate = R"(<report title="%1">
  <data name="HRDB"/>
  <reportHeader height="20"><picture name="Picture1" x="0" y="0" w="30" h="15"/></reportHeader>
  <detail height="5"><text x="0" y="0" w="20" h="5">[ID]</text><text x="20" y="0" w="60" h="5">[Name]</text></detail>
</report>)";

// Writes the bytes as they are, with no text conversion, so binary content such as a leading NUL
// reaches the file; failing to open is recorded as a test failure.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Parameterized over database engines; the temporary folders and the recording engine are members,
// so each test starts with fresh ones.
class ReportRunnerTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // When the base setup failed or was skipped there is no connection to build on, so nothing
        // further is attempted.
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        BasMain::CurrentLanguageID = 1;
        ReadReportsLocally = false;
        // expandDdl turns the {int}, {text}, {date} and {money} placeholders into the current
        // dialect's types, so one statement serves every engine.
        ASSERT_TRUE(Db::exec(Db::dialect().expandDdl(QStringLiteral(
                                 "CREATE TABLE TestStaff (ID {int} PRIMARY KEY, Name {text}, Ponto {text}, StartDate {date}, "
                                 "BaseSalary {money})")))
                        .ok);
        // Rows written out of order, so that the report's order can only come from the query.
        const int ids[] = {7, 3, 11, 1, 9, 5, 2, 10, 4, 8, 6, 12};
        // Ponto goes by parity (odd North, even South), StartDate is the id-th of January 2020 and
        // BaseSalary is 1000 + id*100.5. Name letters come from (id*5)%12, and since 5 and 12
        // share no factor the twelve ids give twelve distinct letters (id 7 gives 35%12=11, 'L'),
        // so ordering by Name is strict.
        for (int id : ids) {
            ASSERT_TRUE(Db::exec(Db::SqlText(QStringLiteral("INSERT INTO TestStaff VALUES (?, ?, ?, ?, ?)"),
                                             {id, QStringLiteral("Person %1").arg(QChar('A' + (id * 5) % 12)),
                                              id % 2 ? QStringLiteral("North") : QStringLiteral("South"), QDate(2020, 1, id),
                                              1000 + id * 100.5}))
                            .ok);
        }
        ASSERT_TRUE(m_folder.isValid() && m_local.isValid());
        // Staff.fr3 sits in the report folder under one title and staff.FR3 in the local folder
        // under another, differing in case, so a test can tell by title which folder a run used
        // and that lookups ignore case.
        writeFile(m_folder.filePath(QStringLiteral("Staff.fr3")), QByteArray(kTemplate).replace("%1", "Staff"));
        writeFile(m_folder.filePath(QStringLiteral("NoLogo.fr3")), "<report><data name='HRDB'/></report>");
        writeFile(m_folder.filePath(QStringLiteral("NoData.fr3")), "<report><detail height='5'/></report>");
        QImage logo(20, 10, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        ASSERT_TRUE(logo.save(m_folder.filePath(QStringLiteral("logo.jpg")), "JPG")); // found whatever its case
        writeFile(m_local.filePath(QStringLiteral("staff.FR3")), QByteArray(kTemplate).replace("%1", "Local staff"));
        // Ends with a separator here; one test later removes it to check the path is still joined
        // correctly.
        BasData::ReportPath = m_folder.path() + QLatin1Char('/');
        SetLocalReportFolder(m_local.path() + QLatin1Char('/'));
    }
    // Edition, local-reading flag and local folder are process-wide, so they are reset before the
    // next test.
    void TearDown() override
    {
        SetLocalReportFolder(QString());
        ReadReportsLocally = false;
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    QList<int> idsOf(const Reports::DataSet &ds) const
    {
        QList<int> out;
        // Reads each row's ID in the data set's own order, which is what the order checks compare.
        const int c = ds.indexOf(QStringLiteral("ID"));
        for (const QVariantList &r : ds.rows)
            out << r.value(c).toInt();
        return out;
    }

    // m_folder plays BasData::ReportPath and m_local the local report folder; both are removed
    // with the fixture.
    QTemporaryDir m_folder, m_local;
    RecordingEngine m_engine;
};
HR_INSTANTIATE_ENGINES(ReportRunnerTest);

TEST_P(ReportRunnerTest, RptTmpHoldsTheSelectedRowsInTheCallersOrder)
{
    TestPrompter p;
    FixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    // Upper-case template name, select and source padded with spaces, and a condition with two
    // bound values. BaseSalary > 1400 needs id >= 4 (4*100.5 = 402) and North keeps odd ids,
    // leaving 5, 7, 9, 11. Their letters are B, L, J, H, so Name descending gives 7, 9, 11, 5.
    RunReport(QStringLiteral("STAFF.FR3"), QStringLiteral("SELECT ID, Name, BaseSalary "), QStringLiteral(" TestStaff "),
              Db::SqlText(QStringLiteral(" WHERE BaseSalary > ? AND Ponto = ? ORDER BY Name DESC, ID"),
                          {1400, QStringLiteral("North")}));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    const auto shown = m_engine.previews();
    ASSERT_EQ(shown.size(), 1);
    // The file found is the one on disk, Staff.fr3, though STAFF.FR3 was asked for.
    EXPECT_TRUE(shown[0].templatePath.endsWith(QStringLiteral("/Staff.fr3"))) << qPrintable(shown[0].templatePath);
    EXPECT_TRUE(shown[0].hasLogo);

    Db::Recordset expected;
    ASSERT_TRUE(Db::query(
        Db::SqlText(QStringLiteral("SELECT ID FROM TestStaff WHERE BaseSalary > ? AND Ponto = ? ORDER BY Name DESC, ID"),
                    {1400, QStringLiteral("North")}),
        expected));
    QList<int> want;
    for (int i = 0; i < expected.rowCount(); ++i)
        want << expected.value(i, 0).toInt();
    ASSERT_GE(want.size(), 3);
    // Compared with the same query run directly, so the check holds whatever collation the engine
    // uses.
    EXPECT_EQ(idsOf(shown[0].rows), want);
    // Three fields: only the selected columns reach the report.
    EXPECT_EQ(shown[0].rows.fields.size(), 3);

    // RptTmp itself, on this connection, holds exactly those rows.
    Db::Recordset tmp;
    ASSERT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT ID FROM RptTmp ORDER BY ID")), tmp));
    QList<int> inTable;
    for (int i = 0; i < tmp.rowCount(); ++i)
        inTable << tmp.value(i, 0).toInt();
    // RptTmp was read ordered by ID, so the expected ids are sorted before comparing contents.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(inTable, want);

    // A second report replaces the rows of the first and becomes the report object.
    RunReport(QStringLiteral("Staff.fr3"), QStringLiteral("SELECT * "), QStringLiteral("TestStaff"),
              Db::SqlText(QStringLiteral(" WHERE ID IN ") + Db::intList({12, 2, 5}) + QStringLiteral(" ORDER BY ID DESC")));
    ASSERT_EQ(m_engine.previews().size(), 2);
    EXPECT_EQ(idsOf(m_engine.previews()[1].rows), (QList<int>{12, 5, 2}));
    // Three rows, not 4 + 3: the second run replaces RptTmp's contents rather than adding to them.
    EXPECT_EQ(Db::scalar(Db::SqlText(QStringLiteral("SELECT COUNT(*) FROM RptTmp"))).toInt(), 3);
    ASSERT_TRUE(ReportObject());
    EXPECT_EQ(ReportObject()->rows().rows.size(), 3);
}

TEST_P(ReportRunnerTest, WrongConditionShowsTheFailureAndNoPreview)
{
    // Language 1 and then 0 check the closing message in each language; a fresh TestPrompter per
    // round keeps the message counts separate.
    for (int language : {1, 0}) {
        BasMain::CurrentLanguageID = language;
        TestPrompter p;
        RunReport(QStringLiteral("Staff.fr3"), QStringLiteral("SELECT * "), QStringLiteral("TestStaff"),
                  Db::SqlText(QStringLiteral(" WHERE NoSuchColumn = ?"), {1}));
        EXPECT_TRUE(m_engine.previews().isEmpty());
        // Three messages: the engine's error naming the column, a fixed general text, then the
        // localized report failure with an exclamation icon.
        ASSERT_EQ(p.shown.size(), 3);
        EXPECT_TRUE(p.shown[0].text.contains(QStringLiteral("nosuchcolumn"), Qt::CaseInsensitive)) << qPrintable(p.shown[0].text);
        EXPECT_EQ(p.shown[1].text, QStringLiteral("General system error."));
        EXPECT_EQ(p.shown[2].text, language ? QStringLiteral("Requested report failed.\nPlease try again.")
                                            : QStringLiteral("Relatorio faliou.\nPor favor tenta novamente."));
        EXPECT_EQ(p.shown[2].icon, MsgIcon::Exclamation);
        // A failed run must not leave a transaction open on this connection.
        EXPECT_FALSE(Db::inOpenTransaction());
    }
    // A wrong source fails the same way; the next report works again.
    TestPrompter p;
    RunReport(QStringLiteral("Staff.fr3"), QStringLiteral("SELECT * "), QStringLiteral("NoSuchView"), Db::SqlText());
    EXPECT_EQ(p.shown.size(), 3);
    RunReport(QStringLiteral("Staff.fr3"), QStringLiteral("SELECT * "), QStringLiteral("TestStaff"), Db::SqlText());
    // Only the last run previews, so a failure adds no preview and does not block the next report.
    ASSERT_EQ(m_engine.previews().size(), 1);
    EXPECT_EQ(m_engine.previews()[0].rows.rows.size(), 12);
}

TEST_P(ReportRunnerTest, EmptyResultStillPreviews)
{
    TestPrompter p;
    RunReport(QStringLiteral("Staff.fr3"), QStringLiteral("SELECT * "), QStringLiteral("TestStaff"),
              Db::SqlText(QStringLiteral(" WHERE ID IN ") + Db::intList({})));
    EXPECT_TRUE(p.shown.isEmpty());
    ASSERT_EQ(m_engine.previews().size(), 1);
    EXPECT_TRUE(m_engine.previews()[0].rows.rows.isEmpty());
    // All five TestStaff columns are still reported though the empty id list selects no row.
    EXPECT_EQ(m_engine.previews()[0].rows.fields.size(), 5);
}

TEST_P(ReportRunnerTest, MissingTemplateLogoOrObjectsAreSilent)
{
    TestPrompter p;
    // An unknown template gives neither a preview nor a message; p stays empty through the whole
    // test.
    RunReport(QStringLiteral("Nowhere.fr3"), QStringLiteral("SELECT * "), QStringLiteral("TestStaff"), Db::SqlText());
    EXPECT_TRUE(m_engine.previews().isEmpty());
    // A template without Picture1, and one without HRDB, still preview.
    RunReport(QStringLiteral("NoLogo.fr3"), QStringLiteral("SELECT * "), QStringLiteral("TestStaff"), Db::SqlText());
    RunReport(QStringLiteral("NoData.fr3"), QStringLiteral("SELECT * "), QStringLiteral("TestStaff"), Db::SqlText());
    ASSERT_EQ(m_engine.previews().size(), 2);
    EXPECT_FALSE(m_engine.previews()[0].hasLogo) << qPrintable(m_engine.previews()[0].templatePath);
    EXPECT_EQ(m_engine.previews()[0].rows.rows.size(), 12);
    EXPECT_FALSE(m_engine.previews()[1].hasData);
    // Without the logo file the report shows without logo.
    ASSERT_TRUE(QFile::remove(m_folder.filePath(QStringLiteral("logo.jpg"))));
    RunReport(QStringLiteral("Staff.fr3"), QStringLiteral("SELECT * "), QStringLiteral("TestStaff"), Db::SqlText());
    ASSERT_EQ(m_engine.previews().size(), 3);
    EXPECT_FALSE(m_engine.previews()[2].hasLogo);
    EXPECT_EQ(m_engine.previews()[2].rows.rows.size(), 12);
    // A report folder without its final separator still finds its templates.
    BasData::ReportPath = m_folder.path();
    RunReport(QStringLiteral("Staff.fr3"), QStringLiteral("SELECT * "), QStringLiteral("TestStaff"), Db::SqlText());
    // ReportPath now lacks the final '/'; the count reaching 4 shows Staff.fr3 was still found.
    EXPECT_EQ(m_engine.previews().size(), 4);
    // A name that tries to leave the folder finds nothing.
    RunReport(QStringLiteral("../") + QDir(m_folder.path()).dirName() + QStringLiteral("/Staff.fr3"), QStringLiteral("SELECT * "),
              QStringLiteral("TestStaff"), Db::SqlText());
    // ../<folder name>/Staff.fr3 would lead back to the same file, yet no preview is added, so a
    // name climbing out of the folder is not followed.
    EXPECT_EQ(m_engine.previews().size(), 4);
    EXPECT_TRUE(p.shown.isEmpty());
}

TEST_P(ReportRunnerTest, CorlanthReadsLocalTemplatesOnlyWhileTheItemIsChecked)
{
    TestPrompter p;
    // Corlanth takes the local staff.FR3 (title Local staff) only while ReadReportsLocally is set,
    // and returns to the folder once it is cleared; Pelmora ignores the flag.
    const struct {
        Edition edition;
        bool local;
        const char *title;
    } cases[] = {
        {Edition::Corlanth, false, "Staff"},
        {Edition::Corlanth, true, "Local staff"},
        {Edition::Corlanth, false, "Staff"},
        {Edition::Pelmora, true, "Staff"},
    };
    // Counts previews so far; each case must add exactly one.
    int n = 0;
    for (const auto &c : cases) {
        setEdition(c.edition);
        ReadReportsLocally = c.local;
        RunReport(QStringLiteral("Staff.fr3"), QStringLiteral("SELECT * "), QStringLiteral("TestStaff"), Db::SqlText());
        ASSERT_EQ(m_engine.previews().size(), ++n);
        const auto &s = m_engine.previews().last();
        EXPECT_EQ(s.title, QString::fromLatin1(c.title));
        EXPECT_TRUE(s.hasLogo) << "the logo always comes from the report folder";
    }
    EXPECT_TRUE(p.shown.isEmpty());
}

TEST_P(ReportRunnerTest, UploadKeepsIdAndInitialNameOnASecondUpload)
{
    TestPrompter p;
    const QString file = m_folder.filePath(QStringLiteral("Salary.fr3"));
    writeFile(file, "first version");
    ASSERT_TRUE(UploadReport(file, QStringLiteral("Salary.fr3")));
    Db::Recordset rs;
    ASSERT_TRUE(Db::query(Db::SqlText("SELECT ID, Name, InitialName, Note, Data FROM Reports"), rs));
    ASSERT_EQ(rs.rowCount(), 1);
    // Kept to show that the second upload updates this row instead of adding one.
    const int id = rs.value(0, QStringLiteral("ID")).toInt();
    // Note is the name without its .fr3 extension, while InitialName starts as the uploaded name.
    EXPECT_EQ(rs.value(0, QStringLiteral("Note")).toString(), QStringLiteral("Salary"));
    EXPECT_EQ(rs.value(0, QStringLiteral("InitialName")).toString(), QStringLiteral("Salary.fr3"));
    EXPECT_EQ(rs.value(0, QStringLiteral("Data")).toByteArray(), QByteArray("first version"));

    // The operators window may have renamed the row back; the upload finds it by its name.
    ASSERT_TRUE(Db::exec(Db::SqlText("UPDATE Reports SET InitialName = 'Salary (original).fr3'")).ok);
    QByteArray big(5000, 'x');
    big[0] = '\0'; // binary content survives
    writeFile(file, big);
    // After InitialName was changed, the same name is uploaded with 5000 bytes: the row keeps its
    // id and changed InitialName, and Data holds every byte.
    ASSERT_TRUE(UploadReport(file, QStringLiteral("Salary.fr3")));
    ASSERT_TRUE(Db::query(Db::SqlText("SELECT ID, Name, InitialName, Note, Data FROM Reports"), rs));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.value(0, QStringLiteral("ID")).toInt(), id);
    EXPECT_EQ(rs.value(0, QStringLiteral("InitialName")).toString(), QStringLiteral("Salary (original).fr3"));
    EXPECT_EQ(rs.value(0, QStringLiteral("Data")).toByteArray(), big);

    // A name with a quote is bound, not pasted into the SQL.
    const QString odd = m_folder.filePath(QStringLiteral("O'Neil.fr3"));
    writeFile(odd, "x");
    EXPECT_TRUE(UploadReport(odd, QStringLiteral("O'Neil.fr3")));
    EXPECT_EQ(Db::scalar(Db::SqlText(QStringLiteral("SELECT Note FROM Reports WHERE Name = ?"), {QStringLiteral("O'Neil.fr3")}))
                  .toString(),
              QStringLiteral("O'Neil"));
    EXPECT_TRUE(p.shown.isEmpty());

    // Too short a name, or a missing file, fails with its text and a critical icon.
    EXPECT_FALSE(UploadReport(file, QStringLiteral("a.b")));
    // A missing source file also fails with a critical message and adds no row, so the table keeps
    // just the Salary and O'Neil rows.
    EXPECT_FALSE(UploadReport(m_folder.filePath(QStringLiteral("missing.fr3")), QStringLiteral("missing.fr3")));
    ASSERT_EQ(p.shown.size(), 2);
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(p.shown[1].icon, MsgIcon::Critical);
    EXPECT_EQ(Db::scalar(Db::SqlText("SELECT COUNT(*) FROM Reports")).toInt(), 2);

    // Corlanth stores nothing.
    p.clear();
    setEdition(Edition::Corlanth);
    // Under Corlanth the upload returns false with an information message and the table stays at
    // two rows.
    EXPECT_FALSE(UploadReport(odd, QStringLiteral("Other.fr3")));
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].text, QStringLiteral("Não está pronto."));
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(Db::scalar(Db::SqlText("SELECT COUNT(*) FROM Reports")).toInt(), 2);
}

TEST_P(ReportRunnerTest, TwoConnectionsPrintingAtOnceSeeOnlyTheirOwnRows)
{
    TestPrompter p;
    QSemaphore ready, go;
    const int rounds = 15;
    // Builds an unstarted thread that signals ready, waits for go, then prints rounds reports
    // filtered by its own Ponto.
    auto worker = [&](const QString &ponto) {
        // ponto is captured by copy because worker's parameter is gone by the time the thread body
        // runs; the semaphores and rounds live in the test body, which outlives both threads
        // through the waits below.
        return QThread::create([&, ponto] {
            ready.release();
            go.acquire();
            for (int i = 0; i < rounds; ++i)
                RunReport(QStringLiteral("Staff.fr3"), QStringLiteral("SELECT ID, Ponto "), QStringLiteral("TestStaff"),
                          Db::SqlText(QStringLiteral(" WHERE Ponto = ? ORDER BY ID"), {ponto}));
            Db::closeAllConnections();
        });
    };
    std::unique_ptr<QThread> north(worker(QStringLiteral("North"))), south(worker(QStringLiteral("South")));
    north->start();
    south->start();
    // Both threads must reach go.acquire before either is released, so their fifteen rounds
    // overlap instead of running one after the other.
    ready.acquire(2);
    go.release(2);
    ASSERT_TRUE(north->wait(120000));
    ASSERT_TRUE(south->wait(120000));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    const auto shown = m_engine.previews();
    ASSERT_EQ(shown.size(), 2 * rounds);
    int northCount = 0;
    for (const auto &s : shown) {
        // Each Ponto has six of the twelve ids, so a row from the other thread's query would
        // change this count or the id list below.
        ASSERT_EQ(s.rows.rows.size(), 6);
        const int c = s.rows.indexOf(QStringLiteral("Ponto"));
        const QString ponto = s.rows.rows[0][c].toString();
        northCount += ponto == QLatin1String("North");
        QList<int> want;
        // North expects 1, 3, ..., 11 and South 2, 4, ..., 12.
        for (int id = ponto == QLatin1String("North") ? 1 : 2; id <= 12; id += 2)
            want << id;
        EXPECT_EQ(idsOf(s.rows), want);
        for (const QVariantList &r : s.rows.rows)
            EXPECT_EQ(r[c].toString(), ponto);
    }
    // Fifteen North previews out of thirty leaves fifteen for South.
    EXPECT_EQ(northCount, rounds);
}

TEST_P(ReportRunnerTest, ToolRendersRowsOfAQuery)
{
    // hr-report takes the database as hrdb does: an SQLite file or a libpq string.
    const QString database = TestDatabase::commandLineTarget(m_target);
    Db::closeAllConnections(); // SQLite: let the tool read the file on its own
    const QString pdf = m_folder.filePath(QStringLiteral("out.pdf"));
    QProcess tool;
    // Arguments are the template, the output PDF, the --db target and the --sql query; the tool
    // reads the database itself.
    tool.start(QStringLiteral(HR_REPORT_TOOL),
               {m_folder.filePath(QStringLiteral("Staff.fr3")), pdf, QStringLiteral("--db"), database, QStringLiteral("--sql"),
                QStringLiteral("SELECT ID, Name FROM TestStaff ORDER BY ID")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // The first 'Person' marks the first detail row; a '12 ' after it fits the last id printed in
    // query order.
    const qsizetype first = out.indexOf(QStringLiteral("Person")), twelfth = out.indexOf(QStringLiteral("12 "));
    EXPECT_GE(first, 0) << qPrintable(out);
    EXPECT_GT(twelfth, first) << qPrintable(out);

    // A wrong query fails with the engine's reason.
    QProcess bad;
    bad.start(QStringLiteral(HR_REPORT_TOOL), {m_folder.filePath(QStringLiteral("Staff.fr3")), pdf, QStringLiteral("--db"),
                                               database, QStringLiteral("--sql"), QStringLiteral("SELECT * FROM NoSuchTable")});
    ASSERT_TRUE(bad.waitForFinished(60000));
    // A failing query makes the tool exit with 1 and write the engine's message, naming the table,
    // to standard error.
    EXPECT_EQ(bad.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(bad.readAllStandardError()).contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive));
}

// Checks the templates shipped in HR_REPORT_FOLDER: the main employee list must load with its HRDB
// data and Picture1, and logo.jpg must be a readable image.
TEST(ReportFolder, ShippedTemplateAndLogoLoad)
{
    Reports::Report r;
    QString error;
    ASSERT_TRUE(r.loadFromFile(QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"), &error)) << qPrintable(error);
    EXPECT_TRUE(r.hasData(QStringLiteral("HRDB")));
    EXPECT_NE(r.findElement(QStringLiteral("Picture1")), nullptr);
    const QString logo = FindFileNoCase(QStringLiteral(HR_REPORT_FOLDER), QStringLiteral("logo.jpg"));
    ASSERT_FALSE(logo.isEmpty());
    EXPECT_FALSE(QImage(logo).isNull());
    // Asked with different case, FindFileNoCase returns the path as it is cased on disk.
    EXPECT_EQ(FindFileNoCase(QStringLiteral(HR_REPORT_FOLDER), QStringLiteral("employees MAIN list.FR3")),
              QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"));
}
