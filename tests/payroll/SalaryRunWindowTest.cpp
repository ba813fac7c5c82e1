// The salary printing window: branches, employees, month and year, and the salary run it starts.
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FrmRptSalary.h"
#include "PayrollWindows.h"
#include "Rights.h"
#include "ShellCommands.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace Db;

namespace {

// The generate question follows the language, not the edition:
// GenerateAsksFirstThenWantsAnEmployee expects this Portuguese text for language 0 under both
// editions, and the English one for language 1.
const QString kQuestionPt = QStringLiteral("Tens certeza que vais gerar o mapa de salario para funcionarios selecionados ?");
const QString kQuestionEn = QStringLiteral("Are you sure that you want to generate the salary for selected employees?");

// Each test starts as user 1 with FinanceReports under Pelmora on 10 March 2024, with no salary
// rows and an unprepared window, so a test can change the work date, the rights or a table before
// calling Prepare itself.
class SalaryRunWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        BasSecurity::ResetLoginState();
        TestLogin::logIn({.id = 1, .rights = {int(Right::FinanceReports)}});
        BasMain::CurrentLanguageID = 1;
        BasMain::WorkDate = QDate(2024, 3, 10);
        run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Armazém', 0), (3, 'Lobito', 0)");
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Gerente', 240000), (2, 'Caixa', 150000)");
        // Maria (30) has no category and a NULL Taxable, and is dismissed and made inactive just
        // below; she is still listed, with a blank category column.
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID, Taxable) VALUES (12, 'Zeca', 1, 1, 1), (7, 'Ana', 1, 2, 1), "
            "(30, 'Maria', 1, NULL, NULL), (5, 'Bruno', 2, 2, 1), (8, 'Carla', 3, 1, 1)");
        run("UPDATE Employee SET Despedido = 1, Active = 0 WHERE ID = 30");
        m_window = std::make_unique<FrmRptSalary>();
    }
    void TearDown() override
    {
        m_window.reset();
        // The runner is static, so it is reset here; the lambdas the tests install capture their
        // locals by reference and must not outlive them.
        FrmRptSalary::setRunner({});
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    static void run(const char *sql)
    {
        const Result r = exec(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }

    // Texts of one column of every top-level row, top to bottom, for comparing a list's content
    // and order.
    static QStringList rows(const QTreeWidget *list, int column = 0)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(column);
        return out;
    }
    // Same matching as in the printouts fixture: exact text in the first column, every match set,
    // no match ignored.
    static void tick(QTreeWidget *list, const QString &text, bool on = true)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == text)
                list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }

    std::unique_ptr<FrmRptSalary> m_window;
};

