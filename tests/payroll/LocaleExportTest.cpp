// Corlanth's salary export made where the office works with a decimal comma (Portugal, Angola):
// every money cell of the workbook and of the XML rowset reads back equal to SQL, whatever the C
// library's numeric locale of the process.
#include "AdoRowsetReader.h"
#include "BasData.h"
#include "BasMain.h"
#include "BasReport.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Demo.h"
#include "Edition.h"
#include "FrmRptSalary.h"
#include "LocaleGuard.h"
#include "Migrations.h"
#include "Money.h"
#include "NumericLocale.h"
#include "Rights.h"
#include "SalaryExport.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"
#include "XlsxSheetReader.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>

using namespace Db;

namespace {

// The money columns of Salary_To_Excel.fr3 by their headings.
const std::pair<const char *, const char *> kMoneyColumns[] = {
    {"Base", "Base"},
    {"Subsídio", "Subido"},
    {"Bónus", "Bonus"},
    {"Prémio", "Premio"},
    {"Transporte", "Transport"},
    {"Outros bónus", "OtherBonus"},
    {"Horas extra", "ExtraTime"},
    {"Abono família", "Family"},
    {"Bruto", "Gross"},
    {"IRT", "IRT"},
    {"SS", "SS"},
    {"Falta P", "FaltaP"},
    {"Falta C", "FaltaC"},
    {"Ausência", "Absence"},
    {"Empréstimo", "Emprestimo"},
    {"Líquido", "NETUSD"},
};

// Reads the whole file. A path that cannot be opened gives an empty array rather than an error.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each run migrates an empty database and fills it with an 80-employee demonstration dated 20 June
// 2024. It then logs in an operator whose only right is finance reports, so the salary window can
// open and export.
class LocaleExport : public DbTest {
protected:
    // Salaries for May 2024 exist in a demonstration dated June 2024, and the work date is set
    // inside this month as well.
    static constexpr int Month = 5, Year = 2024; // the demonstration's salary month

    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure or a skip in the base set-up leaves no database to migrate, so the rest
        // of the set-up is left out.
        if (HasFatalFailure() || IsSkipped())
            return;
        QString error;
        ASSERT_TRUE(Db::migrate(&error)) << qPrintable(error);
        Demo::Options demo;
        demo.employees = 80;
        demo.today = QDate(2024, 6, 20);
        ASSERT_TRUE(Demo::generate(demo, &error)) << qPrintable(error);
        // The edition is switched before login and before the form is built; TearDown switches to
        // another edition afterwards.
        setEdition(Edition::Corlanth);
        BasSecurity::ResetLoginState();
        TestLogin::logIn({.id = 1, .rights = {int(Right::FinanceReports)}});
        BasMain::WorkDate = QDate(Year, Month, 20);
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER "/");
        // The report path and the local report folder both point at the build's report folder.
        BasReport::SetLocalReportFolder(QStringLiteral(HR_REPORT_FOLDER "/"));
        BasReport::ReadReportsLocally = false;
        // Both exports are written into this temporary directory, which lives as long as the
        // fixture.
        ASSERT_TRUE(m_out.isValid());
    }
    void TearDown() override
    {
        // The report folder and login state are cleared, so the next test starts without them.
        BasReport::SetLocalReportFolder(QString());
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    QTemporaryDir m_out;
};
HR_INSTANTIATE_ENGINES(LocaleExport);

