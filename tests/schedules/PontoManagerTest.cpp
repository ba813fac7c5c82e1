// The branch manager: branches, maxima per category, the total and the staffing printout.
#include "BasData.h"
#include "BasReportRun.h"
#include "Demo.h"
#include "FrmMain.h"
#include "FrmPontoManager.h"
#include "PontoData.h"
#include "RecordingEngine.h"
#include "ScheduleFixture.h"
#include "TestDisplay.h"
#include "TestLogin.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <set>
#include <tuple>

namespace {

using Key = std::tuple<int, int, int>; // branch, category, diff

// Builds one (ID, CategoryID, diff) key per printed row, finding each column by its name rather
// than its position. Because the result is a set, the comparison ignores row order and merges
// identical rows.
std::set<Key> keysOf(const Reports::DataSet &rows)
{
    const int id = rows.indexOf(QStringLiteral("ID"));
    const int category = rows.indexOf(QStringLiteral("CategoryID"));
    const int diff = rows.indexOf(QStringLiteral("diff"));
    std::set<Key> out;
    for (const QVariantList &r : rows.rows)
        out.insert({r[id].toInt(), r[category].toInt(), r[diff].toInt()});
    return out;
}

// Returns one column's text for every top-level item in display order, so comparisons also check
// the order of the list.
QStringList columnTexts(const QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

} // namespace

// Seeds three branches, three categories, the maxima and the employees shared by every test, then
// opens the manager form on demand.
class PontoManagerTest : public ScheduleFixture {
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        // Stops when the base fixture failed or skipped, so nothing is inserted into a database
        // that was never prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        exec(QStringLiteral(
            "INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Lobito', 0), (3, 'Huambo', 0)"));
        exec(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Motorista', 185000), (2, 'Guarda', 120000), "
                            "(3, 'Cozinheiro', 150000)"));
        // Brings the Ponto identity in line with the explicit IDs 1 to 3 before the form adds a
        // branch of its own.
        ASSERT_TRUE(Db::resyncIdentity(QStringLiteral("Ponto")));
        // Sede: Motorista 2 of 2, Guarda 1 of 3, Cozinheiro 1 without a maximum.
        // Lobito: Motorista 2 of 1, Guarda none, Cozinheiro 0 of 4. Huambo: Motorista 0 of 5.
        exec(
            QStringLiteral("INSERT INTO Ponto_Category (PontoID, CategoryID, MaxAllowed) VALUES (1, 1, 2), (1, 2, 3), (2, 1, 1), "
                           "(2, 3, 4), (3, 1, 5)"));
        // Gil (107) is dismissed and Hugo (108) is inactive, and neither is counted. That gives
        // Sede Motorista 2, Guarda 1 (Carla only) and Cozinheiro 1, a total of 4. Lobito has
        // Motorista 2 (Elsa and Fausto), a total of 2.
        exec(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID, CategoryID, Active, Despedido) VALUES "
                            "(101, 'Ana', 1, 1, 1, 0), (102, 'Bruno', 1, 1, 1, 0), (103, 'Carla', 1, 2, 1, 0), "
                            "(104, 'Dinis', 1, 3, 1, 0), (105, 'Elsa', 2, 1, 1, 0), (106, 'Fausto', 2, 1, 1, 0), "
                            "(107, 'Gil', 2, 1, 1, 1), (108, 'Hugo', 1, 2, 0, 0)"));
    }
    void TearDown() override
    {
        // Destroys the forms before the base teardown runs.
        m_window.reset();
        m_frame.reset();
        ScheduleFixture::TearDown();
    }
    // Each call builds a fresh form and replaces the previous one, which makes a reference from an
    // earlier call dangle. The form is shown so that later visibility checks mean something.
    FrmPontoManager &manager()
    {
        m_window = std::make_unique<FrmPontoManager>();
        m_window->Load();
        m_window->show();
        return *m_window;
    }
    // Row index follows the list's current order, which a header click changes.
    QTreeWidgetItem *category(FrmPontoManager &w, int row) { return w.LvDetail->topLevelItem(row); }
    // Null when the branch has no Ponto_Category row for that category, as for Cozinheiro at Sede.
    QVariant maxOf(int ponto, int categoryId)
    {
        return scalar(QStringLiteral("SELECT MaxAllowed FROM Ponto_Category WHERE PontoID = ? AND CategoryID = ?"),
                      {ponto, categoryId});
    }
    // Clears first so only the given rows stay selected; an empty list leaves no branch selected.
    void selectBranches(FrmPontoManager &w, const QList<int> &rows)
    {
        w.LvPonto->clearSelection();
        for (int r : rows)
            w.LvPonto->topLevelItem(r)->setSelected(true);
    }
    // Same as selectBranches, for the category list; an empty list leaves no category selected.
    void selectCategories(FrmPontoManager &w, const QList<int> &rows)
    {
        w.LvDetail->clearSelection();
        for (int r : rows)
            w.LvDetail->topLevelItem(r)->setSelected(true);
    }

    std::unique_ptr<FrmPontoManager> m_window;
    std::unique_ptr<FrmMain> m_frame;
};
// Instantiates every TEST_P below over the fixture's parameter.
HR_INSTANTIATE_ENGINES(PontoManagerTest);

