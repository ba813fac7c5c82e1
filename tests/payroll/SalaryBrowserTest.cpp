// The salary browser: its tree of branches and categories, the rows each node lists and when the
// list reloads.
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "FrmSalary.h"
#include "PayrollWindows.h"
#include "Rights.h"
#include "SalaryBrowserLogic.h"
#include "ShellCommands.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"
#include "WindowRegistry.h"

#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QIcon>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace Db;

namespace {

class SalaryBrowserTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A failed or skipped base fixture ends setup here, so no rows are inserted and no window
        // is built for that test.
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        BasSecurity::ResetLoginState();
        TestLogin::logIn({.id = 1, .rights = {int(Right::FinanceReports)}});
        BasMain::CurrentLanguageID = 1;
        BasMain::WorkDate = QDate(2024, 3, 10);
        // The branch ids run 3, 7, 105, but by name the order is Armazém, Lobito, Sede. This lets
        // the tree test prove that branches are sorted by name and not by id.
        run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (3, 'Sede', 1), (105, 'Armazém', 0), (7, 'Lobito', 0)");
        // Category 9 has no name and gets no tree node. Category 20 has salaries only in February,
        // yet it still gets a node under Sede.
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (5, 'Gerente', 240000), (12, 'Caixa', 150000), "
            "(9, NULL, 100000), (20, 'Motorista', 120000)");
        // Rui (4) is paid under the nameless category 9. His March row shows under ROOT and P3,
        // but no category node lists it.
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID) VALUES (1, 'Zeca', 3, 5), (2, 'Ana', 3, 12), "
            "(3, 'Maria', 105, 12), (4, 'Rui', 3, 9), (6, 'Teresa', 3, 20)");
        // March 2024 in both branches; Motorista (20) of Sede only in February.
        run("INSERT INTO Salary (ID, EmployeeID, MonthID, YearID, PontoID, CategoryID, Base, Subido, Bonus, Family, IRT, SS, "
            "FaltaP, FaltaC, Absence, Emprestimo, NetUSD) VALUES "
            "(40, 2, 3, 2024, 3, 12, 150000, 0, 1234.5, NULL, 20000, 4500, 0, 0, 0, 0, 1234.5), "
            "(41, 1, 3, 2024, 3, 5, 240000, 60000, 15000, 5000, 59016.86, 10868.18, 3000, 1500, 10227.27, 25000, 257660.42), "
            "(42, 3, 3, 2024, 105, 12, 150000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 150000), "
            "(43, 4, 3, 2024, 3, 9, 100000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100000), "
            "(44, 6, 2, 2024, 3, 20, 120000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 120000), "
            "(45, 1, 2, 2024, 3, 5, 240000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 240000)");
        // The window is built but not prepared. Each test calls Prepare itself, so the permission
        // test can clear the rights before the window opens.
        m_window = std::make_unique<FrmSalary>();
    }
    void TearDown() override
    {
        m_window.reset();
        BasSecurity::ResetLoginState();
        DbTest::TearDown();
    }

    // An ASSERT inside this helper returns only from the helper, not from the caller. It marks the
    // test failed with the engine's error text, but the caller goes on.
    static void run(const char *sql)
    {
        const Result r = exec(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    // Every node's key, depth first.
    static QStringList keys(const QTreeWidgetItem *node)
    {
        // This is a pre-order walk: each node comes before its children's subtrees. The expected
        // lists therefore read as a parent followed by its children.
        QStringList out{FrmSalary::nodeKey(node)};
        for (int i = 0; i < node->childCount(); ++i)
            out += keys(node->child(i));
        return out;
    }
    QTreeWidgetItem *node(const QString &key) const
    {
        // A breadth-first search from the single top-level item. It returns the first node with
        // the key, or nullptr. Callers use the result unchecked, so the keys they pass must exist.
        QList<QTreeWidgetItem *> todo{m_window->TV->topLevelItem(0)};
        while (!todo.isEmpty()) {
            QTreeWidgetItem *n = todo.takeFirst();
            if (FrmSalary::nodeKey(n) == key)
                return n;
            for (int i = 0; i < n->childCount(); ++i)
                todo << n->child(i);
        }
        return nullptr;
    }
    // The list's employee numbers, in list order.
    QStringList listed() const
    {
        QStringList out;
        // Column 0 holds the employee number, so this gives the employee ids in the order the list
        // shows them.
        for (int i = 0; i < rowCount(); ++i)
            out << cell(i, 0).toString();
        return out;
    }
    int rowCount() const { return m_window->LV->model()->rowCount(); }
    // Any role can be read, which lets the tests check colour, alignment, icon and the UserRole
    // tag as well as the text.
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const
    {
        const QAbstractItemModel *m = m_window->LV->model();
        return m->data(m->index(row, column), role);
    }

    std::unique_ptr<FrmSalary> m_window;
};

TEST_P(SalaryBrowserTest, TheTreeHoldsTheBranchesByNameAndTheCategoriesTheyPaid)
{
    FrmSalary &w = *m_window;
    ASSERT_TRUE(w.Prepare());
    ASSERT_EQ(w.TV->topLevelItemCount(), 1);
    const QTreeWidgetItem *root = w.TV->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Salary Browser"));
    EXPECT_TRUE(root->isExpanded());
    // Branches by name; Lobito paid nobody and has no categories; the nameless category is left
    // out; Motorista was paid in February only and is listed all the same.
    EXPECT_EQ(keys(root), (QStringList{"ROOT", "P105", "C12P105", "P7", "P3", "C5P3", "C12P3", "C20P3"}));
    EXPECT_EQ(node(QStringLiteral("P105"))->text(0), QStringLiteral("Armazém"));
    EXPECT_EQ(node(QStringLiteral("C12P105"))->text(0), QStringLiteral("Caixa"));
    // The root opens expanded, but each branch starts collapsed.
    EXPECT_FALSE(node(QStringLiteral("P3"))->isExpanded());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Salaryviewer"));
    EXPECT_EQ(w.CboMonth->currentData().toInt(), 3);
    EXPECT_EQ(w.CboYear->currentData().toInt(), 2024);
    EXPECT_EQ(rowCount(), 0); // the opening's choices load nothing
    // Each listed key must resolve to a real icon. A misspelt key would come back as a null icon
    // and fail here.
    for (const char *icon : {"ROOT", "CLOSEDPONTO", "OPENPONTO", "CLOSEDBRANCH", "OPENBRANCH", "BOOK"})
        EXPECT_FALSE(FrmSalary::ImageList1(QString::fromLatin1(icon)).isNull()) << icon;

    // The title is checked on a second window built after the switch. This shows that the window
    // reads the edition when it is constructed.
    setEdition(Edition::Corlanth);
    FrmSalary corlanth;
    EXPECT_EQ(corlanth.windowTitle(), QStringLiteral("Visualizador de Salário"));
}

TEST_P(SalaryBrowserTest, EachNodeListsItsSalariesOfTheMonth)
{
    FrmSalary &w = *m_window;
    ASSERT_TRUE(w.Prepare());
    const struct {
        const char *key;
        QStringList rows;
    } cases[] = {
        {"ROOT", {"2", "1", "3", "4"}}, // every branch, in the order the rows were written
        {"P3", {"2", "1", "4"}},
        {"C5P3", {"1"}},
        {"C12P105", {"3"}},
        {"C20P3", {}}, // paid in February only
        {"P7", {}},
    };
    for (const auto &c : cases) {
        // The click handler is called directly with the node, so no mouse event or selection
        // change is needed to load the list.
        w.TV_NodeClick(node(QString::fromLatin1(c.key)));
        EXPECT_EQ(listed(), c.rows) << c.key;
    }
    // A click on the node already selected loads again.
    run("DELETE FROM Salary WHERE ID = 42");
    w.TV_NodeClick(node(QStringLiteral("P7")));
    // Before this click P7 is selected and ROOT is not. ROOT then reloads without Maria (3), whose
    // only March row was 42.
    w.TV_NodeClick(node(QStringLiteral("ROOT")));
    EXPECT_EQ(listed(), (QStringList{"2", "1", "4"}));
}

TEST_P(SalaryBrowserTest, TheListShowsMoneyInItsColoursWithTheSalaryAsTag)
{
    FrmSalary &w = *m_window;
    ASSERT_TRUE(w.Prepare());
    const QStringList headers{"Pass", "Nome", "Filial", "Categoria", "Base", "Subsido", "Bonus",  "Bono",
                              "IRT",  "SS",   "F P",    "F C",       "ABS",  "EMP",     "Liquido"};
    const int widths[] = {700, 2000, 1200, 1200, 800, 800, 800, 800, 800, 800, 800, 800, 800, 800, 1200};
    const QAbstractItemModel *model = w.LV->model();
    ASSERT_EQ(model->columnCount(), 15);
    for (int c = 0; c < 15; ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), headers[c]);
        // Each expected width is the table value divided by 15 with integer division. For example,
        // 700 / 15 = 46 and 2000 / 15 = 133.
        EXPECT_EQ(w.LV->columnWidth(c), widths[c] / 15) << c;
    }
    w.TV_NodeClick(node(QStringLiteral("C12P3")));
    ASSERT_EQ(rowCount(), 1);
    // The UserRole of column 0 holds the Salary row id (40), not the employee number 2 shown in
    // the text.
    EXPECT_EQ(cell(0, 0, Qt::UserRole).toInt(), 40);
    // Amounts use a thousands separator and two decimals, and a zero shows as ".00". Family is
    // NULL in row 40 and shows ".00" too.
    const QStringList texts{"2",         "Ana",      "Sede", "Caixa", "150,000.00", ".00", "1,234.50", ".00",
                            "20,000.00", "4,500.00", ".00",  ".00",   ".00",        ".00", "1,234.50"};
    for (int c = 0; c < 15; ++c)
        EXPECT_EQ(cell(0, c).toString(), texts[c]) << c;
    const QColor blue(0, 0, 255), red(255, 0, 0), green(0, 192, 0);
    EXPECT_EQ(cell(0, 6, Qt::ForegroundRole).value<QBrush>().color(), blue);
    EXPECT_EQ(cell(0, 7, Qt::ForegroundRole).value<QBrush>().color(), blue); // NULL family allowance
    EXPECT_EQ(cell(0, 8, Qt::ForegroundRole).value<QBrush>().color(), red);
    EXPECT_EQ(cell(0, 14, Qt::ForegroundRole).value<QBrush>().color(), green);
    EXPECT_FALSE(cell(0, 1, Qt::ForegroundRole).isValid()); // texts in the default colour
    EXPECT_TRUE(cell(0, 14, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_FALSE(cell(0, 0, Qt::DecorationRole).value<QIcon>().isNull());
    // A number column too narrow for its amounts grows; none shrinks below its width.
    w.show();
    w.TV_NodeClick(node(QStringLiteral("ROOT")));
    const QFontMetrics metrics(w.LV->font());
    // Only the number columns (0 and 4 to 14) are checked. The name, branch and category columns
    // are skipped.
    for (int c : {0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        EXPECT_GE(w.LV->columnWidth(c), widths[c] / 15) << c;
        for (int r = 0; r < rowCount(); ++r)
            EXPECT_GT(w.LV->columnWidth(c), metrics.horizontalAdvance(cell(r, c).toString())) << c;
    }
}

TEST_P(SalaryBrowserTest, TheOperatorsMonthChangeReloadsTheProgramsDoesNot)
{
    FrmSalary &w = *m_window;
    ASSERT_TRUE(w.Prepare());
    EXPECT_EQ(rowCount(), 0);
    // No node selected: the root, for the month the operator picks with the keyboard.
    QTest::keyClick(w.CboMonth, Qt::Key_Up);
    EXPECT_EQ(w.CboMonth->currentData().toInt(), 2);
    EXPECT_EQ(listed(), (QStringList{"6", "1"}));
    w.TV_NodeClick(node(QStringLiteral("C5P3")));
    EXPECT_EQ(listed(), (QStringList{"1"}));
    // The program's own selection loads nothing; the operator's year choice reloads.
    w.CboMonth->setCurrentIndex(w.CboMonth->findData(3));
    EXPECT_EQ(listed(), (QStringList{"1"}));
    w.CboYear->setCurrentIndex(w.CboYear->findData(2023));
    // Emitting activated stands for the operator's pick. Nothing was paid in 2023, so the list
    // empties.
    emit w.CboYear->activated(w.CboYear->currentIndex());
    EXPECT_TRUE(listed().isEmpty());
    // A further opening rebuilds the tree and keeps the rows shown.
    w.CboYear->setCurrentIndex(w.CboYear->findData(2024));
    emit w.CboMonth->activated(w.CboMonth->currentIndex());
    EXPECT_EQ(listed(), (QStringList{"1"}));
    ASSERT_TRUE(w.Prepare());
    // A second Prepare rebuilds the tree and leaves no node current, yet the rows already listed
    // stay.
    EXPECT_EQ(w.TV->currentItem(), nullptr);
    EXPECT_EQ(listed(), (QStringList{"1"}));
}

TEST_P(SalaryBrowserTest, LaysItsControlsOutAndShowsThem)
{
    FrmSalary &w = *m_window;
    ASSERT_TRUE(w.Prepare());
    w.resize(1200, 600);
    w.show();
    w.TV->expandAll();
    w.TV_NodeClick(node(QStringLiteral("P3")));
    // The worked value: 1200 × 15 = 18000, divided by 3 is 6000, minus 100 is 5900, and 5900 / 15
    // = 393 with integer division.
    EXPECT_EQ(w.TBS1->width(), (1200 * 15 / 3 - 100) / 15);
    EXPECT_EQ(w.TV->width(), w.TBS1->width());
    // The list starts 50 / 15 = 3 pixels to the right of the tree's edge.
    EXPECT_EQ(w.LV->x(), w.TV->x() + w.TV->width() + 50 / 15);
    EXPECT_GT(w.TV->y(), w.TBS1->y() + w.TBS1->height());
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/FrmSalary.png"));
}

TEST_P(SalaryBrowserTest, WithoutTheRightItDoesNotOpen)
{
    // The rights are emptied before Prepare runs. Prepare then refuses, shows the message and
    // leaves the tree unbuilt.
    BasSecurity::UserRights = {};
    TestPrompter p;
    EXPECT_FALSE(m_window->Prepare());
    EXPECT_TRUE(p.sawText(QStringLiteral("Permission denied.")));
    EXPECT_EQ(m_window->TV->topLevelItemCount(), 0);
}

TEST_P(SalaryBrowserTest, TheMenuCommandIsRegistered)
{
    // The registry is cleared before and after, so this test sees only what registerPayrollWindows
    // adds, and later tests do not inherit those entries.
    WindowRegistry::clear();
    registerPayrollWindows();
    EXPECT_TRUE(WindowRegistry::hasCommand(QString(Cmd::SalaryShowDialog)));
    EXPECT_TRUE(WindowRegistry::hasListWindow(QString(Cmd::FrmPontoSale)));
    WindowRegistry::clear();
}

} // namespace

HR_INSTANTIATE_ENGINES(SalaryBrowserTest);

// The salary window's "Pass" (with its book icon) and amounts show whole, also for the highest
// employee number and a billion.
class ColumnFit : public SalaryBrowserTest {};
HR_INSTANTIATE_ENGINES(ColumnFit);

TEST_P(ColumnFit, TheSalaryWindowShowsFiveDigitPassesAndLargeAmountsWhole)
{
    // This employee carries a 1,250,000,000 base and net pay. The widest pass and amount texts
    // therefore come from this row.
    run("INSERT INTO Employee (ID, Name, PontoID, CategoryID) VALUES (32767, 'Zacarias', 3, 5)");
    run("INSERT INTO Salary (ID, EmployeeID, MonthID, YearID, PontoID, CategoryID, Base, Subido, Bonus, Family, IRT, SS, "
        "FaltaP, FaltaC, Absence, Emprestimo, NetUSD) VALUES "
        "(46, 32767, 3, 2024, 3, 5, 1250000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1250000000)");
    FrmSalary &w = *m_window;
    ASSERT_TRUE(w.Prepare());
    w.resize(1200, 600);
    w.show();
    w.TV_NodeClick(node(QStringLiteral("ROOT")));
    QApplication::processEvents();
    QStyleOptionViewItem option;
    option.initFrom(w.LV);
    option.font = w.LV->font();
    option.fontMetrics = QFontMetrics(option.font);
    // The option is built like the view's own, with a 16×16 decoration. The delegate's size hint
    // for column 0 then includes room for the book icon.
    option.decorationSize = QSize(16, 16);
    const QAbstractItemModel *model = w.LV->model();
    int checked = 0;
    for (int r = 0; r < rowCount(); ++r)
        for (int c : {0, 4, 14}) {
            const QModelIndex i = model->index(r, c);
            EXPECT_GE(w.LV->columnWidth(c), w.LV->itemDelegateForIndex(i)->sizeHint(option, i).width())
                << qPrintable(i.data().toString());
            ++checked;
        }
    // Columns 0, 4 and 14 are checked for each of March's five rows: 40, 41, 42, 43 and 46.
    EXPECT_EQ(checked, 3 * 5); // the five salaries of March
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/FrmSalary-pass.png"));
}