TEST_P(LocaleExport, EveryMoneyCellOfTheWorkbookAndOfTheXmlEqualsSql)
{
    // Every branch ID, in order, so the expected statement covers the same branches as ticking the
    // window's every-branch box.
    QList<int> branches;
    Recordset ponto;
    ASSERT_TRUE(query(QStringLiteral("SELECT ID FROM Ponto ORDER BY ID"), ponto));
    for (const QVariantList &row : ponto.rows())
        branches << row.at(0).toInt();
    Recordset expected;
    // Numbers::Exact keeps the money columns exact so they compare to the cent. More than 40 rows
    // means the comparison covers many employees.
    ASSERT_TRUE(query(SalaryExport::statement(branches, Month, Year), expected, nullptr, Numbers::Exact));
    ASSERT_GT(expected.rowCount(), 40);

    // Two decimal-comma locales. A locale not installed on the machine is skipped, not failed.
    for (const char *locale : {"pt_PT.UTF-8", "pt_AO.UTF-8"}) {
        SCOPED_TRACE(locale);
        LocaleGuard office(locale);
        if (!office.ok())
            continue;
        // Proves the guard really switched the C library's numeric locale; otherwise the test
        // would pass without ever exercising the comma case.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the process itself now prints decimal commas";
        FrmRptSalary w;
        ASSERT_TRUE(w.Prepare());
        w.ChkPonto->click(); // every branch
        // The first five characters name each locale's files; for example, "pt_PT.UTF-8" gives
        // "pt_PT".
        const QString name = QString::fromLatin1(locale).left(5);
        TestPrompter p;
        // Each button asks for a file, and the answers are given in click order. The workbook path
        // is answered without an extension and read back below with ".xlsx" added; the XML path
        // carries its extension.
        p.answerFile(m_out.filePath(name));
        w.CmdToExcel->click();
        p.answerFile(m_out.filePath(name + QStringLiteral(".xml")));
        w.CmdExport_To_XML->click();
        // One completion message from each export, in the order the buttons were clicked.
        ASSERT_EQ(p.texts(), (QStringList{QStringLiteral("Exportação Concluída"), QStringLiteral("Ja esta.")}));

        // The workbook: a number in every money cell, equal to SQL to the cent.
        const QString xlsx = m_out.filePath(name + QStringLiteral(".xlsx"));
        const XlsxSheet sheet = XlsxSheet::read(xlsx);
        ASSERT_TRUE(sheet.ok()) << qPrintable(sheet.error);
        // A heading row, then one row per SQL row in the same order, so sheet row r + 1 matches
        // SQL row r.
        ASSERT_EQ(sheet.rows.size(), expected.rowCount() + 1);
        int cells = 0;
        for (const auto &[heading, field] : kMoneyColumns) {
            int column = -1;
            // Finds the column whose heading text in row 0 matches. If none matches, the column
            // stays -1 and the assertion stops this locale.
            for (int c = 0; c < sheet.rows[0].size(); ++c)
                if (sheet.rows[0][c].text == QString::fromUtf8(heading))
                    column = c;
            ASSERT_GE(column, 0) << heading;
            for (int r = 0; r < expected.rowCount(); ++r) {
                const Money want = Money::fromDb(expected.value(r, QString::fromLatin1(field)));
                const XlsxSheet::Cell cell = sheet.cell(r + 1, column);
                if (cell.text.isEmpty()) { // a Null or a hidden zero
                    EXPECT_TRUE(want.isZero()) << field << " row " << r;
                    continue;
                }
                bool ok = false;
                const double x = cell.text.toDouble(&ok);
                EXPECT_TRUE(cell.isNumber && ok) << field << " row " << r << ": " << qPrintable(cell.text);
                // The double is turned into Money and compared with the SQL amount, so a cell off
                // by one cent fails.
                EXPECT_EQ(Money::fromReal(x), want) << field << " row " << r << ": " << qPrintable(cell.text);
                ++cells;
            }
        }
        // More than five filled cells per row on average, so a sheet of blank cells cannot pass
        // through the empty-cell branch alone.
        EXPECT_GT(cells, 5 * expected.rowCount());
        // Column widths are numbers as a spreadsheet reads them too.
        QString error;
        const QString sheetXml = QString::fromUtf8(XlsxSheet::member(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"), &error));
        ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
        // Every width attribute in the sheet XML must parse as a point-decimal number, and at
        // least one must be present.
        static const QRegularExpression width(QStringLiteral("width=\"([^\"]*)\""));
        int widths = 0;
        for (const QRegularExpressionMatch &m : width.globalMatch(sheetXml)) {
            bool ok = false;
            m.captured(1).toDouble(&ok);
            EXPECT_TRUE(ok) << qPrintable(m.captured(0));
            ++widths;
        }
        EXPECT_GT(widths, 0);

        // The XML rowset: every money value equal to SQL, a decimal of two places on either engine.
        const AdoRowset back = AdoRowset::read(readFile(m_out.filePath(name + QStringLiteral(".xml"))));
        ASSERT_TRUE(back.ok()) << qPrintable(back.error);
        ASSERT_EQ(back.rows.size(), expected.rowCount());
        int values = 0;
        for (const auto &[heading, field] : kMoneyColumns) {
            QString column;
            for (const AdoRowset::Column &c : back.columns)
                if (c.name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0) {
                    column = c.name;
                    EXPECT_EQ(c.type, QLatin1String("number")) << field;
                }
            ASSERT_FALSE(column.isEmpty()) << field;
            for (int r = 0; r < expected.rowCount(); ++r) {
                const QVariant v = expected.value(r, QString::fromLatin1(field));
                if (v.isNull()) {
                    // A SQL Null must leave the attribute out of that row entirely.
                    EXPECT_FALSE(back.rows[r].contains(column));
                    continue;
                }
                const QString text = back.rows[r].value(column);
                EXPECT_TRUE(Money::fromDecimal(text) == Money::fromDb(v)) << field << " row " << r << ": " << qPrintable(text);
                // Exactly two characters after the point: "6065.34" gives "34". A comma form such
                // as "6065,34" has no point, so its section is empty.
                EXPECT_EQ(text.section(u'.', 1).size(), 2) << field << " row " << r << ": " << qPrintable(text);
                ++values;
            }
        }
        EXPECT_GT(values, 5 * expected.rowCount());
    }
}

// What the test main does, as every program does it right after its application object: under a
// decimal-comma locale the C library prints numbers with a point again.
TEST(NumericLocale, KeepCPutsThePointBackForTheWholeProcess)
{
    // Returns quietly when the locale is not installed.
    LocaleGuard office("pt_PT.UTF-8");
    if (!office.ok())
        return;
    char text[32];
    // Under this locale, before anything else changes, the C library prints a comma.
    std::snprintf(text, sizeof text, "%.2f", 6065.34);
    EXPECT_STREQ(text, "6065,34");
    {
        // CScope switches this thread's numeric locale to C only for its own lifetime.
        const NumericLocale::CScope c;
        std::snprintf(text, sizeof text, "%.2f", 6065.34);
        EXPECT_STREQ(text, "6065.34") << "inside the scope, on this thread";
    }
    std::snprintf(text, sizeof text, "%.2f", 6065.34);
    EXPECT_STREQ(text, "6065,34") << "the scope puts the thread's locale back";
    // keepC sets the numeric category to C for the whole process. The character-type category
    // checked below keeps the office locale.
    NumericLocale::keepC();
    std::snprintf(text, sizeof text, "%.2f", 6065.34);
    EXPECT_STREQ(text, "6065.34");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "pt_PT.UTF-8") << "the other categories stay the office's";
}

} // namespace