// Sede is the first branch, so its categories load on open. Cozinheiro has no maximum row, so its
// maximum shows blank. Its counts of 2, 1 and 1 leave out the inactive Hugo.
TEST_P(PontoManagerTest, ShowsEveryBranchAndTheFirstBranchsCategories)
{
    TestPrompter p;
    FrmPontoManager &w = manager();
    EXPECT_EQ(columnTexts(w.LvPonto, 0), (QStringList{"Sede", "Lobito", "Huambo"}));
    EXPECT_EQ(columnTexts(w.LvDetail, 0), (QStringList{"Motorista", "Guarda", "Cozinheiro"}));
    EXPECT_EQ(columnTexts(w.LvDetail, 1), (QStringList{"2", "3", ""}));
    EXPECT_EQ(columnTexts(w.LvDetail, 2), (QStringList{"2", "1", "1"}));
    EXPECT_EQ(w.TxtTotal->text(), QStringLiteral("Total = 4 Employees"));
    // The filter box stays hidden until a printout is asked for.
    EXPECT_FALSE(w.CboFilter->isVisible());
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(PontoManagerTest, TotalSpeaksTheOperatorsLanguage)
{
    struct Case {
        int language;
        const char *text;
    };
    // Language 0 gives the Portuguese word and 1 the English one. Lobito's total is 2 because the
    // dismissed Gil is not counted.
    for (const Case &c : {Case{0, "Total = 2 Funcionarios"}, Case{1, "Total = 2 Employees"}}) {
        BasMain::CurrentLanguageID = c.language;
        FrmPontoManager &w = manager();
        w.LvPonto->setCurrentItem(w.LvPonto->topLevelItem(1));
        EXPECT_EQ(w.TxtTotal->text(), QString::fromLatin1(c.text));
    }
}

// With several branches selected, the category names stay but the per-branch maximum, count and
// total are blanked.
TEST_P(PontoManagerTest, TwoBranchesEmptyTheCountsButKeepTheNames)
{
    FrmPontoManager &w = manager();
    selectBranches(w, {0, 2});
    EXPECT_EQ(columnTexts(w.LvDetail, 0), (QStringList{"Motorista", "Guarda", "Cozinheiro"}));
    EXPECT_EQ(columnTexts(w.LvDetail, 1), (QStringList{"", "", ""}));
    EXPECT_EQ(columnTexts(w.LvDetail, 2), (QStringList{"", "", ""}));
    EXPECT_TRUE(w.TxtTotal->text().isEmpty());

    // Back to one branch: its counts return.
    w.LvPonto->setCurrentItem(w.LvPonto->topLevelItem(2));
    // Huambo has a maximum only for Motorista (5) and no employees, so its total is 0.
    EXPECT_EQ(columnTexts(w.LvDetail, 1), (QStringList{"5", "", ""}));
    EXPECT_EQ(w.TxtTotal->text(), QStringLiteral("Total = 0 Employees"));
}

// "SEDE" is refused as a copy of "Sede" despite the different case, and the message follows the
// edition.
TEST_P(PontoManagerTest, AddingABranchStoresTheNameAsTypedAndRefusesADuplicate)
{
    struct Case {
        Edition edition;
        const char *message;
    };
    for (const Case &c : {Case{Edition::Pelmora, "It appear that the specified ponto already exists."},
                          Case{Edition::Corlanth, "Parecer que o Ponto especificado já existe."}}) {
        setEdition(c.edition);
        TestPrompter p;
        FrmPontoManager &w = manager();
        p.answerInput(QStringLiteral("SEDE"));
        w.CmdNew_Click();
        EXPECT_EQ(p.inputPrompts.value(0), QStringLiteral("Enter the new branch name:"));
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_EQ(p.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Information);
        // Neither the list nor the table gains a row after the refusal.
        EXPECT_EQ(w.LvPonto->topLevelItemCount(), 3);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ponto")), 3);
    }

    TestPrompter p;
    FrmPontoManager &w = manager();
    // An empty answer adds nothing and shows no message. That is why the list grows from 3 to only
    // 4 after the second click.
    p.answerInput(QString());
    w.CmdNew_Click();
    // The leading space and the apostrophe must both survive into the stored name, so the name is
    // kept exactly as typed.
    p.answerInput(QStringLiteral(" Namibe d'Sul"));
    w.CmdNew_Click();
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ponto WHERE Name = ?"), {QStringLiteral(" Namibe d'Sul")}), 1);
    // The new branch is appended at row 3 and becomes the only selection, so its empty total of 0
    // is shown.
    ASSERT_EQ(w.LvPonto->topLevelItemCount(), 4);
    EXPECT_TRUE(w.LvPonto->topLevelItem(3)->isSelected());
    EXPECT_EQ(w.LvPonto->selectedItems().size(), 1);
    EXPECT_EQ(w.TxtTotal->text(), QStringLiteral("Total = 0 Employees"));
}

TEST_P(PontoManagerTest, RenamingABranch)
{
    TestPrompter p;
    FrmPontoManager &w = manager();
    // Double-click renames the current branch, here Lobito.
    w.LvPonto->setCurrentItem(w.LvPonto->topLevelItem(1));
    p.answerInput(QStringLiteral("Benguela"));
    w.LvPonto_DblClick();
    EXPECT_EQ(p.inputPrompts.value(0), QStringLiteral("Please type the correct name:"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Ponto WHERE ID = 2")).toString(), QStringLiteral("Benguela"));
    EXPECT_EQ(w.LvPonto->topLevelItem(1)->text(0), QStringLiteral("Benguela"));
    EXPECT_TRUE(p.shown.isEmpty());

    // Another branch's name is refused by the database.
    p.answerInput(QStringLiteral("huambo"));
    w.LvPonto_DblClick();
    EXPECT_EQ(p.texts().last(), QStringLiteral("Rename ponto failed."));
    EXPECT_EQ(p.shown.last().icon, MsgIcon::Critical);
    EXPECT_EQ(w.LvPonto->topLevelItem(1)->text(0), QStringLiteral("Benguela"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Ponto WHERE ID = 2")).toString(), QStringLiteral("Benguela"));
}

// A category with no maximum row gets one inserted. A second answer, " 15 " with spaces, updates
// that row instead of adding another.
TEST_P(PontoManagerTest, MaximumIsInsertedThenReplaced)
{
    TestPrompter p;
    FrmPontoManager &w = manager();
    w.LvDetail->setCurrentItem(category(w, 2)); // Cozinheiro at Sede: no maximum yet
    ASSERT_TRUE(maxOf(1, 3).isNull());
    p.answerInput(QStringLiteral("12"));
    w.LvDetail_DblClick();
    EXPECT_EQ(p.inputPrompts.value(0), QStringLiteral("Please enter the max members allowed of Cozinheiro for Sede"));
    EXPECT_EQ(maxOf(1, 3).toInt(), 12);
    EXPECT_EQ(category(w, 2)->text(1), QStringLiteral("12"));

    p.answerInput(QStringLiteral(" 15 "));
    w.LvDetail_DblClick();
    EXPECT_EQ(maxOf(1, 3).toInt(), 15);
    // Still one row for the pair: the five seeded rows plus the one inserted make 6.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ponto_Category WHERE PontoID = 1 AND CategoryID = 3")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ponto_Category")), 6); // the others untouched
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(PontoManagerTest, MaximumThatIsNotAWholeNumberKeepsTheOldOne)
{
    struct Case {
        Edition edition;
        const char *answer;
        const char *message;
    };
    // The answers refused (PontoDataMaximum) are said in the edition's words.
    const QList<Case> cases{{Edition::Pelmora, "abc", "Failed to change the max allowed members."},
                            {Edition::Pelmora, "7; DELETE FROM Ponto", "Failed to change the max allowed members."},
                            {Edition::Corlanth, "-3", "Falha ao alterar o máximo permitido membros."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        setEdition(c.edition);
        TestPrompter p;
        FrmPontoManager &w = manager();
        w.LvDetail->setCurrentItem(category(w, 1)); // Guarda at Sede: 3
        p.answerInput(QString::fromLatin1(c.answer));
        w.LvDetail_DblClick();
        ASSERT_EQ(p.shown.size(), 1) << qPrintable(p.texts().join(QLatin1Char('|')));
        EXPECT_EQ(p.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Information);
        // The maximum, 3, stays both in the table and on screen.
        EXPECT_EQ(maxOf(1, 2).toInt(), 3);
        EXPECT_EQ(category(w, 1)->text(1), QStringLiteral("3"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ponto")), 3);
    }
}

// Zero asks a Yes/No question first. "No" keeps Motorista at Sede at 2, and "Yes" stores 0 and
// shows "0".
TEST_P(PontoManagerTest, ZeroMaximumAsksFirst)
{
    TestPrompter p;
    FrmPontoManager &w = manager();
    w.LvDetail->setCurrentItem(category(w, 0)); // Motorista at Sede: 2
    p.answerInput(QStringLiteral("0"));
    p.answer(MsgAnswer::No);
    w.LvDetail_DblClick();
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].text, QStringLiteral("Are you sure that you want to set the member cout to '0' ?"));
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(p.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(maxOf(1, 1).toInt(), 2);

    p.answerInput(QStringLiteral("0"));
    p.answer(MsgAnswer::Yes);
    w.LvDetail_DblClick();
    EXPECT_EQ(maxOf(1, 1).toInt(), 0);
    EXPECT_EQ(category(w, 0)->text(1), QStringLiteral("0"));
}

// A repeated click on the same header reverses the order. Column 1 sorts as text, so the blank
// Cozinheiro maximum comes before "2" and "3".
TEST_P(PontoManagerTest, HeaderClickSortsAsTextAndReverses)
{
    FrmPontoManager &w = manager();
    w.LvDetail_ColumnClick(0);
    EXPECT_EQ(columnTexts(w.LvDetail, 0), (QStringList{"Cozinheiro", "Guarda", "Motorista"}));
    w.LvDetail_ColumnClick(0);
    EXPECT_EQ(columnTexts(w.LvDetail, 0), (QStringList{"Motorista", "Guarda", "Cozinheiro"}));
    w.LvDetail_ColumnClick(1);
    EXPECT_EQ(columnTexts(w.LvDetail, 1), (QStringList{"", "2", "3"}));
}

TEST_P(PontoManagerTest, FiltersChooseTheRowsOfTheStaffingReport)
{
    // Captures report previews so their template, logo and rows can be checked.
    RecordingEngine engine;
    BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER);
    TestPrompter p;
    FrmPontoManager &w = manager();

    struct Case {
        int filter;
        QList<int> categoryRows;
        std::set<Key> rows;
    };
    // The chosen entry and rows reach the printout (each filter's rows: PontoDataTest).
    const QList<Case> cases{
        {0, {0, 1, 2}, {{1, 1, 0}, {2, 2, 0}}},
        {3, {0, 1, 2}, {{1, 2, 2}, {1, 3, -1}, {2, 1, -1}, {2, 3, 4}}},
        {4, {0, 2}, {{1, 1, 0}, {1, 3, -1}, {2, 1, -1}, {2, 3, 4}}},
    };
    // The same form is reused, so each case resets both selections. The engine is cleared so only
    // this case's preview is counted.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        engine.clear();
        selectBranches(w, {0, 1});
        selectCategories(w, c.categoryRows);
        w.CmdPrint_Click();
        // Print only opens the five-entry filter box with nothing chosen and disables itself.
        // Choosing an entry runs the printout, re-enables Print and hides the box.
        EXPECT_TRUE(w.CboFilter->isVisible());
        EXPECT_FALSE(w.CmdPrint->isEnabled());
        EXPECT_EQ(w.CboFilter->count(), 5);
        EXPECT_EQ(w.CboFilter->itemText(c.filter), PontoData::filterEntries().value(c.filter));
        EXPECT_EQ(w.CboFilter->currentIndex(), -1);
        w.CboFilter_Click(c.filter);
        EXPECT_TRUE(w.CmdPrint->isEnabled());
        EXPECT_FALSE(w.CboFilter->isVisible());
        const auto shown = engine.previews();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].templatePath.endsWith(QStringLiteral("Ponto details.fr4")));
        EXPECT_TRUE(shown[0].hasLogo);
        EXPECT_EQ(keysOf(shown[0].rows), c.rows);
    }
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(PontoManagerTest, PrintingNeedsABranchAndACategory)
{
    RecordingEngine engine;
    BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER);
    struct Case {
        Edition edition;
        QList<int> branches, categories;
        const char *message;
    };
    // When both lists are empty the branch message wins, so branches are checked before
    // categories.
    const QList<Case> cases{{Edition::Pelmora, {0}, {}, "Select at least one category."},
                            {Edition::Pelmora, {}, {0}, "Select at least one branch."},
                            {Edition::Corlanth, {0, 1}, {}, "Selecione pelo menos uma categoria."},
                            {Edition::Corlanth, {}, {}, "Selecione pelo menos um Filial."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        setEdition(c.edition);
        TestPrompter p;
        FrmPontoManager &w = manager();
        selectBranches(w, c.branches);
        selectCategories(w, c.categories);
        w.CmdPrint_Click();
        w.CboFilter_Click(4);
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_EQ(p.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Information);
        // A refused print previews nothing and leaves Print enabled for another try.
        EXPECT_TRUE(engine.previews().isEmpty());
        EXPECT_TRUE(w.CmdPrint->isEnabled());
    }
}

TEST_P(PontoManagerTest, EscClosesAndTheMainWindowListsTheNewNames)
{
    // Stores an operator allowed all three branches so the main window's branch drop-down lists
    // them.
    ASSERT_TRUE(TestLogin::store({.id = 1, .branches = {1, 2, 3}}));
    TestDisplay display(QSize(1280, 1024));
    m_frame = std::make_unique<FrmMain>();
    m_frame->LoadMenus();
    TestPrompter p;
    FrmPontoManager &w = manager();
    w.LvPonto->setCurrentItem(w.LvPonto->topLevelItem(1));
    p.answerInput(QStringLiteral("Benguela"));
    w.LvPonto_DblClick();
    // Re-reads the drop-down's actions on every call so it reflects any refresh.
    const auto names = [this] {
        QStringList out;
        for (QAction *a : m_frame->pontoDropDown())
            out << a->text();
        return out;
    };
    // The rename alone does not update the main window; Escape closing the manager does.
    EXPECT_FALSE(names().contains(QStringLiteral("Benguela")));
    w.activateWindow();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(names().contains(QStringLiteral("Benguela")));
    EXPECT_FALSE(names().contains(QStringLiteral("Lobito")));
}

TEST_P(PontoManagerTest, CorlanthCaptions)
{
    setEdition(Edition::Corlanth);
    FrmPontoManager &w = manager();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Gerente dos Filials"));
    EXPECT_EQ(w.CmdNew->text(), QStringLiteral("Inserir Novo Filial"));
}

// The staffing printout over the demonstration company holds its branch and category names.
class PontoDetailsTemplateTest : public ScheduleFixture {};
HR_INSTANTIATE_ENGINES(PontoDetailsTemplateTest);

// Renders the real staffing template with the external report tool over generated demo data. The
// PDF is then turned to text and must contain every branch and category name from VwPontoDetail.
// The fixed seed and date make the data the same on every run.
TEST_P(PontoDetailsTemplateTest, RendersOverTheDemonstrationData)
{
    Db::Demo::Options o;
    o.employees = 40;
    o.seed = 5;
    o.today = QDate(2024, 6, 20);
    o.operatorPassword = QStringLiteral("demo-operators");
    QString error;
    ASSERT_TRUE(Db::Demo::generate(o, &error)) << qPrintable(error);
    Recordset names;
    ASSERT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT DISTINCT Ponto, Category FROM VwPontoDetail")), names));
    // An empty view would make the name loop below check nothing.
    ASSERT_FALSE(names.isEmpty());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ponto.pdf"));
    const QString database = TestDatabase::commandLineTarget(m_target);
    Db::closeAllConnections(); // SQLite: let the tool read the file on its own
    QProcess tool;
    tool.start(QStringLiteral(HR_REPORT_TOOL),
               {QStringLiteral(HR_REPORT_FOLDER "/Ponto details.fr4"), pdf, QStringLiteral("--db"), database,
                QStringLiteral("--sql"), QStringLiteral("SELECT * FROM VwPontoDetail")});
    // The render may take up to 120 s; a timeout or a non-zero exit fails the test and shows the
    // tool's error output.
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    QProcess text;
    // "-layout" keeps the page layout, and "-" writes the text to standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    for (int r = 0; r < names.rowCount(); ++r) {
        EXPECT_TRUE(out.contains(names.value(r, 0).toString())) << qPrintable(names.value(r, 0).toString());
        EXPECT_TRUE(out.contains(names.value(r, 1).toString())) << qPrintable(names.value(r, 1).toString());
    }
    EXPECT_TRUE(out.contains(QStringLiteral("Ponto details")));
    EXPECT_TRUE(out.contains(QStringLiteral("Dif.")));
}
