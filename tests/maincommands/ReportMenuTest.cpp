/*
 * Runs the report menu commands and checks what each one asks and prints. Each command runs as the
 * menu runs it, asks the scripted pickers in turn, and hands at most one preview with its rows to
 * the recording engine. ReportMenuTest seeds a small company and writes the same generic template
 * under every menu's template name into a temporary folder. Its checks therefore bear only on the
 * rows, the order of the pickers asked and the template's file name. ReportMenuDemo generates the
 * demonstration company, prints with the real report folder, exports each report to PDF and reads
 * its text back through pdftotext.
 */
#include "BasData.h"
#include "BasMain.h"
#include "BasReport.h"
#include "BasReportRun.h"
#include "CommandFixture.h"
#include "Demo.h"
#include "Edition.h"
#include "RecordingEngine.h"
#include "Report.h"
#include "ReportMenus.h"
#include "ShellCommands.h"
#include "TestPrompter.h"
#include "WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

namespace {

// Gives the field's values as strings in row order. When the field is missing the check fails and
// each row yields an empty string, so the list still has one entry per row.
QStringList column(const Reports::DataSet &ds, const QString &field)
{
    QStringList out;
    const int i = ds.indexOf(field);
    EXPECT_GE(i, 0) << "no column " << qPrintable(field) << " in " << qPrintable(ds.fields.join(QLatin1Char(',')));
    for (const QVariantList &row : ds.rows)
        out << (i >= 0 ? row.value(i).toString() : QString());
    return out;
}

// Drops order and duplicates, so a check compares which values appear and not how often or in what
// sequence.
QSet<QString> asSet(const QStringList &l)
{
    return QSet<QString>(l.begin(), l.end());
}

} // namespace

