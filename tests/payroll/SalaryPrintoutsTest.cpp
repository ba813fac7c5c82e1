// The salary printouts of the salary printing window: which rows the map, the payslips and the
// bank list hand to the report runner, and when they print nothing.
#include "SalaryPrintouts.h"
#include "BasData.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FrmRptSalary.h"
#include "RecordingEngine.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace Db;

namespace {

// Each test starts logged in as user 1 with only the FinanceReports right, under Pelmora, with a
// work date of 10 March 2024 and a prepared window. The seeded salaries give Sede four March rows
// (employees 7, 12, 30, 31), Armazém one (5) and Lobito only a February row (8), and every
// expected row list below is counted from these.
class SalaryPrintoutsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // When the base set-up failed fatally or skipped the test, nothing is seeded and no window
        // is built, so TearDown only resets a null pointer.
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        BasSecurity::ResetLoginState();
        // FinanceReports is the only right given; WithoutTheRightNothingPrints clears it after
        // Prepare to see both print buttons refuse.
        TestLogin::logIn({.id = 1, .rights = {int(Right::FinanceReports)}});
        BasMain::CurrentLanguageID = 1;
        // The work date sets the month the window starts on, March, so every print here reads
        // March rows unless a test picks February from CboMonth.
        BasMain::WorkDate = QDate(2024, 3, 10);
        // printed() keeps only the template's file name, so the checks hold wherever this folder
        // lies.
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER);
        run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Armazém', 0), (3, 'Lobito', 0)");
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Gerente', 240000), (2, 'Caixa', 150000)");
        // Bank 2 has an empty name and Maria's March row uses it, so it shows the option "Banco"
        // counting it while the bank list leaves it out.
        run("INSERT INTO Banco (ID, Name) VALUES (1, 'BFA'), (2, ''), (3, 'BAI')");
        // The numbers do not follow the names, so a list in name order (Ana 7, Maria 30, Nuno 31,
        // Zeca 12) differs from one in number order.
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID) VALUES (12, 'Zeca', 1, 1), (7, 'Ana', 1, 2), "
            "(30, 'Maria', 1, 2), (31, 'Nuno', 1, 2), (5, 'Bruno', 2, 2), (8, 'Carla', 3, 1)");
        // March 2024: Zeca at BFA, Ana in cash, Maria at a bank without a name, Nuno at BAI; Bruno
        // in the warehouse at BFA. Zeca also has February, Carla only February.
        run("INSERT INTO Salary (EmployeeID, MonthID, YearID, PontoID, CategoryID, BancoID, NoConta, Base, NetUSD) VALUES "
            "(12, 3, 2024, 1, 1, 1, '0012 3456', 240000, 257660.42), (7, 3, 2024, 1, 2, NULL, NULL, 150000, 131250), "
            "(30, 3, 2024, 1, 2, 2, '77', 150000, 131250), (31, 3, 2024, 1, 2, 3, '0031', 150000, 1234567.5), "
            "(5, 3, 2024, 2, 2, 1, '0005', 150000, 131250), (12, 2, 2024, 1, 1, 1, '0012 3456', 240000, 250000), "
            "(8, 2, 2024, 3, 1, 1, '0008', 240000, 200000)");
        m_window = std::make_unique<FrmRptSalary>();
        // A failed Prepare stops SetUp here, and gtest then does not run the test body.
        ASSERT_TRUE(m_window->Prepare());
    }
    void TearDown() override
    {
        // The window goes first, while the login and the database it was prepared against still
        // exist.
        m_window.reset();
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    // ASSERT_TRUE inside this void helper returns only from run, so a failed statement is reported
    // with the engine's error text but the calling SetUp carries on.
    static void run(const char *sql)
    {
        const Result r = exec(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    // Ticks or unticks every top-level row whose first column equals the text exactly; that column
    // holds the branch name in LvPonto and the employee number in LvEmp, and no match changes
    // nothing.
    void tick(QTreeWidget *list, const QString &text, bool on = true)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == text)
                list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // Each preview's template file name and the employee numbers it was given, in order.
    static QList<std::pair<QString, QList<int>>> printed(const RecordingEngine &engine)
    {
        QList<std::pair<QString, QList<int>>> out;
        for (const RecordingEngine::Shown &s : engine.previews()) {
            // The column is found by a case-insensitive match on the field name, the last match
            // winning; if no field matches it stays -1 and QList::value returns 0 for every row,
            // so the id list becomes all zeros.
            int column = -1;
            for (int i = 0; i < s.rows.fields.size(); ++i)
                if (s.rows.fields[i].compare(QLatin1String("EmployeeID"), Qt::CaseInsensitive) == 0)
                    column = i;
            QList<int> ids;
            for (const QVariantList &row : s.rows.rows)
                ids << row.value(column).toInt();
            // Only the file name is kept, e.g. "Salary.fr3", so the folder set in SetUp does not
            // enter the comparison.
            out.push_back({QFileInfo(s.templatePath).fileName(), ids});
        }
        return out;
    }
    static QList<int> sorted(QList<int> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::unique_ptr<FrmRptSalary> m_window;
};

// Under both editions, both print buttons refuse in the edition's language: with no branch ticked
// the message is informational, and with a branch that has no row for the month it is an
// exclamation; only after switching Lobito to February does the map print, with Carla's single
// row.
TEST_P(SalaryPrintoutsTest, NoBranchOrNoSalariesGiveTheirMessageAndNoReport)
{
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        // A fresh window per edition, prepared after setEdition, rather than the fixture's window
        // that was prepared under Pelmora.
        FrmRptSalary w;
        ASSERT_TRUE(w.Prepare());
        RecordingEngine engine;
        TestPrompter p;
        // Employees ticked before the branch was unticked do not count.
        tick(w.LvPonto, QStringLiteral("Sede"));
        tick(w.LvEmp, QStringLiteral("12"));
        tick(w.LvPonto, QStringLiteral("Sede"), false);
        // Both buttons are expected to stop at the same branch check with the same message.
        for (QPushButton *button : {w.CmdPreview, w.CmdBankAccNum}) {
            p.clear();
            button->click();
            ASSERT_EQ(p.shown.size(), 1);
            EXPECT_EQ(p.shown[0].text, e == Edition::Pelmora ? QStringLiteral("Select at least one branch.")
                                                             : QStringLiteral("Selecione pelo menos um Filial."));
            EXPECT_EQ(p.shown[0].icon, MsgIcon::Information);
        }
        // Lobito has salaries in February only.
        tick(w.LvPonto, QStringLiteral("Lobito"));
        for (QPushButton *button : {w.CmdPreview, w.CmdBankAccNum}) {
            p.clear();
            button->click();
            ASSERT_EQ(p.shown.size(), 1);
            EXPECT_EQ(p.shown[0].text, e == Edition::Pelmora ? QStringLiteral("No existing data!")
                                                             : QStringLiteral("Não existem dados existente!"));
            EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
        }
        // Neither refusal reached the report engine.
        EXPECT_TRUE(engine.previews().isEmpty());
        // The same branch in February prints.
        w.CboMonth->setCurrentIndex(w.CboMonth->findData(2));
        p.clear();
        w.CmdPreview->click();
        EXPECT_TRUE(p.shown.isEmpty());
        EXPECT_EQ(printed(engine), (QList<std::pair<QString, QList<int>>>{{"Salary.fr3", {8}}}));
    }
}

// With only Sede ticked, each payment option is run without and with ChkRecive: the map gets the
// option's rows, and the payslips, printed second from their own template, get the same rows.
// Bruno at Armazém never appears.
TEST_P(SalaryPrintoutsTest, PaymentOptionsHandOverTheirRowsAndPayslipsFollowTheMap)
{
    FrmRptSalary &w = *m_window;
    tick(w.LvPonto, QStringLiteral("Sede"));
    RecordingEngine engine;
    TestPrompter p;
    // The expected numbers are ascending to match sorted(); the print order itself is not checked
    // here.
    const struct {
        QRadioButton *option;
        QList<int> rows;
    } cases[] = {
        {w.OptAll, {7, 12, 30, 31}},
        {w.OptCash, {7}},           // no bank counts as cash
        {w.OptBanco, {12, 30, 31}}, // a bank without a name is still a bank
    };
    for (const auto &c : cases) {
        for (bool payslips : {false, true}) {
            c.option->setChecked(true);
            w.ChkRecive->setChecked(payslips);
            // Clearing before each click counts every run's previews alone: two with payslips, one
            // without.
            engine.clear();
            w.CmdPreview->click();
            const auto shown = printed(engine);
            ASSERT_EQ(shown.size(), payslips ? 2 : 1) << c.option->text().toStdString();
            EXPECT_EQ(shown[0].first, QStringLiteral("Salary.fr3"));
            EXPECT_EQ(sorted(shown[0].second), c.rows) << c.option->text().toStdString();
            if (payslips) {
                EXPECT_EQ(shown[1].first, QStringLiteral("Recibo de salario.fr3"));
                EXPECT_EQ(sorted(shown[1].second), c.rows);
            }
            for (const RecordingEngine::Shown &s : engine.previews()) {
                // Each preview, map and payslip alike, must carry data and the logo.
                EXPECT_TRUE(s.hasData);
                EXPECT_TRUE(s.hasLogo);
            }
        }
    }
    EXPECT_TRUE(p.shown.isEmpty());
    // A month whose salaries are all in cash still passes the count with "Banco": the map opens empty.
    run("UPDATE Salary SET BancoID = NULL WHERE MonthID = 3");
    w.OptBanco->setChecked(true);
    w.ChkRecive->setChecked(false);
    engine.clear();
    w.CmdPreview->click();
    // Expected is a single map preview with no employee numbers, and not the "No existing data!"
    // message.
    EXPECT_EQ(printed(engine), (QList<std::pair<QString, QList<int>>>{{"Salary.fr3", {}}}));
}

// With Sede and Armazém ticked, the bank list gets Zeca (BFA), Nuno (BAI) and Bruno (BFA) under
// every payment option: Ana, paid in cash, and Maria, at the bank with an empty name, are left out
// even with "All" or "Cash" chosen.
TEST_P(SalaryPrintoutsTest, TheBankListLeavesOutUnnamedBanksWhateverTheOption)
{
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        FrmRptSalary w;
        ASSERT_TRUE(w.Prepare());
        tick(w.LvPonto, QStringLiteral("Sede"));
        tick(w.LvPonto, QStringLiteral("Armazém"));
        RecordingEngine engine;
        // The option is set before each click, yet all three runs expect the same rows, so the
        // bank list ignores it.
        for (QRadioButton *option : {w.OptAll, w.OptCash, w.OptBanco}) {
            option->setChecked(true);
            engine.clear();
            w.CmdBankAccNum->click();
            const auto shown = printed(engine);
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].first, QStringLiteral("EmpBankAccNum.fr3"));
            if (e == Edition::Corlanth) // by bank, then name: BAI Nuno, BFA Bruno, BFA Zeca
                EXPECT_EQ(shown[0].second, (QList<int>{31, 5, 12}));
            else
                EXPECT_EQ(sorted(shown[0].second), (QList<int>{5, 12, 31}));
        }
    }
}

