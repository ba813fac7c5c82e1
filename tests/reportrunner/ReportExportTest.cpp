// BasReport::ExportReport: a template's page header and detail written as an Excel sheet over the
// rows of a statement, from the folder opposite to the report runner's, and no file on a failure.
#include "BasData.h"
#include "BasMain.h"
#include "BasReportRun.h"
#include "Db.h"
#include "Edition.h"
#include "TestDatabase.h"
#include "TestPrompter.h"
#include "XlsxSheetReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace BasReport;

namespace {

// Texts written out of their order on paper: the sheet takes them left to right.
const char *kExport = R"(<report title="Staff: export">
  <data name="Salary"/>
  <pageHeader height="6">
    <text x="30" y="0" w="40" h="6">Name</text>
    <text x="0" y="0" w="12" h="6">Pass</text>
    <text x="100" y="0" w="25" h="6" align="right">Base</text>
    <text x="70" y="0" w="30" h="6">Start</text>
    <text x="125" y="0" w="50" h="6">Note</text>
  </pageHeader>
  <detail height="5">
    <text x="125" y="0" w="50" h="5">[Name] ([Ponto])</text>
    <text x="30" y="0" w="40" h="5">[Name]</text>
    <text x="100" y="0" w="25" h="5" align="right">[BaseSalary|#,##0.00]</text>
    <text x="0" y="0" w="12" h="5">[ID]</text>
    <text x="70" y="0" w="30" h="5">[StartDate|dd/MM/yyyy]</text>
  </detail>
</report>)";

// Writes the bytes over any file already at the path. A file that cannot be opened records a fatal
// failure of the current test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that is missing or cannot be read gives an empty array, so a later comparison fails
// instead of throwing.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test gets its own table of three staff rows and three temporary folders. The shared report
// path and the local report folder point into those folders, and TearDown puts the process-wide
// settings back.
class ReportExportTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Returns before any setup when the base fixture failed or skipped this engine.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The edition and ReadReportsLocally are process-wide. With ReadReportsLocally false, the
        // export looks in the local folder (m_local).
        setEdition(Edition::Corlanth);
        ReadReportsLocally = false;
        // expandDdl replaces the {int}, {text}, {date} and {money} placeholders with the current
        // engine's types.
        ASSERT_TRUE(Db::exec(Db::dialect().expandDdl(QStringLiteral(
                                 "CREATE TABLE TestStaff (ID {int} PRIMARY KEY, Name {text}, Ponto {text}, StartDate {date}, "
                                 "BaseSalary {money})")))
                        .ok);
        // Zeca's base salary is above a billion. Maria has no start date and no salary, so she
        // covers the Null cells.
        const struct {
            int id;
            const char *name, *ponto;
            QDate start;
            QVariant base;
        } staff[] = {
            {12, "Zeca", "Sede", QDate(2019, 2, 1), 1234567890.12},
            {7, "Ana", "Armazém", QDate(2021, 11, 15), 150000.5},
            {30, "Maria", "Sede", QDate(), QVariant()},
        };
        // Values are bound as parameters. An invalid date is passed as a null QVariant so the
        // column stays NULL.
        for (const auto &s : staff)
            ASSERT_TRUE(Db::exec(Db::SqlText(QStringLiteral("INSERT INTO TestStaff VALUES (?, ?, ?, ?, ?)"),
                                             {s.id, QString::fromUtf8(s.name), QString::fromUtf8(s.ponto),
                                              s.start.isValid() ? QVariant(s.start) : QVariant(), s.base}))
                            .ok);
        ASSERT_TRUE(m_reports.isValid() && m_local.isValid() && m_out.isValid());
        // Both folders end in a slash, the same form LocalReportFolderOf returns.
        BasData::ReportPath = m_reports.path() + QLatin1Char('/');
        SetLocalReportFolder(m_local.path() + QLatin1Char('/'));
    }
    void TearDown() override
    {
        SetLocalReportFolder(QString());
        ReadReportsLocally = false;
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    // Descending ids give rows 30, 12 and 7, the order the expected table below follows.
    static Db::SqlText staff() { return Db::SqlText(QStringLiteral("SELECT * FROM TestStaff ORDER BY ID DESC")); }
    QString out(const QString &name) const { return m_out.filePath(name); }

    // These are the runner's report folder, the local (program) folder, and the folder the
    // workbooks are written to.
    QTemporaryDir m_reports, m_local, m_out;
};
HR_INSTANTIATE_ENGINES(ReportExportTest);