// The ten report commands over a small company: three branches, two categories, five employees,
// the salaries of May and June 2024, and four leaves around the end of June.
class ReportMenuTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A failed or skipped base setup leaves nothing to seed; going on would write to a
        // database that is not there.
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        BasMain::CurrentLanguageID = 1;
        // The registry is cleared before the menus register, so each test starts with exactly the
        // report commands and nothing left from an earlier test.
        WindowRegistry::clear();
        ReportMenus::registerReportMenus();
        Seed::user(2);
        logIn(2, {});
        m_benguela = Seed::ponto(QStringLiteral("Benguela"));
        m_huambo = Seed::ponto(QStringLiteral("Huambo"));
        m_luanda = Seed::ponto(QStringLiteral("Luanda Sul"));
        // User 2 may see all three branches, so the branch pickers' answers, and not the user's
        // rights, decide which branches print.
        for (int p : {m_benguela, m_huambo, m_luanda})
            Seed::grantBranch(2, p);
        m_vendedor = Seed::category(QStringLiteral("Vendedor"), Money::fromUnits(185000));
        m_gerente = Seed::category(QStringLiteral("Gerente"), Money::fromUnits(650000));
        Seed::employee({101, QStringLiteral("Ana Tavares"), m_benguela, m_vendedor});
        Seed::employee({102, QStringLiteral("Bruno Neto"), m_huambo, m_gerente});
        // Carla Dias is the one employee the inactive full map lists; Domingos Lima is the only
        // employee of Luanda Sul, which most cases leave unchosen.
        Seed::employee({103, QStringLiteral("Carla Dias"), m_benguela, m_gerente, 0, 0});
        Seed::employee({104, QStringLiteral("Domingos Lima"), m_luanda, m_vendedor, 1, 1});
        Seed::employee({105, QStringLiteral("Eva Mendes"), m_huambo, m_vendedor});
        // Four June salaries, one for each employee but Carla Dias, all in 2024.
        salary(101, 6, m_benguela, m_vendedor, Money::fromCents(18500000), Money::fromCents(17125050));
        salary(102, 6, m_huambo, m_gerente, Money::fromCents(65000000), Money::fromCents(49873025));
        salary(105, 6, m_huambo, m_vendedor, Money::fromCents(18500000), Money::fromCents(16998075));
        salary(104, 6, m_luanda, m_vendedor, Money::fromCents(18500000), Money::fromCents(17000000));
        // The one May row, for Benguela's Vendedor, is what the chart cases see as month 5 beside
        // June.
        salary(101, 5, m_benguela, m_vendedor, Money::fromCents(18500000), Money::fromCents(17125050));
        // Each leave runs ten days. Against the picked 1 to 30 June, this one starts at 23:00 on
        // the last day and counts.
        leave(101, QDateTime(QDate(2024, 6, 30), QTime(23, 0)));
        // Starts at midnight on 1 July, just past the period, so it is left out.
        leave(102, QDateTime(QDate(2024, 7, 1), QTime(0, 0)));
        leave(105, QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
        // Starts one minute before 1 June, so it is left out.
        leave(103, QDateTime(QDate(2024, 5, 31), QTime(23, 59)));

        ASSERT_TRUE(m_folder.isValid());
        // One data band named HRDB, a header picture and an empty detail band: enough for any
        // command to load and preview its rows.
        const QString generic = QStringLiteral("<report><data name='HRDB'/><reportHeader height='20'>"
                                               "<picture name='Picture1' x='0' y='0' w='30' h='15'/></reportHeader>"
                                               "<detail height='5'/></report>");
        for (const ReportMenus::Menu &m : ReportMenus::menus()) {
            QFile f(m_folder.filePath(m.templ));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(generic.toUtf8());
        }
        // Set only after every template exists, so each command finds its file in the temporary
        // folder.
        BasData::ReportPath = m_folder.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        // The registry and the login are reset before the base teardown, so no window or login
        // outlives the test.
        WindowRegistry::clear();
        BasSecurity::ResetLoginState();
        DbTest::TearDown();
    }
    void salary(int emp, int month, int ponto, int category, Money base, Money net)
    {
        // The year is fixed at 2024 and Gross is given the same amount as Base.
        Seed::exec(QStringLiteral("INSERT INTO Salary (EmployeeID, MonthID, YearID, PontoID, CategoryID, Base, Gross, NetUSD) "
                                  "VALUES (?, ?, 2024, ?, ?, ?, ?, ?)"),
                   {emp, month, ponto, category, base, base, net});
    }
    void leave(int emp, const QDateTime &from)
    {
        // Leave type 2, lasting ten days, with ToDate ten days after FromDate.
        Seed::exec(QStringLiteral("INSERT INTO Ferias (EmployeeID, FeriaTypeID, FromDate, ToDate, Days) VALUES (?, 2, ?, ?, 10)"),
                   {emp, from, from.addDays(10)});
    }
    // Runs the command through the registry as the menu does; the rows printed, or none.
    std::optional<Reports::DataSet> print(const QString &key)
    {
        // Emptied first, so the previews hold only this command's output.
        m_engine.clear();
        // The run counts as handled even when a picker is left empty and nothing prints; the
        // previews tell the two cases apart.
        EXPECT_TRUE(WindowRegistry::run(key));
        const auto shown = m_engine.previews();
        if (shown.isEmpty())
            return std::nullopt;
        // A command that prints shows exactly one preview, and it carries data.
        EXPECT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().hasData);
        return shown.first().rows;
    }

    // Records any message shown; every test expects it to stay empty.
    TestPrompter m_prompter;
    RecordingEngine m_engine;
    // Gives the scripted answers and records, in order, the name of each picker asked.
    ScriptedPickers m_pickers;
    QTemporaryDir m_folder;
    int m_benguela = 0, m_huambo = 0, m_luanda = 0, m_vendedor = 0, m_gerente = 0;
};

