// Corlanth's profile, work certificate and dismissal-simulation summary, and the date dialog.
#include "EmployeePrintouts.h"
#include "BasReportRun.h"
#include "EditionWindows.h"
#include "EmployeeFixture.h"
#include "FixedClock.h"
#include "FrmSelectDate_B.h"
#include "Money.h"
#include "Pickers.h"
#include "RecordingEngine.h"
#include "TestLogin.h"
#include "TestPrompter.h"

#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

namespace {

// The branches the summary is given (nothing: cancelled), counting the questions.
class ScriptedBranches : public Pickers {
public:
    // Installs itself through setPickers for as long as it lives; the destructor puts nullptr back
    // so that no later test reaches a destroyed object.
    ScriptedBranches() { setPickers(this); }
    ~ScriptedBranches() override { setPickers(nullptr); }
    QList<int> answer;
    // Counts the calls to branches, so a test can show that a refusal came before any question was
    // asked.
    int asked = 0;
    QList<int> branches(bool) override
    {
        ++asked;
        return answer;
    }
    QList<int> categories() override { return {}; }
    bool monthYear(int &, int &) override { return false; }
    bool dates(QDate &, QDate &) override { return false; }
};

// The last report as a PDF's text; empty (with a failure) when it cannot be made.
QString lastReportText(int *pages = nullptr)
{
    // Reads the report object left by the last run. Without one, the failure is recorded and the
    // text stays empty, so the later contains checks fail as well.
    const std::shared_ptr<Reports::Report> report = BasReport::ReportObject();
    if (!report) {
        ADD_FAILURE() << "no report";
        return QString();
    }
    // The temporary folder is removed with the PDF when the function returns, so the copy to
    // HR_SCREENSHOT_DIR is the only file that lasts.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    QString error;
    // pages is handed to the export unchanged, so a caller that passes a counter can compare the
    // page count of the PDF.
    if (!report->exportPdf(pdf, &error, pages)) {
        ADD_FAILURE() << qPrintable(error);
        return QString();
    }
    if (const QString keep = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, keep + QLatin1Char('/') + QFileInfo(report->fileName()).completeBaseName() + QStringLiteral(".pdf"));
    // -layout keeps each printed line's columns on one text line, and "-" sends the text to
    // standard output, which is read below. A run longer than 60 s, or a nonzero exit, counts as a
    // failure.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000) || text.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed";
        return QString();
    }
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Collects the named column of every row as ints and sorts them, so the comparison does not depend
// on the order the report's rows come in.
QList<int> ids(const Reports::DataSet &rows, const QString &field)
{
    QList<int> out;
    const int i = rows.indexOf(field);
    for (const QVariantList &r : rows.rows)
        out << r.value(i).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

// Keeps a picture of the window when HR_SCREENSHOT_DIR names a folder.
void saveScreenshot(QWidget *w, const QString &name)
{
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        w->show();
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

// The SELECT succeeds only while the simulation's temporary table exists. Its schema prefix
// differs between Postgres and the other dialect. The tests use this to show that no simulation
// ran.
bool simulationTableExists()
{
    Db::Recordset none;
    return Db::query(Db::SqlText(QStringLiteral("SELECT * FROM ") + (Db::dialect().isPostgres()
                                                                         ? QStringLiteral("pg_temp.tmp_dismission_simulation")
                                                                         : QStringLiteral("temp.Tmp_Dismission_Simulation"))),
                     none);
}

} // namespace

class EmployeePrintoutsTest : public EmployeeFixture {
protected:
    // Stops when the base fixture failed or skipped, before pointing the report folder at
    // HR_REPORT_FOLDER and switching to Corlanth.
    void SetUp() override
    {
        EmployeeFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER);
        setEdition(Edition::Corlanth);
    }
    // Clears the date question and the report path, so a scripted date or folder cannot leak into
    // the next test.
    void TearDown() override
    {
        EmployeePrintouts::setDateQuestion({});
        BasData::ReportPath.clear();
        EmployeeFixture::TearDown();
    }
    // The frame with the list open and Corlanth's commands registered.
    FrmEmployee &openCorlanthList()
    {
        FrmEmployee &w = openList();
        registerEditionWindows();
        return w;
    }
    // Clears the list first, then selects each employee's whole row, found by ID through the
    // model.
    static void select(FrmEmployee &w, const QList<int> &employees)
    {
        w.LV->clearSelection();
        for (int id : employees)
            w.LV->selectionModel()->select(w.model()->index(w.model()->rowOf(id), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The branch Ponto Oeste (4) of the administrator with the two worked examples of the
    // simulation and a dismissed employee; branch 2 is not the administrator's.
    void addSimulationBranch()
    {
        exec(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (4, 'Ponto Oeste')"));
        // Gives the administrator branches 1, 3 and 4 but not 2. The summary test's choice of {4,
        // 2} therefore yields only branch 4.
        ASSERT_TRUE(TestLogin::store({.id = 1, .branches = {1, 3, 4}}));
        exec(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (4, 'Tecnico', 120000), (5, 'Auxiliar', 90000)"));
        addEmployee(60, "Joana Pires", 4, 4, 1, 0, QDate(2016, 3, 10), 0);
        addEmployee(61, "Luis Faria", 4, 5, 1, 0, QDate(2024, 7, 1), 0);
        addEmployee(62, "Mario Dias", 4, 4, 0, 1, QDate(2010, 1, 4), 0); // dismissed
        logIn({}, 1);
        // Passes the summary's administrator check; the refusal test turns it off for one block.
        BasSecurity::CurrentUserIsAdmin = true;
    }
};
HR_INSTANTIATE_ENGINES(EmployeePrintoutsTest);

// Both printouts refuse an empty selection; with one, the report holds exactly the selected
// employees, the certificate with their numbers as EmployeeID, and prints their names.
TEST_P(EmployeePrintoutsTest, PrintProfileAndPrintDeclarationPrintTheSelection)
{
    logIn({1, 3});
    FrmEmployee &w = openCorlanthList();
    struct Case {
        Cmd::Key command;
        const char *templ;
        const char *idField;
        int pages;
    };
    const Case cases[] = {{Cmd::EmployeePrintProfile, "Profile.fr3", "ID", 2},
                          {Cmd::EmployeePrintDeclaration, "CERTIFICADO DE TRABALHO.fr3", "EmployeeID", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.templ);
        // Records each preview instead of showing it, so the rows and template can be checked
        // afterwards.
        RecordingEngine engine;
        {
            // Scoped to the empty-selection check, so its warning does not appear in the second
            // prompter's list.
            TestPrompter p;
            w.LV->clearSelection();
            WindowRegistry::run(QString(c.command));
            EXPECT_EQ(p.texts(), QStringList{"Por favor, selecione pelo menos um empregado."});
            EXPECT_EQ(p.shown.value(0).icon, MsgIcon::Information);
            EXPECT_TRUE(engine.previews().isEmpty());
        }
        TestPrompter p;
        // Selected in reverse order; ids sorts them, so the expected list is {12, 112}.
        select(w, {112, 12});
        WindowRegistry::run(QString(c.command));
        EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
        ASSERT_EQ(engine.previews().size(), 1);
        const RecordingEngine::Shown shown = engine.previews().first();
        EXPECT_TRUE(shown.templatePath.endsWith(QString::fromLatin1(c.templ)));
        EXPECT_TRUE(shown.hasLogo);
        EXPECT_EQ(ids(shown.rows, QString::fromLatin1(c.idField)), (QList<int>{12, 112}));
        int pages = 0;
        const QString text = lastReportText(&pages);
        // Both templates come to two pages for the two selected employees.
        EXPECT_EQ(pages, c.pages);
        EXPECT_TRUE(text.contains(QStringLiteral("Ana Silva"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Bruno Costa")));
        EXPECT_TRUE(text.contains(QStringLiteral("Ponto Central")));
    }

    // Pelmora has none of the three.
    setEdition(Edition::Pelmora);
    RecordingEngine engine;
    TestPrompter p;
    for (Cmd::Key key : {Cmd::EmployeePrintProfile, Cmd::EmployeePrintDeclaration, Cmd::EmployeePrintDismissSamulationSummary})
        EXPECT_TRUE(WindowRegistry::run(QString(key)));
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_TRUE(engine.previews().isEmpty());
}

// The summary: the chosen branches' employees who are not dismissed (within the administrator's
// branches), simulated on the chosen date, one row per branch. The two worked examples give
// Count 2 and 1,274,424.89.
TEST_P(EmployeePrintoutsTest, PrintDismissSamulationSummaryPrintsOneRowPerBranch)
{
    addSimulationBranch();
    ScriptedBranches branches;
    // Branch 2 is not among the administrator's branches, so the single row expected below belongs
    // to branch 4.
    branches.answer = {4, 2};
    // Answers the date question without a dialog. The same date comes back as FromDate and appears
    // in the printout as 30/09/2024.
    EmployeePrintouts::setDateQuestion([] { return std::optional<QDate>(QDate(2024, 9, 30)); });
    RecordingEngine engine;
    TestPrompter p;
    registerEditionWindows();
    WindowRegistry::run(QString(Cmd::EmployeePrintDismissSamulationSummary));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    ASSERT_EQ(engine.previews().size(), 1);
    const RecordingEngine::Shown shown = engine.previews().first();
    EXPECT_TRUE(shown.templatePath.endsWith(QStringLiteral("Resumo_Deminisacao.fr3")));
    EXPECT_TRUE(shown.hasLogo);
    ASSERT_EQ(shown.rows.rows.size(), 1);
    const auto field = [&](const char *name) { return shown.rows.rows[0].value(shown.rows.indexOf(QString::fromLatin1(name))); };
    EXPECT_EQ(Db::toDate(field("FromDate")), QDate(2024, 9, 30));
    EXPECT_TRUE(field("ToDate").isNull());
    EXPECT_EQ(field("Ponto").toString(), QStringLiteral("Ponto Oeste"));
    // Count 2: Mario Dias is dismissed and is left out, leaving Joana and Luis.
    EXPECT_EQ(field("Count").toInt(), 2);
    // toPlain has no separators, while the PDF text below shows the same amount as 1,274,424.89.
    EXPECT_EQ(Money::fromDb(field("Dismission_Amount")).toPlain(), QStringLiteral("1274424.89"));
    const QString text = lastReportText();
    EXPECT_TRUE(text.contains(QStringLiteral("Ponto Oeste"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("1,274,424.89")));
    EXPECT_TRUE(text.contains(QStringLiteral("30/09/2024")));
}

// Refusals and cancels: a non-administrator gets "Acesso negado" before any question and no
// simulation runs; a cancelled branch picker or date ends silently; a failed simulation says so.
TEST_P(EmployeePrintoutsTest, PrintDismissSamulationSummaryRefusesAndCancelsQuietly)
{
    addSimulationBranch();
    ScriptedBranches branches;
    int datesAsked = 0;
    std::optional<QDate> date;
    EmployeePrintouts::setDateQuestion([&] {
        ++datesAsked;
        return date;
    });
    RecordingEngine engine;
    {
        // Without administrator rights the refusal must come first: no branch question (asked
        // stays 0) and no temporary table.
        BasSecurity::CurrentUserIsAdmin = false;
        TestPrompter p;
        branches.answer = {4};
        date = QDate(2024, 9, 30);
        EmployeePrintouts::PrintDismissSamulationSummary();
        EXPECT_EQ(p.texts(), QStringList{"Acesso negado"});
        EXPECT_EQ(p.shown.value(0).icon, MsgIcon::Critical);
        EXPECT_EQ(branches.asked, 0);
        EXPECT_FALSE(simulationTableExists());
        BasSecurity::CurrentUserIsAdmin = true;
    }
    {
        TestPrompter p;
        // An empty branch answer ends the run before the date question, so datesAsked stays 0.
        branches.answer = {};
        EmployeePrintouts::PrintDismissSamulationSummary();
        EXPECT_EQ(datesAsked, 0);
        branches.answer = {4};
        // With a branch given but the date cancelled, exactly one date question is asked, and
        // still nothing is shown, simulated or previewed.
        date.reset();
        EmployeePrintouts::PrintDismissSamulationSummary();
        EXPECT_EQ(datesAsked, 1);
        EXPECT_TRUE(p.shown.isEmpty());
        EXPECT_FALSE(simulationTableExists());
        EXPECT_TRUE(engine.previews().isEmpty());
    }
    // Renaming Employee makes the simulation's data fail to load. Only the last message is
    // checked, the one that reports the failure.
    exec(QStringLiteral("ALTER TABLE Employee RENAME TO Employee_Gone"));
    TestPrompter p;
    date = QDate(2024, 9, 30);
    EmployeePrintouts::PrintDismissSamulationSummary();
    EXPECT_EQ(p.texts().value(p.texts().size() - 1), QStringLiteral("Não é possível gerar dados solicitados."));
    EXPECT_EQ(p.shown.last().icon, MsgIcon::Information);
    EXPECT_TRUE(engine.previews().isEmpty());
}

// The date dialog starts on the Clock's today; OK gives the chosen date, Cancel and the close box
// give today and cancel.
TEST(FrmSelectDate_B, GetDateStartsTodayAndTheCloseBoxCancels)
{
    // Fixes today at 2025-06-10, the date the dialog must open on and return when cancelled.
    FixedClock clock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    FrmSelectDate_B d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Selecione a Data"));
    EXPECT_EQ(d.CmdCancel->text(), QStringLiteral("Cancelar"));
    struct Case {
        const char *name;
        std::function<void()> close;
        bool cancel;
        QDate date;
    };
    const Case cases[] = {
        {"OK", [&] { d.CmdOK->click(); }, false, QDate(2024, 9, 30)},
        {"Cancel", [&] { d.CmdCancel->click(); }, true, QDate(2025, 6, 10)},
        {"close box", [&] { d.close(); }, true, QDate(2025, 6, 10)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDate shown;
        // A zero-delay timer fires once GetDate's modal loop is running. It records the opening
        // date, changes it to 30/09/2024, then closes by the case's way. reject ends the loop if
        // that close left the dialog open.
        QTimer::singleShot(0, &d, [&] {
            shown = d.Dt1->date();
            saveScreenshot(&d, QStringLiteral("FrmSelectDate_B"));
            d.Dt1->setDate(QDate(2024, 9, 30));
            c.close();
            if (d.isVisible())
                d.reject();
        });
        QDate got;
        // Starts as the opposite of the expected flag, so the check shows that GetDate wrote it.
        bool cancel = !c.cancel;
        d.GetDate(got, cancel);
        EXPECT_EQ(shown, QDate(2025, 6, 10));
        EXPECT_EQ(cancel, c.cancel);
        // Cancel and the close box return today, not the 30/09/2024 typed into the box.
        EXPECT_EQ(got, c.date);
    }
}