TEST_P(ReportExportTest, ExportReportWritesTheHeadingThenEachRowLeftToRight)
{
    // The template is written as Export.fr3 but asked for as EXPORT.FR3, so the test expects the
    // lookup to find it despite the different case.
    writeFile(m_local.filePath(QStringLiteral("Export.fr3")), kExport);
    TestPrompter p;
    ASSERT_TRUE(ExportReport(QStringLiteral("EXPORT.FR3"), staff(), out(QStringLiteral("staff.xlsx"))));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Exportação Concluída")});
    EXPECT_EQ(p.shown.value(0).icon, MsgIcon::Information);

    const XlsxSheet sheet = XlsxSheet::read(out(QStringLiteral("staff.xlsx")));
    ASSERT_TRUE(sheet.ok()) << qPrintable(sheet.error);
    // There are four rows: the page header's row and one per staff row.
    ASSERT_EQ(sheet.rows.size(), 4);
    QStringList heading;
    // The heading is written by x position: Pass at 0, Name at 30, Start at 70, Base at 100, Note
    // at 125. The template lists them in a different order.
    for (const XlsxSheet::Cell &c : sheet.rows[0]) {
        EXPECT_FALSE(c.isNumber);
        heading << c.text;
    }
    EXPECT_EQ(heading, (QStringList{"Pass", "Name", "Start", "Base", "Note"}));

    // Rows in the statement's order; single fields keep their number or date and its format.
    const struct {
        const char *id, *name, *start, *base, *note;
    } expected[] = {
        {"30", "Maria", nullptr, nullptr, "Maria (Sede)"},
        {"12", "Zeca", "43497", "1234567890.12", "Zeca (Sede)"},
        {"7", "Ana", "44515", "150000.5", "Ana (Armazém)"},
    };
    for (int r = 0; r < 3; ++r) {
        const auto &e = expected[r];
        const QString where = QStringLiteral("row %1").arg(r + 2);
        // A cell holding a single field keeps its type. The id and the salary are numbers, and the
        // start date is a number with a date format.
        EXPECT_TRUE(sheet.cell(r + 1, 0).isNumber) << qPrintable(where);
        EXPECT_EQ(sheet.cell(r + 1, 0).text, QLatin1String(e.id)) << qPrintable(where);
        EXPECT_FALSE(sheet.cell(r + 1, 1).isNumber);
        EXPECT_EQ(sheet.cell(r + 1, 1).text, QLatin1String(e.name));
        if (e.start) {
            EXPECT_TRUE(sheet.cell(r + 1, 2).isNumber) << qPrintable(where);
            EXPECT_EQ(sheet.cell(r + 1, 2).text, QLatin1String(e.start)) << "days since 1900";
            // The template's dd/MM/yyyy is expected as the sheet format dd/mm/yyyy.
            EXPECT_EQ(sheet.cell(r + 1, 2).format, QStringLiteral("dd/mm/yyyy"));
        } else {
            EXPECT_TRUE(sheet.cell(r + 1, 2).text.isEmpty()) << "a Null leaves the cell empty";
        }
        if (e.base) {
            EXPECT_TRUE(sheet.cell(r + 1, 3).isNumber) << qPrintable(where);
            // Compared as doubles, so the number's written form does not matter.
            EXPECT_DOUBLE_EQ(sheet.cell(r + 1, 3).text.toDouble(), QByteArray(e.base).toDouble());
            EXPECT_EQ(sheet.cell(r + 1, 3).format, QStringLiteral("#,##0.00"));
        } else {
            EXPECT_TRUE(sheet.cell(r + 1, 3).text.isEmpty());
        }
        // The note mixes two fields with literal text, so it is always written as text.
        EXPECT_FALSE(sheet.cell(r + 1, 4).isNumber);
        EXPECT_EQ(sheet.cell(r + 1, 4).text, QString::fromUtf8(e.note)) << qPrintable(where);
    }
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files), QStringList{QStringLiteral("staff.xlsx")}) << "no temporary left";
}