TEST_P(ReportMenuTest, EachCommandAsksItsPickersAndPrintsItsRows)
{
    struct Case {
        QString key;
        QStringList asked;
        QString templ;
        std::function<void(const Reports::DataSet &)> check;
    };
    // The attendance map prints today's month and year whatever was picked, so its expectations
    // are taken from the clock.
    const QString year = QString::number(QDate::currentDate().year());
    const QString month = QString::number(QDate::currentDate().month());
    // One case for each command: the pickers it must ask in order, the template file it prints and
    // a check on its rows.
    const Case cases[] = {
        {QString(Cmd::MnuEmprestimo_Modelo_A),
         {},
         "Emprestimo.FR3",
         [](const Reports::DataSet &ds) { EXPECT_TRUE(ds.rows.isEmpty()); }},
        {QString(Cmd::MnuEmprestimo_Modelo_B),
         {},
         "Emprestimo_B.FR3",
         [](const Reports::DataSet &ds) { EXPECT_TRUE(ds.rows.isEmpty()); }},
        {QString(Cmd::MnuMapaEfectividade),
         {"branches"},
         "Mapa de efectividade.fr3",
         [&](const Reports::DataSet &ds) {
             // Only active, not dismissed employees of the chosen branches, with today's month.
             EXPECT_EQ(asSet(column(ds, "Name")), (QSet<QString>{"Ana Tavares", "Bruno Neto", "Eva Mendes"}));
             // June was picked, yet only the current month appears here.
             EXPECT_EQ(asSet(column(ds, "Month")), QSet<QString>{month});
             EXPECT_EQ(asSet(column(ds, "Year")), QSet<QString>{year});
             // Compared lower-cased, so the check fixes the order of the columns but not their
             // case.
             EXPECT_EQ(ds.fields.join(QLatin1Char(',')).toLower(), QStringLiteral("id,name,ponto,category,salary,month,year"));
         }},
        {QString(Cmd::MnuImposto),
         {"month"},
         "Salary_2.fr3",
         [](const Reports::DataSet &ds) {
             // Every branch's salaries of the month, in name order, whatever the chosen branches.
             EXPECT_EQ(column(ds, "Name"), (QStringList{"Ana Tavares", "Bruno Neto", "Domingos Lima", "Eva Mendes"}));
         }},
        {QString(Cmd::MnuRptStatment),
         {"branches", "month"},
         "Salary summary.fr3",
         [&](const Reports::DataSet &ds) {
             // Only the two chosen branches appear, and the May row is left out because June was
             // picked.
             EXPECT_EQ(asSet(column(ds, "Ponto")), (QSet<QString>{"Benguela", "Huambo"}));
             EXPECT_EQ(asSet(column(ds, "MonthID")), QSet<QString>{"6"});
         }},
        {QString(Cmd::MnuChartByBranch),
         {"branches", "month"},
         "Salary chart by branch.fr4",
         [](const Reports::DataSet &ds) {
             // The month only confirms the request: May's row of Benguela prints too.
             EXPECT_EQ(asSet(column(ds, "MonthID")), (QSet<QString>{"5", "6"}));
             // Unlike the statement above, the chart keeps Benguela's May row.
             EXPECT_EQ(asSet(column(ds, "Ponto")), (QSet<QString>{"Benguela", "Huambo"}));
         }},
        {QString(Cmd::MnuChartByCategorySummary),
         {"categories", "month"},
         "Salary chart by Category.fr4",
         [](const Reports::DataSet &ds) {
             EXPECT_EQ(asSet(column(ds, "MonthID")), (QSet<QString>{"5", "6"}));
             // Only Vendedor was chosen, so the Gerente salaries of Bruno Neto are absent.
             EXPECT_EQ(asSet(column(ds, "Category")), QSet<QString>{"Vendedor"});
         }},
        {QString(Cmd::MnyHolidayHistory),
         {"branches", "dates"},
         "HolidayHistory.fr3",
         [](const Reports::DataSet &ds) {
             // The leave starting at 23:00 on the last day counts; the ones outside do not.
             EXPECT_EQ(asSet(column(ds, "Name")), (QSet<QString>{"Ana Tavares", "Eva Mendes"}));
         }},
        {QString(Cmd::MnuPrintActiveEmp),
         {"new branches"},
         "FullEmpMap.fr3",
         [](const Reports::DataSet &ds) {
             EXPECT_EQ(asSet(column(ds, "Name")), (QSet<QString>{"Ana Tavares", "Bruno Neto", "Eva Mendes"}));
         }},
        {QString(Cmd::MnuPrintInactiveEmp),
         {"new branches"},
         "FullEmpMap.fr3",
         [](const Reports::DataSet &ds) { EXPECT_EQ(asSet(column(ds, "Name")), QSet<QString>{"Carla Dias"}); }},
    };
    // A command added to the menus without a case here makes the counts differ and stops the test.
    ASSERT_EQ(ReportMenus::menus().size(), int(std::size(cases)) + 0) << "every command has its case";
    // Benguela and Huambo only: Luanda Sul and its one employee stay out of the branch-filtered
    // cases.
    m_pickers.branchAnswer = {m_benguela, m_huambo};
    m_pickers.categoryAnswer = {m_vendedor};
    m_pickers.month = 6;
    m_pickers.year = 2024;
    m_pickers.from = QDate(2024, 6, 1);
    m_pickers.to = QDate(2024, 6, 30);
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.key));
        m_pickers.asked.clear();
        const auto rows = print(c.key);
        // The commands that ask nothing must leave this list empty.
        EXPECT_EQ(m_pickers.asked, c.asked);
        ASSERT_TRUE(rows.has_value());
        // Names alone are compared, since the folder part differs from run to run.
        EXPECT_EQ(QFileInfo(m_engine.previews().value(0).templatePath).fileName(), c.templ);
        c.check(*rows);
        EXPECT_TRUE(m_prompter.shown.isEmpty()) << qPrintable(m_prompter.texts().join(QLatin1Char('|')));
    }
}