// After Prepare the window shows the branches, an empty employee list, option "All", no payslips,
// March 2024 and Generate enabled; ticking branches then fills the employee list in name order.
TEST_P(SalaryRunWindowTest, OpensEmptyAndListsTheTickedBranchesEmployeesByName)
{
    FrmRptSalary &w = *m_window;
    ASSERT_TRUE(w.Prepare());
    EXPECT_EQ(rows(w.LvPonto), (QStringList{"Sede", "Armazém", "Lobito"})); // Pelmora: the server's order
    EXPECT_EQ(w.LvEmp->topLevelItemCount(), 0);
    EXPECT_TRUE(w.OptAll->isChecked());
    EXPECT_FALSE(w.ChkRecive->isChecked());
    EXPECT_EQ(w.CboMonth->currentData().toInt(), 3);
    EXPECT_EQ(w.CboYear->currentText(), QStringLiteral("2024"));
    EXPECT_TRUE(w.CmdGenerate->isEnabled());

    tick(w.LvPonto, QStringLiteral("Sede"));
    // Ana 7, Maria 30, Zeca 12: sorted by name, so the numbers on the next line are not ascending.
    EXPECT_EQ(rows(w.LvEmp, 1), (QStringList{"Ana", "Maria", "Zeca"})); // dismissed ones too
    EXPECT_EQ(rows(w.LvEmp, 0), (QStringList{"7", "30", "12"}));
    // Row 1 is Maria, whose NULL category gives an empty text in column 2.
    EXPECT_EQ(w.LvEmp->topLevelItem(1)->text(2), QString()); // no category
    tick(w.LvEmp, QStringLiteral("7"));
    // Lobito adds Carla; the list is rebuilt and Ana's tick from the line above is gone.
    tick(w.LvPonto, QStringLiteral("Lobito")); // a second branch clears the employee ticks
    EXPECT_EQ(rows(w.LvEmp, 1), (QStringList{"Ana", "Carla", "Maria", "Zeca"}));
    EXPECT_TRUE(FrmRptSalary::TickedIDs(w.LvEmp).isEmpty());
    // Unticking both branches empties the list again.
    tick(w.LvPonto, QStringLiteral("Sede"), false);
    tick(w.LvPonto, QStringLiteral("Lobito"), false);
    EXPECT_EQ(w.LvEmp->topLevelItemCount(), 0);

    // ChkPonto ticks every branch, so all five employees of the three branches are listed and its
    // label turns to the unticking one; the second click below reverses both.
    w.ChkPonto->click();
    EXPECT_EQ(w.ChkPonto->text(), QStringLiteral("Uncheck all"));
    EXPECT_EQ(w.LvEmp->topLevelItemCount(), 5);
    // The screenshot is taken only when HR_SCREENSHOT_DIR is set, with the window shown just for
    // the grab.
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        w.show();
        w.grab().save(dir + QStringLiteral("/FrmRptSalary.png"));
        w.hide();
    }
    w.ChkPonto->click();
    EXPECT_EQ(w.ChkPonto->text(), QStringLiteral("Check all"));
    EXPECT_EQ(w.LvEmp->topLevelItemCount(), 0);
    EXPECT_TRUE(FrmRptSalary::TickedIDs(w.LvPonto).isEmpty());
}

// Space ticks and unticks the current row whichever column holds the cursor, in both lists, as a
// click on the check box would (a branch tick lists its employees).
TEST_P(SalaryRunWindowTest, SpaceTicksTheCurrentRowFromAnyColumn)
{
    FrmRptSalary &w = *m_window;
    ASSERT_TRUE(w.Prepare());
    // The window is shown so the lists can take focus for the key clicks.
    w.show();
    w.LvPonto->setFocus();
    w.LvPonto->setCurrentItem(w.LvPonto->topLevelItem(0), 0);
    QTest::keyClick(w.LvPonto, Qt::Key_Space);
    EXPECT_EQ(rows(w.LvEmp, 1), (QStringList{"Ana", "Maria", "Zeca"}));

    w.LvEmp->setFocus();
    // Row n is made current with the cursor in column n (row 0 in column 0, row 1 in column 1, row
    // 2 in column 2), so each column is tried once.
    for (int column : {0, 1, 2}) {
        SCOPED_TRACE(column);
        w.LvEmp->setCurrentItem(w.LvEmp->topLevelItem(column), column);
        QTest::keyClick(w.LvEmp, Qt::Key_Space);
        EXPECT_EQ(w.LvEmp->topLevelItem(column)->checkState(0), Qt::Checked);
    }
    // TickedIDs returns the numbers in list order: Ana 7, Maria 30, Zeca 12.
    EXPECT_EQ(FrmRptSalary::TickedIDs(w.LvEmp), (QList<int>{7, 30, 12}));
    // A second Space on Maria's row, cursor in column 2, unticks it, leaving 7 and 12.
    w.LvEmp->setCurrentItem(w.LvEmp->topLevelItem(1), 2);
    QTest::keyClick(w.LvEmp, Qt::Key_Space);
    EXPECT_EQ(FrmRptSalary::TickedIDs(w.LvEmp), (QList<int>{7, 12}));
    w.hide();
}