// The workbook is written only when the template sits in the local folder while ReadReportsLocally
// is false, or in the report folder while it is true.
TEST_P(ReportExportTest, ExportReportReadsTheFolderOppositeToTheRunner)
{
    // The template in one folder only: the export finds it in the program folder's Reports while
    // the runner reads the report folder, and the other way round.
    const struct {
        bool readLocally;
        bool inLocal;
        bool written;
    } cases[] = {
        {false, true, true},
        {false, false, false},
        {true, false, true},
        {true, true, false},
    };
    for (const auto &c : cases) {
        // Both copies are removed first, so exactly one folder holds the template in each case.
        QFile::remove(m_local.filePath(QStringLiteral("Export.fr3")));
        QFile::remove(m_reports.filePath(QStringLiteral("Export.fr3")));
        writeFile((c.inLocal ? m_local : m_reports).filePath(QStringLiteral("Export.fr3")), kExport);
        ReadReportsLocally = c.readLocally;
        const QString file = out(QStringLiteral("case.xlsx"));
        // Removing the output first makes its existence show this case's outcome alone.
        QFile::remove(file);
        TestPrompter p;
        EXPECT_EQ(ExportReport(QStringLiteral("Export.fr3"), staff(), file), c.written) << c.readLocally << c.inLocal;
        EXPECT_EQ(QFile::exists(file), c.written);
        // Exactly one message is shown in either case: the completion notice or the error.
        ASSERT_EQ(p.shown.size(), 1);
        if (c.written) {
            EXPECT_EQ(p.shown[0].text, QStringLiteral("Exportação Concluída"));
        } else {
            // A template that cannot be found is reported as step 1.
            EXPECT_TRUE(p.shown[0].text.startsWith(QStringLiteral("Errro line : 1\n"))) << qPrintable(p.shown[0].text);
            EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
        }
    }
}

TEST_P(ReportExportTest, AFailureWritesNoFileAndLeavesAnOlderOneAsItWas)
{
    writeFile(m_local.filePath(QStringLiteral("Export.fr3")), kExport);
    // This template parses but names the data HRDB rather than Salary. The test expects this to
    // fail at step 3.
    writeFile(m_local.filePath(QStringLiteral("NoSalary.fr3")), "<report><data name='HRDB'/><detail height='5'/></report>");
    // A truncated template that cannot be parsed is expected to fail at step 2.
    writeFile(m_local.filePath(QStringLiteral("Broken.fr3")), "<report><detail");
    const QString older = out(QStringLiteral("older.xlsx"));
    writeFile(older, "an older workbook");
    const struct {
        const char *templ;
        Db::SqlText sql;
        QString file;
        int step;
    } cases[] = {
        {"Broken.fr3", staff(), older, 2},
        {"NoSalary.fr3", staff(), older, 3},
        {"Export.fr3", Db::SqlText(QStringLiteral("SELECT * FROM NoSuchTable")), older, 4},
        {"Export.fr3", staff(), out(QStringLiteral("no-such-folder/new.xlsx")), 5},
    };
    for (const auto &c : cases) {
        TestPrompter p;
        EXPECT_FALSE(ExportReport(QString::fromLatin1(c.templ), c.sql, c.file)) << c.templ;
        ASSERT_EQ(p.shown.size(), 1) << c.templ;
        // The message starts with the number of the step that failed, then a newline, then the
        // reason.
        EXPECT_TRUE(p.shown[0].text.startsWith(QStringLiteral("Errro line : %1\n").arg(c.step))) << qPrintable(p.shown[0].text);
        EXPECT_GT(p.shown[0].text.size(), QStringLiteral("Errro line : 1\n").size()) << "the reason follows";
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
    }
    EXPECT_EQ(readFile(older), QByteArray("an older workbook"));
    // Including hidden files also catches a leftover temporary. Only the untouched older.xlsx may
    // remain.
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("older.xlsx")});
}