// Whatever picker is left empty, nothing is asked after it and nothing prints or shows.
TEST_P(ReportMenuTest, ALeftEmptyPickerPrintsNothing)
{
    for (const ReportMenus::Menu &m : ReportMenus::menus()) {
        for (const QString &empty :
             {QStringLiteral("branches"), QStringLiteral("categories"), QStringLiteral("month"), QStringLiteral("dates")}) {
            SCOPED_TRACE(qPrintable(m.key + QLatin1Char(' ') + empty));
            // Only the picker under test is left empty; every other picker gets a usable answer.
            m_pickers.branchAnswer = empty == QLatin1String("branches") ? QList<int>{} : QList<int>{m_benguela};
            m_pickers.categoryAnswer = empty == QLatin1String("categories") ? QList<int>{} : QList<int>{m_vendedor};
            // Month 0 stands for no month chosen, which ends the command as an empty branch list
            // does.
            m_pickers.month = empty == QLatin1String("month") ? 0 : 6;
            m_pickers.year = 2024;
            m_pickers.cancelDates = empty == QLatin1String("dates");
            m_pickers.from = m_pickers.to = QDate(2024, 6, 1);
            m_pickers.asked.clear();
            // Maps the emptied picker to the flag a menu sets in asks when it uses that picker.
            const unsigned flag = empty == QLatin1String("branches")     ? ReportMenus::AskBranches
                                  : empty == QLatin1String("categories") ? ReportMenus::AskCategories
                                  : empty == QLatin1String("month")      ? ReportMenus::AskMonthYear
                                                                         : ReportMenus::AskDates;
            const bool asksIt = (m.asks & flag) != 0;
            const auto rows = print(m.key);
            // A command that never asks the emptied picker prints as usual; one that asks it
            // prints nothing.
            EXPECT_EQ(rows.has_value(), !asksIt);
            if (asksIt) {
                // The empty picker is the last one asked, so no picker follows an empty answer.
                EXPECT_TRUE(m_pickers.asked.last().contains(empty)) << "nothing is asked after the empty picker";
            }
            EXPECT_TRUE(m_prompter.shown.isEmpty());
        }
    }
}

TEST_P(ReportMenuTest, EveryEmployeeOfTheBranchesIsInExactlyOneFullMap)
{
    // All three branches, so every employee falls in one of the two maps.
    m_pickers.branchAnswer = {m_benguela, m_huambo, m_luanda};
    const auto active = print(QString(Cmd::MnuPrintActiveEmp));
    const auto inactive = print(QString(Cmd::MnuPrintInactiveEmp));
    ASSERT_TRUE(active && inactive);
    const QStringList a = column(*active, "Name");
    const QStringList b = column(*inactive, "Name");
    EXPECT_TRUE(asSet(a).intersect(asSet(b)).isEmpty());
    // The sum being five also rules out a name repeated within one map.
    EXPECT_EQ(a.size() + b.size(), 5);
    EXPECT_EQ(asSet(a) + asSet(b), (QSet<QString>{"Ana Tavares", "Bruno Neto", "Carla Dias", "Domingos Lima", "Eva Mendes"}));
    // Each full map asks its branch picker once and nothing else.
    EXPECT_EQ(m_pickers.asked, (QStringList{"new branches", "new branches"}));
}

// Every test above runs once on each database engine.
HR_INSTANTIATE_ENGINES(ReportMenuTest);

// Every command prints its own template from the report folder over the demonstration company,
// and the PDF shows the names, branches and categories of the rows it was given.
class ReportMenuDemo : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        BasMain::CurrentLanguageID = 1;
        Db::Demo::Options options;
        // A fixed day keeps the generated data around the months picked below, whatever the clock
        // says.
        options.today = QDate(2024, 6, 20);
        QString error;
        ASSERT_TRUE(Db::Demo::generate(options, &error)) << qPrintable(error);
        logIn(1, {});
        // The real templates: a missing file shows up at the one-preview check below.
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER) + QLatin1Char('/');
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        BasSecurity::ResetLoginState();
        DbTest::TearDown();
    }
    // Every ID of the table in ascending order; a failed query fails the check and gives an empty
    // list.
    QList<int> ids(const QString &table)
    {
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT ID FROM %1 ORDER BY ID").arg(table)), rs));
        QList<int> out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.value(r, 0).toInt();
        return out;
    }
    TestPrompter m_prompter;
    RecordingEngine m_engine;
    ScriptedPickers m_pickers;
    QTemporaryDir m_dir;
};

