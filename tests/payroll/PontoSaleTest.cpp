// The branch sales window: its figures, the one-row update, the printout and the search.
#include "BasData.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "Format.h"
#include "FrmMain.h"
#include "FrmPontoSale.h"
#include "PontoSaleLogic.h"
#include "RecordingEngine.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestDisplay.h"
#include "TestLogin.h"
#include "TestPrompter.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <atomic>
#include <memory>

using namespace Db;

namespace {

// Three branches exist, of which the operator sees only 3 and 4. Five employees of branch 3 are
// paid in September 2024, plus an August salary for one of them that a September total must leave
// out. The window is built and its lookups loaded only after the data exists.
class PontoSaleTest : public DbTest {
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
        BasMain::WorkDate = QDate(2024, 9, 10);
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER);
        run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (3, 'Lobito', 0), (4, 'Huambo', 0)");
        // The operator's stored branches decide which branches the branch box lists.
        ASSERT_TRUE(TestLogin::store({.id = 1, .branches = {3, 4}}));
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Gerente', 240000)");
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID) VALUES (12, 'Ana Paula', 3, 1), (112, 'Bruno', 3, 1), "
            "(120, 'Joana', 3, 1), (7, 'Mariana', 3, 1), (8, 'Rui', 3, 1)");
        run("INSERT INTO Salary (ID, EmployeeID, MonthID, YearID, PontoID, CategoryID, NetUSD) VALUES "
            "(1, 12, 9, 2024, 3, 1, 200000), (2, 112, 9, 2024, 3, 1, 100000), (3, 120, 9, 2024, 3, 1, 150000.25), "
            "(4, 7, 9, 2024, 3, 1, 50000), (5, 8, 9, 2024, 3, 1, 0.75), (6, 12, 8, 2024, 3, 1, 190000)");
        m_window = std::make_unique<FrmPontoSale>();
        ASSERT_TRUE(m_window->LoadLookups());
    }
    void TearDown() override
    {
        // The window is destroyed before the login state is reset and the database is torn down.
        m_window.reset();
        BasSecurity::ResetLoginState();
        DbTest::TearDown();
    }

    // Runs one statement and fails with the engine's error text if the statement is refused.
    static void run(const char *sql)
    {
        const Result r = exec(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    // Picks each box by its data value; a value missing from a box gives index -1, which leaves
    // that box unselected.
    void choose(int branch, int month, int year)
    {
        FrmPontoSale &w = *m_window;
        w.CboPonto->setCurrentIndex(w.CboPonto->findData(branch));
        w.CboMonth->setCurrentIndex(w.CboMonth->findData(month));
        w.CboYear->setCurrentIndex(w.CboYear->findData(year));
    }
    // The first five columns of every list row, as text.
    QList<QStringList> listed() const
    {
        QList<QStringList> out;
        for (int i = 0; i < m_window->LV->topLevelItemCount(); ++i) {
            QStringList row;
            for (int c = 0; c < 5; ++c)
                row << m_window->LV->topLevelItem(i)->text(c);
            out << row;
        }
        return out;
    }

    std::unique_ptr<FrmPontoSale> m_window;
};

TEST_P(PontoSaleTest, OpensEmptyWithOnlyTheOperatorsBranches)
{
    FrmPontoSale &w = *m_window;
    EXPECT_EQ(w.windowName(), QStringLiteral("FrmPontoSale"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Branch monthly sale and bonus"));
    // Only the operator's two branches are listed, in the order shown.
    ASSERT_EQ(w.CboPonto->count(), 2);
    EXPECT_EQ(w.CboPonto->itemText(0), QStringLiteral("Lobito"));
    EXPECT_EQ(w.CboPonto->itemText(1), QStringLiteral("Huambo"));
    EXPECT_EQ(w.CboMonth->count(), 12);
    // All three boxes start unselected.
    for (QComboBox *c : {w.CboPonto, w.CboMonth, w.CboYear})
        EXPECT_EQ(c->currentIndex(), -1);
    // Until all three are chosen nothing is shown.
    w.CboPonto->setCurrentIndex(0);
    w.CboMonth->setCurrentIndex(w.CboMonth->findData(9));
    EXPECT_TRUE(w.TxtTotalSalary->text().isEmpty());
    EXPECT_EQ(w.LV->topLevelItemCount(), 0);
    TestPrompter p;
    // Saving with no year chosen writes no Sales row.
    w.CmdSave->click(); // nothing happens yet
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Sales").toInt(), 0);
}

TEST_P(PontoSaleTest, TheFirstUpdateAddsTheRowAndTheNextChangesIt)
{
    FrmPontoSale &w = *m_window;
    choose(3, 9, 2024);
    // The total is the five September salaries, 200000 + 100000 + 150000.25 + 50000 + 0.75 =
    // 500001, shown without decimals; August's 190000 is left out.
    EXPECT_EQ(w.TxtTotalSalary->text(), QStringLiteral("500001"));
    EXPECT_TRUE(w.TxtSale->text().isEmpty());
    EXPECT_TRUE(w.TxtAmount->text().isEmpty());
    EXPECT_EQ(w.LV->topLevelItemCount(), 5);

    w.TxtSale->setText(QStringLiteral("750000"));
    w.TxtPercentage->setText(QStringLiteral("2.5"));
    // The first save inserts the Sales row.
    w.CmdSave->click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Sales").toInt(), 1);
    EXPECT_EQ(w.TxtPercentage->text(), QStringLiteral("2.5 %"));
    // 750000 × 2.5 / 100 = 18750.
    EXPECT_EQ(w.TxtAmount->text(), QStringLiteral("18750"));
    // 18,750.00 shared in proportion to the net pay, each share cut to the cent and the three cents
    // left over given to the largest remainders (Joana's .8125, Rui's .8125 less a little,
    // Mariana's .625), so that the shares add up to the amount: Ana Paula's exact 7,499.985 is .98.
    EXPECT_EQ(listed(), (QList<QStringList>{{"12", "Ana Paula", "Gerente", "200,000.00", "7,499.98"},
                                            {"112", "Bruno", "Gerente", "100,000.00", "3,749.99"},
                                            {"120", "Joana", "Gerente", "150,000.25", "5,625.00"},
                                            {"7", "Mariana", "Gerente", "50,000.00", "1,875.00"},
                                            {"8", "Rui", "Gerente", ".75", ".03"}}));

    // "5 %" saved unchanged stays 5; an empty sale value stores 0.
    w.TxtPercentage->setText(QStringLiteral("5 %"));
    w.TxtSale->setText(QString());
    // Two saves in a row still leave one Sales row, because the second updates it.
    w.CmdSave->click();
    w.CmdSave->click();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Sales").toInt(), 1);
    EXPECT_EQ(w.TxtPercentage->text(), QStringLiteral("5 %"));
    // The empty sale is stored as 0 and shown back as "0", so every share becomes .00.
    EXPECT_EQ(w.TxtSale->text(), QStringLiteral("0"));
    EXPECT_EQ(scalar("SELECT Percentage FROM Sales").toDouble(), 5.0);
    EXPECT_EQ(listed().at(0).at(4), QStringLiteral(".00"));

    // A month without salaries shows 0 and no rows.
    choose(3, 10, 2024);
    EXPECT_EQ(w.TxtTotalSalary->text(), QStringLiteral("0"));
    EXPECT_EQ(w.LV->topLevelItemCount(), 0);
}

// A sale or a percentage that goes on with a decimal comma is refused, not stored cut short;
// otherwise the typed-number rule holds (blanks ignored, the percentage's own " %" too).
TEST_P(PontoSaleTest, RefusesASaleOrPercentageCutShortByADecimalComma)
{
    FrmPontoSale &w = *m_window;
    choose(3, 9, 2024);
    // Each pair holds one value that goes on after a comma. Every refusal shows the same message
    // and stores no row.
    const std::pair<const char *, const char *> refused[] = {{"1.234,56", "2.5"}, {"750000", "2,5 %"}, {"12,50", "5"}};
    for (const auto &[sale, percentage] : refused) {
        SCOPED_TRACE(sale);
        TestPrompter p;
        w.TxtSale->setText(QString::fromLatin1(sale));
        w.TxtPercentage->setText(QString::fromLatin1(percentage));
        w.CmdSave->click();
        EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Invalid input.")});
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Sales").toInt(), 0);
    }
    TestPrompter p;
    // Spaces inside and around the sale are ignored, giving 1,500,000.50, stored exactly as
    // 150000050 cents. "+.5 %" gives 0.5.
    w.TxtSale->setText(QStringLiteral(" 1 500 000.50 "));
    w.TxtPercentage->setText(QStringLiteral("+.5 %"));
    w.CmdSave->click();
    EXPECT_TRUE(p.texts().isEmpty()) << qPrintable(p.texts().join(u'|'));
    EXPECT_EQ(Money::fromDb(scalar("SELECT Value FROM Sales", nullptr, Numbers::Exact)), Money::fromCents(150000050));
    EXPECT_EQ(scalar("SELECT Percentage FROM Sales").toDouble(), 0.5);
}

TEST_P(PontoSaleTest, TheBonusIsSharedInProportionToTheNetPay)
{
    // Branch 4 in October: 200000 and 100000, a total of 300000. The 18750 therefore splits two to
    // one, as 12,500.00 and 6,250.00, with no remainder.
    run("INSERT INTO Salary (ID, EmployeeID, MonthID, YearID, PontoID, CategoryID, NetUSD) VALUES "
        "(10, 7, 10, 2024, 4, 1, 200000), (11, 8, 10, 2024, 4, 1, 100000)");
    FrmPontoSale &w = *m_window;
    choose(4, 10, 2024);
    w.TxtSale->setText(QStringLiteral("750000"));
    w.TxtPercentage->setText(QStringLiteral("2.5 %"));
    w.CmdSave->click();
    EXPECT_EQ(w.TxtAmount->text(), QStringLiteral("18750"));
    EXPECT_EQ(w.TxtTotalSalary->text(), QStringLiteral("300000"));
    EXPECT_EQ(listed(), (QList<QStringList>{{"7", "Mariana", "Gerente", "200,000.00", "12,500.00"},
                                            {"8", "Rui", "Gerente", "100,000.00", "6,250.00"}}));
}

TEST_P(PontoSaleTest, TwoFirstUpdatesAtOnceLeaveOneRow)
{
    // Counts statements refused in either thread.
    std::atomic<int> failures = 0;
    // Each thread saves the first Sales row for branch 3, September 2024, with its own value, then
    // closes its own connections before it ends.
    auto worker = [&](qint64 value) {
        return QThread::create([&, value] {
            if (!BasData::ExecuteSql(PontoSaleLogic::saveSale(3, 2024, 9, Money::fromUnits(value), 2), true))
                ++failures;
            closeAllConnections();
        });
    };
    TestPrompter p;
    // Both threads run at once. Each save must succeed and exactly one row must result, whichever
    // value is kept.
    std::unique_ptr<QThread> a(worker(100)), b(worker(200));
    a->start();
    b->start();
    a->wait();
    b->wait();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Sales WHERE PontoID = 3 AND YearID = 2024 AND MonthID = 9").toInt(), 1);
}

TEST_P(PontoSaleTest, PrintsTheSharesOfTheChosenMonth)
{
    FrmPontoSale &w = *m_window;
    RecordingEngine engine;
    // With no branch, month and year chosen, nothing is printed.
    w.PrintData(); // nothing chosen
    EXPECT_TRUE(engine.previews().isEmpty());
    // The sale row is inserted directly, so the printout reads a saved 750000 at 2.5.
    run("INSERT INTO Sales (PontoID, YearID, MonthID, Value, Percentage) VALUES (3, 2024, 9, 750000, 2.5)");
    choose(3, 9, 2024);
    w.PrintData();
    ASSERT_EQ(engine.previews().size(), 1);
    EXPECT_EQ(QFileInfo(engine.previews()[0].templatePath).fileName(), QStringLiteral("Bonus of monthly sale.FR3"));
    const Reports::DataSet &printed = engine.previews()[0].rows;
    // One printed row per employee paid that month.
    ASSERT_EQ(printed.rows.size(), 5);
    EXPECT_TRUE(engine.previews()[0].hasLogo);
    // The printout's shares are the list's: they add up to the 18,750.00.
    Money sum;
    // The Bonus shares add up to the whole 18,750, and the first share is 7,499.98, as in the
    // list.
    for (const QVariantList &row : printed.rows)
        sum += Money::fromDb(row.at(printed.indexOf(QStringLiteral("Bonus"))));
    EXPECT_EQ(sum, Money::fromUnits(18750));
    EXPECT_EQ(Money::fromDb(printed.rows[0].at(printed.indexOf(QStringLiteral("Bonus")))), Money::fromCents(749998));
    // They reach the report as amounts, which print from their cents.
    const QVariant first = printed.rows[0].at(printed.indexOf(QStringLiteral("Bonus")));
    // Bonus values reach the report as Money, and the "#,##0.00" pattern formats them from their
    // cents.
    EXPECT_EQ(first.metaType(), QMetaType::fromType<Money>());
    EXPECT_EQ(Reports::formatValue(first, QStringLiteral("#,##0.00")), QStringLiteral("7,499.98"));
}

TEST_P(PontoSaleTest, FindDataMarksNumbersOrNamesAndReportsInTheSearchBox)
{
    FrmPontoSale &w = *m_window;
    choose(3, 9, 2024);
    // FindData reports its result in the main frame's search box.
    FrmMain &frame = FrmMain::shared();
    auto marked = [&] {
        QStringList out;
        for (QTreeWidgetItem *i : w.LV->selectedItems())
            out << i->text(0);
        std::sort(out.begin(), out.end());
        return out;
    };
    frame.TXT->setText(QStringLiteral("12"));
    // A number matches as part of an employee number: "12" marks 12, 112 and 120.
    w.FindData(QStringLiteral("12"));
    EXPECT_EQ(marked(), (QStringList{"112", "12", "120"}));
    EXPECT_EQ(frame.TXT->text(), QStringLiteral("3 entry found for 12"));
    // The result text is left fully selected.
    EXPECT_EQ(frame.TXT->selectedText(), frame.TXT->text());

    frame.TXT->setText(QStringLiteral("ana"));
    // A name matches regardless of case, anywhere inside it.
    w.FindData(QStringLiteral("ana"));
    EXPECT_EQ(marked(), (QStringList{"12", "120", "7"})); // Ana Paula, Joana, Mariana
    EXPECT_EQ(frame.TXT->text(), QStringLiteral("3 entry found for ana"));

    frame.TXT->setText(QStringLiteral("zzz"));
    w.FindData(QStringLiteral("zzz"));
    EXPECT_TRUE(marked().isEmpty());
    // With no match, the search box keeps what was typed.
    EXPECT_EQ(frame.TXT->text(), QStringLiteral("zzz"));
    // Blanks alone mark nothing.
    w.FindData(QStringLiteral("  "));
    EXPECT_TRUE(marked().isEmpty());
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        w.FindData(QStringLiteral("12"));
        w.resize(1000, 480);
        w.show();
        w.grab().save(dir + QStringLiteral("/FrmPontoSale.png"));
    }
}

TEST_P(PontoSaleTest, WithoutTheRightItDoesNotOpen)
{
    // With every right removed, a fresh window refuses to load its lookups and shows a permission
    // message.
    BasSecurity::UserRights = {};
    FrmPontoSale w;
    TestPrompter p;
    EXPECT_FALSE(w.LoadLookups());
    EXPECT_TRUE(p.sawText(QStringLiteral("Permission denied.")));
}

// "Branch monthly sale and bonus" among other child windows: tiling and cascading leave its tab
// with the sale's boxes whole and clear of the list beside it.
class MdiPlacement : public PontoSaleTest {};

TEST_P(MdiPlacement, TheSalesWindowKeepsItsBoxesWholeWhenTiledOrCascaded)
{
    // A fixed 1366×768 display makes the tiled and cascaded sizes repeatable.
    TestDisplay display(QSize(1366, 768));
    FrmMain frame;
    frame.resize(1366, 768);
    FrmPontoSale &w = *m_window;
    // The sales window opens inside the frame, and five empty child windows are then added beside
    // it.
    w.ShowDialog();
    QList<QWidget *> others;
    for (int i = 0; i < 5; ++i) {
        auto *other = new QWidget;
        other->setWindowTitle(QStringLiteral("Window %1").arg(i));
        frame.ShowChild(other);
        others << other;
    }
    // After each arrangement, checks that the window is at least its minimum size. Its tab box
    // must fit inside it at full height and lie left of a list wider than 100 pixels. The child
    // frame must hold the whole window.
    const auto whole = [&w](const char *how) {
        SCOPED_TRACE(how);
        EXPECT_GE(w.width(), w.minimumWidth());
        EXPECT_GE(w.height(), w.minimumHeight());
        EXPECT_TRUE(w.rect().contains(w.TBS->geometry()));
        EXPECT_GE(w.TBS->height(), w.TBS->minimumSizeHint().height());
        EXPECT_LT(w.TBS->geometry().right(), w.LV->geometry().left());
        EXPECT_GT(w.LV->width(), 100);
        // The child window shows all of it: nothing cut by its own frame.
        ASSERT_NE(w.parentWidget(), nullptr);
        EXPECT_TRUE(w.parentWidget()->rect().contains(w.geometry()))
            << w.parentWidget()->width() << "x" << w.parentWidget()->height() << " holding " << w.width() << "x" << w.height();
    };
    frame.TileVertically();
    whole("tiled vertically");
    frame.TileHorizontally();
    whole("tiled horizontally");
    frame.Cascade();
    whole("cascade");
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        frame.TileVertically();
        frame.grab().save(dir + QStringLiteral("/FrmMain-tiled.png"));
        frame.Cascade();
        frame.grab().save(dir + QStringLiteral("/FrmMain-cascade.png"));
    }
    // The window is destroyed here, while the frame holding it still exists.
    m_window.reset();
}

} // namespace

// Each fixture runs once per database engine.
HR_INSTANTIATE_ENGINES(PontoSaleTest);
HR_INSTANTIATE_ENGINES(MdiPlacement);