TEST_P(ReportExportTest, AnEmptyStatementExportsTheHeadingAlone)
{
    writeFile(m_local.filePath(QStringLiteral("Export.fr3")), kExport);
    TestPrompter p;
    // No id is below 0, so the statement returns no rows, yet the export still succeeds.
    ASSERT_TRUE(ExportReport(QStringLiteral("Export.fr3"),
                             Db::SqlText(QStringLiteral("SELECT * FROM TestStaff WHERE ID < ?"), {0}),
                             out(QStringLiteral("empty.xlsx"))));
    const XlsxSheet sheet = XlsxSheet::read(out(QStringLiteral("empty.xlsx")));
    ASSERT_TRUE(sheet.ok()) << qPrintable(sheet.error);
    ASSERT_EQ(sheet.rows.size(), 1);
    EXPECT_EQ(sheet.cell(0, 4).text, QStringLiteral("Note"));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Exportação Concluída")});
}

// The expected order is: bin/Reports if it exists, else the installed folder
// HR_REPORTS_FROM_PROGRAMS relative to bin if that exists, else bin/Reports/ anyway.
TEST(ReportFolderOfPrograms, BesideTheProgramElseTheInstalledFolder)
{
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    // cleanPath removes any ".." steps in the relative installed path so the result compares equal
    // as text.
    const QString installed = QDir::cleanPath(QDir(bin).filePath(QStringLiteral(HR_REPORTS_FROM_PROGRAMS)));
    ASSERT_TRUE(QDir().mkpath(bin));
    // Neither: the folder beside the program (where a missing template is then reported).
    EXPECT_EQ(LocalReportFolderOf(bin), bin + QStringLiteral("/Reports/"));
    ASSERT_TRUE(QDir().mkpath(installed));
    EXPECT_EQ(LocalReportFolderOf(bin), installed + QLatin1Char('/'));
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/Reports")));
    EXPECT_EQ(LocalReportFolderOf(bin), bin + QStringLiteral("/Reports/"));
}

TEST_P(ReportExportTest, AWorkbookHasTheUsualPermissionsAndAReplacedOneKeepsItsOwn)
{
    writeFile(m_local.filePath(QStringLiteral("Export.fr3")), kExport);
    writeFile(out(QStringLiteral("plain.txt")), "a file like any other");
    const QFile::Permissions usual = QFile::permissions(out(QStringLiteral("plain.txt")));
    const QString older = out(QStringLiteral("older.xlsx"));
    writeFile(older, "an older workbook");
    // These permissions differ from a freshly written file's, so keeping them shows that the
    // replaced workbook retained its own.
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(older, own));
    TestPrompter p;
    ASSERT_TRUE(ExportReport(QStringLiteral("Export.fr3"), staff(), out(QStringLiteral("new.xlsx"))));
    ASSERT_TRUE(ExportReport(QStringLiteral("Export.fr3"), staff(), older));
    // A new workbook gets the same permissions as a plain file written through QFile in the same
    // folder.
    EXPECT_EQ(QFile::permissions(out(QStringLiteral("new.xlsx"))), usual);
    EXPECT_EQ(QFile::permissions(older), own);
    // The replaced file is a real workbook now: the heading and the three staff rows.
    EXPECT_EQ(XlsxSheet::read(older).rows.size(), 4);
}