// Ticking employee 7 after a first run leaves both the map and the bank list exactly as before:
// the printouts follow the ticked branches, not the ticked employees.
TEST_P(SalaryPrintoutsTest, EmployeeTicksChangeNothing)
{
    FrmRptSalary &w = *m_window;
    tick(w.LvPonto, QStringLiteral("Sede"));
    RecordingEngine engine;
    w.CmdPreview->click();
    w.CmdBankAccNum->click();
    const auto untouched = printed(engine);
    tick(w.LvEmp, QStringLiteral("7"));
    engine.clear();
    w.CmdPreview->click();
    w.CmdBankAccNum->click();
    EXPECT_EQ(printed(engine), untouched);
    // The size checks show the compared runs held something: two previews, the map with Sede's
    // four March rows.
    ASSERT_EQ(untouched.size(), 2);
    EXPECT_EQ(untouched[0].second.size(), 4);
}

// The right is taken away after SetUp prepared the window, so the window is open; each button then
// shows "Permission denied." once and nothing reaches the engine.
TEST_P(SalaryPrintoutsTest, WithoutTheRightNothingPrints)
{
    FrmRptSalary &w = *m_window;
    tick(w.LvPonto, QStringLiteral("Sede"));
    BasSecurity::UserRights = {};
    RecordingEngine engine;
    TestPrompter p;
    w.CmdPreview->click();
    w.CmdBankAccNum->click();
    EXPECT_TRUE(engine.previews().isEmpty());
    EXPECT_EQ(p.texts(), (QStringList{"Permission denied.", "Permission denied."}));
}

} // namespace

HR_INSTANTIATE_ENGINES(SalaryPrintoutsTest);