TEST_P(ReportMenuDemo, EachTemplatePrintsTheRowsOfItsCommand)
{
    m_pickers.branchAnswer = ids(QStringLiteral("Ponto"));
    m_pickers.categoryAnswer = ids(QStringLiteral("Category"));
    // May, with dates from April to June, so that every report finds demonstration rows.
    m_pickers.month = 5;
    m_pickers.year = 2024;
    m_pickers.from = QDate(2024, 4, 1);
    m_pickers.to = QDate(2024, 6, 30);
    for (const ReportMenus::Menu &m : ReportMenus::menus()) {
        SCOPED_TRACE(qPrintable(m.key));
        m_engine.clear();
        // Runs the menu entry directly, without the registry.
        ASSERT_TRUE(ReportMenus::run(m));
        const auto shown = m_engine.previews();
        ASSERT_EQ(shown.size(), 1) << "the template " << qPrintable(m.templ) << " is in the report folder";
        EXPECT_TRUE(shown[0].hasData);
        EXPECT_TRUE(shown[0].hasLogo);
        const Reports::DataSet &rows = shown[0].rows;
        ASSERT_FALSE(rows.rows.isEmpty()) << "the demonstration company has rows for every report";
        // The report object BasReport holds after the run, the one the preview showed.
        const std::shared_ptr<Reports::Report> report = BasReport::ReportObject();
        ASSERT_TRUE(report);
        const QString pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(m.key));
        QString error;
        ASSERT_TRUE(report->exportPdf(pdf, &error)) << qPrintable(error);
        QProcess text;
        // The "-" output argument makes pdftotext write the text to standard output.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString &field : {QStringLiteral("Name"), QStringLiteral("Ponto"), QStringLiteral("Category")}) {
            const int col = rows.indexOf(field);
            if (col < 0)
                continue;
            // Long names may be cut to their box; the short ones must show whole.
            QStringList values;
            for (const QVariantList &row : rows.rows)
                values << row.value(col).toString();
            // Shortest first: for "Ana" and "Bruno", "Ana" is the value checked, as a short value
            // can't have been cut to its box.
            std::sort(values.begin(), values.end(), [](const QString &a, const QString &b) { return a.size() < b.size(); });
            EXPECT_TRUE(out.contains(values.first())) << qPrintable(field) << " " << qPrintable(values.first());
        }
        // Each heading says what was asked for.
        const QString flat = out.simplified();
        if (m.key == QLatin1String(Cmd::MnyHolidayHistory)) {
            EXPECT_TRUE(flat.contains(QStringLiteral("Leaves starting from 01/04/2024 to 30/06/2024")));
        }
        if (m.key == QLatin1String(Cmd::MnuPrintActiveEmp)) {
            EXPECT_TRUE(flat.contains(QStringLiteral("Full employees map: active employees")));
        }
        if (m.key == QLatin1String(Cmd::MnuPrintInactiveEmp)) {
            EXPECT_TRUE(flat.contains(QStringLiteral("Full employees map: inactive employees")));
        }
        if (m.key == QLatin1String(Cmd::MnuImposto)) {
            // "No." is the employee's number.
            const QStringList lines = out.split(QLatin1Char('\n'));
            const int col = rows.indexOf(QStringLiteral("EmployeeID"));
            ASSERT_GE(col, 0);
            // Each of the first twenty employee numbers must be a whole line of the text, so it is
            // not just part of a longer figure.
            for (int r = 0; r < std::min<qsizetype>(rows.rows.size(), 20); ++r)
                EXPECT_TRUE(lines.contains(rows.rows[r].value(col).toString())) << r;
        }
    }
    EXPECT_TRUE(m_prompter.shown.isEmpty()) << qPrintable(m_prompter.texts().join(QLatin1Char('|')));
}

TEST_P(ReportMenuDemo, TheHolidaysHistoryNamesThePeriodAskedForAlsoWithoutLeaves)
{
    m_pickers.branchAnswer = ids(QStringLiteral("Ponto"));
    // A January 1990 period, before any demonstration leave.
    m_pickers.from = QDate(1990, 1, 1);
    m_pickers.to = QDate(1990, 1, 31);
    m_engine.clear();
    ASSERT_TRUE(ReportMenus::run(ReportMenus::menu(QString(Cmd::MnyHolidayHistory))));
    ASSERT_EQ(m_engine.previews().size(), 1);
    // No rows, yet the report is still previewed.
    EXPECT_TRUE(m_engine.previews()[0].rows.rows.isEmpty());
    const std::shared_ptr<Reports::Report> report = BasReport::ReportObject();
    ASSERT_TRUE(report);
    const Reports::Element *period = report->findElement(QStringLiteral("Period"));
    ASSERT_NE(period, nullptr);
    // The heading's text carries both dates as day/month/year even without a row to print.
    EXPECT_EQ(period->source, QStringLiteral("Leaves starting from 01/01/1990 to 31/01/1990"));
}

HR_INSTANTIATE_ENGINES(ReportMenuDemo);