// Under Corlanth the branches come sorted by name, Armazém first, and the window's texts are
// Portuguese; after one click ChkPonto's label reads "Uncheck all".
TEST_P(SalaryRunWindowTest, CorlanthListsBranchesByNameInItsOwnWords)
{
    setEdition(Edition::Corlanth);
    FrmRptSalary w;
    ASSERT_TRUE(w.Prepare());
    EXPECT_EQ(rows(w.LvPonto), (QStringList{"Armazém", "Lobito", "Sede"}));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Opções de Impressão Salário"));
    EXPECT_EQ(w.CmdGenerate->text(), QStringLiteral("Gerar"));
    EXPECT_EQ(w.ChkPonto->text(), QStringLiteral("Solucionar Tudo"));
    w.ChkPonto->click();
    EXPECT_EQ(w.ChkPonto->text(), QStringLiteral("Uncheck all"));
}

// For each edition and language pair, answering No shows nothing after the question; answering Yes
// with no employee ticked gives a second, informational message in the edition's language, so the
// question comes before the employee check.
TEST_P(SalaryRunWindowTest, GenerateAsksFirstThenWantsAnEmployee)
{
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        for (int language : {0, 1}) {
            setEdition(e);
            BasMain::CurrentLanguageID = language;
            FrmRptSalary w;
            ASSERT_TRUE(w.Prepare());
            TestPrompter p;
            p.answer(MsgAnswer::No);
            w.CmdGenerate->click();
            ASSERT_EQ(p.shown.size(), 1);
            EXPECT_EQ(p.shown[0].text, language == 0 ? kQuestionPt : kQuestionEn);
            EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
            EXPECT_EQ(p.shown[0].buttons, MsgButtons::YesNo);
            p.clear();
            p.answer(MsgAnswer::Yes);
            w.CmdGenerate->click();
            ASSERT_EQ(p.shown.size(), 2);
            EXPECT_EQ(p.shown[1].text, e == Edition::Pelmora ? QStringLiteral("Select at least one employee.")
                                                             : QStringLiteral("Selecione pelo menos um empregado."));
            EXPECT_EQ(p.shown[1].icon, MsgIcon::Information);
        }
    }
}

// With a runner installed, Generate calls it once with the ticked numbers, the chosen month and
// the year, then reports success; a runner that returns false with a reason gives one critical
// message after the question.
TEST_P(SalaryRunWindowTest, GenerateRunsOnceWithTheTickedNumbersInListOrder)
{
    FrmRptSalary &w = *m_window;
    ASSERT_TRUE(w.Prepare());
    QList<QList<int>> calls;
    int month = 0, year = 0;
    // The runner gets the employee numbers, month, year and a pointer for an error text, and
    // returns whether the run succeeded.
    FrmRptSalary::setRunner([&](const QList<int> &ids, int m, int y, QString *) {
        calls << ids;
        month = m;
        year = y;
        return true;
    });
    tick(w.LvPonto, QStringLiteral("Sede"));
    // Ticked as 12, 7, 30, so the call's order, 7, 30, 12, shows it follows the list rather than
    // the ticking.
    for (const char *id : {"12", "7", "30"})
        tick(w.LvEmp, QString::fromLatin1(id));
    // February, picked by item data, so the month passed can be told apart from the March default.
    w.CboMonth->setCurrentIndex(w.CboMonth->findData(2));
    TestPrompter p;
    w.CmdGenerate->click();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], (QList<int>{7, 30, 12})); // the list's order: by name
    EXPECT_EQ(month, 2);
    EXPECT_EQ(year, 2024);
    EXPECT_TRUE(p.sawText(QStringLiteral("Generate salary completed successfully.")));
    // The window keeps its choices after a run.
    EXPECT_EQ(FrmRptSalary::TickedIDs(w.LvEmp), (QList<int>{7, 30, 12}));

    FrmRptSalary::setRunner([](const QList<int> &, int, int, QString *error) {
        *error = QStringLiteral("the server went away");
        return false;
    });
    p.clear();
    w.CmdGenerate->click();
    // After the question, one message: the window's text and the reason.
    ASSERT_EQ(p.texts().size(), 2) << qPrintable(p.texts().join(QLatin1Char('|')));
    // The window's text and the runner's reason are joined by a blank line.
    EXPECT_EQ(p.texts().last(), QStringLiteral("Generate salary failed.\n\nthe server went away"));
    EXPECT_EQ(p.shown.last().icon, MsgIcon::Critical);
}

// Without setRunner the window's own run writes the rows: Ana gets a March 2024 row under user 1,
// and Zeca, deleted after the list was filled, gets none, yet the run still reports success.
TEST_P(SalaryRunWindowTest, GenerateWritesTheRowsAndSkipsAnUnknownNumber)
{
    FrmRptSalary &w = *m_window;
    ASSERT_TRUE(w.Prepare());
    tick(w.LvPonto, QStringLiteral("Sede"));
    for (const char *id : {"12", "7"})
        tick(w.LvEmp, QString::fromLatin1(id));
    run("DELETE FROM Employee WHERE ID = 12"); // gone since the list was read
    TestPrompter p;
    w.CmdGenerate->click();
    EXPECT_TRUE(p.sawText(QStringLiteral("Generate salary completed successfully.")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Salary").toInt(), 1);
    // Month 3 and year 2024 are the defaults from the work date; user 1 is the one logged in at
    // SetUp.
    EXPECT_EQ(scalar("SELECT EmployeeID FROM Salary WHERE MonthID = 3 AND YearID = 2024 AND UserID = 1").toInt(), 7);
}

// With the work date in 2099, absent from the year list, the year box has no selection and
// Generate is disabled; picking any year enables it again.
TEST_P(SalaryRunWindowTest, NoSelectionOfMonthOrYearDisablesGenerate)
{
    BasMain::WorkDate = QDate(2099, 3, 10); // no such year in the list
    FrmRptSalary &w = *m_window;
    ASSERT_TRUE(w.Prepare());
    EXPECT_EQ(w.CboYear->currentIndex(), -1);
    EXPECT_FALSE(w.CmdGenerate->isEnabled());
    w.CboYear->setCurrentIndex(0);
    EXPECT_TRUE(w.CmdGenerate->isEnabled());
}

// Without rights Prepare returns false, shows the refusal and fills no list; a click on Generate
// afterwards does not call the runner.
TEST_P(SalaryRunWindowTest, WithoutTheRightNothingOpensAndNothingRuns)
{
    BasSecurity::UserRights = {};
    TestPrompter p;
    EXPECT_FALSE(m_window->Prepare());
    EXPECT_TRUE(p.sawText(QStringLiteral("Permission denied.")));
    EXPECT_EQ(m_window->LvPonto->topLevelItemCount(), 0);
    bool ran = false;
    // The assignment both records the call and returns true.
    FrmRptSalary::setRunner([&](const QList<int> &, int, int, QString *) { return ran = true; });
    m_window->CmdGenerate->click();
    EXPECT_FALSE(ran);
}

// With the Year table renamed, Prepare's read of the years fails; Prepare returns false, the error
// is shown with its line number, and the window is not shown.
TEST_P(SalaryRunWindowTest, AReadFailureIsShownAndTheWindowStaysClosed)
{
    run("ALTER TABLE Year RENAME TO YearGone");
    TestPrompter p;
    EXPECT_FALSE(m_window->Prepare());
    EXPECT_TRUE(p.sawText(QStringLiteral("The years cannot be read.\nError line: 0")));
    EXPECT_FALSE(m_window->isVisible());
}

// The registry is global: clearing it before means the command can only come from
// registerPayrollWindows, and clearing it after keeps it from other tests.
TEST_P(SalaryRunWindowTest, TheMenuCommandIsRegistered)
{
    WindowRegistry::clear();
    registerPayrollWindows();
    EXPECT_TRUE(WindowRegistry::hasCommand(QString(Cmd::RptSalaryShowDialog)));
    WindowRegistry::clear();
}

} // namespace

HR_INSTANTIATE_ENGINES(SalaryRunWindowTest);
