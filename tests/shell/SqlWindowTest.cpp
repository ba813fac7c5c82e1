// The direct SQL window over a real database on both engines, and how it splits a script.
#include "AdminFixture.h"
#include "FrmSQL.h"
#include "SqlScript.h"

#include <QPlainTextEdit>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <memory>

// Each script must split into exactly the listed statements, each trimmed. For example, "SELECT 5
// -- one; two\n; SELECT 6" gives "SELECT 5 -- one; two" with its newline dropped, because the
// semicolon inside the line comment does not count. A script of only blanks and semicolons gives
// an empty list.
TEST(SqlWindowScript, SplitsAtSemicolonsOutsideQuotesAndComments)
{
    struct Case {
        const char *script;
        QStringList statements;
    };
    const Case cases[] = {
        {"SELECT 1", {"SELECT 1"}},
        {"  ;; \n ; ", {}},
        {"UPDATE Ponto SET Name = 'a;b'; SELECT 2;", {"UPDATE Ponto SET Name = 'a;b'", "SELECT 2"}},
        {"SELECT 'it''s; here'; SELECT 3", {"SELECT 'it''s; here'", "SELECT 3"}},
        {"SELECT \"x;y\" FROM t;SELECT 4", {"SELECT \"x;y\" FROM t", "SELECT 4"}},
        {"SELECT 5 -- one; two\n; SELECT 6", {"SELECT 5 -- one; two", "SELECT 6"}},
        {"SELECT /* a; b */ 7; SELECT 8", {"SELECT /* a; b */ 7", "SELECT 8"}},
    };
    // The script is streamed into the failure message so that a failing case names itself.
    for (const Case &c : cases)
        EXPECT_EQ(SqlScript::split(QString::fromUtf8(c.script)), c.statements) << c.script;
}

// Gives each engine's run two Ponto rows, with IDs 1 and 2, plus one FrmSQL window that the tests
// open through window() and drive by pressing F5.
class SqlWindowTest : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        // If the base fixture skipped or failed, the insert is not tried.
        if (IsSkipped() || HasFatalFailure())
            return;
        exec(QStringLiteral("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Lobito', 0)"));
    }
    void TearDown() override
    {
        // The window and its grid model are destroyed before the base fixture tears down.
        m_window.reset();
        AdminFixture::TearDown();
    }
    // Each call replaces any earlier window with a new, shown one. Earlier references to it must
    // not be used after that.
    FrmSQL &window()
    {
        m_window = std::make_unique<FrmSQL>();
        m_window->show();
        return *m_window;
    }
    // Null if the grid's model is not a QSqlQueryModel.
    QSqlQueryModel *grid() { return qobject_cast<QSqlQueryModel *>(m_window->DG->model()); }
    // F5 goes to the text editor, the key that runs the script.
    void pressF5() { QTest::keyClick(m_window->TXT, Qt::Key_F5); }
    std::unique_ptr<FrmSQL> m_window;
};
// Runs every TEST_P below once for each database engine. engine() tells which one.
HR_INSTANTIATE_ENGINES(SqlWindowTest);

TEST_P(SqlWindowTest, F5WithASelectionRunsOnlyTheSelection)
{
    TestPrompter p;
    FrmSQL &w = window();
    const QString update = QStringLiteral("UPDATE Ponto SET Name = 'Mudado' WHERE ID = 2;");
    w.TXT->setPlainText(update + QStringLiteral("\nSELECT ID, Name\n  FROM Ponto ORDER BY ID"));
    QTextCursor c = w.TXT->textCursor();
    // The selection starts right after the UPDATE and its newline. For an update text of length L,
    // that is position L + 1. Moving to End with KeepAnchor then selects only the SELECT.
    c.setPosition(int(update.size()) + 1);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    w.TXT->setTextCursor(c);
    pressF5();
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(grid()->data(grid()->index(0, 1)).toString(), QStringLiteral("Sede"));
    // The unselected UPDATE must not have run.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ponto WHERE Name = 'Mudado'")), 0);

    // Without a selection the whole text runs, statement by statement.
    c.clearSelection();
    w.TXT->setTextCursor(c);
    pressF5();
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ponto WHERE Name = 'Mudado'")), 1);
    ASSERT_EQ(grid()->rowCount(), 2);
    // The rows are ordered by ID, so row 1 is Ponto 2, now renamed by the UPDATE.
    EXPECT_EQ(grid()->data(grid()->index(1, 1)).toString(), QStringLiteral("Mudado"));
}

// The cases run in order against the same database, so each one sees the names the earlier ones
// left. The last case expects "Huambo" because the case before it set that name and its own update
// never runs. The grid shows the last result that had rows. A script with none, or one that fails,
// leaves the grid with no rows and no columns.
TEST_P(SqlWindowTest, EachScriptAppliesItsStatementsUpToTheFirstFailure)
{
    struct Case {
        const char *what;
        const char *script;
        bool fails;
        int rows;            // rows in the grid, -1: empty grid with no columns
        const char *branch1; // Ponto 1's name afterwards
    };
    const Case cases[] = {
        {"update then select", "UPDATE Ponto SET Name = 'Luanda' WHERE ID = 1; SELECT Name FROM Ponto WHERE ID = 1", false, 1,
         "Luanda"},
        {"select then update", "SELECT ID FROM Ponto; UPDATE Ponto SET Name = 'Sede' WHERE ID = 1", false, 2, "Sede"},
        {"no rows returned", "UPDATE Ponto SET Name = 'Cabinda' WHERE ID = 1", false, -1, "Cabinda"},
        {"a failure stops the run",
         "UPDATE Ponto SET Name = 'Huambo' WHERE ID = 1; SELECT * FROM NoSuchTable; "
         "UPDATE Ponto SET Name = 'Nunca' WHERE ID = 1",
         true, -1, "Huambo"},
        {"a failing first statement", "SELEC Name FROM Ponto; UPDATE Ponto SET Name = 'Nunca' WHERE ID = 1", true, -1, "Huambo"},
    };
    FrmSQL &w = window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A grid full of an earlier run's rows.
        w.TXT->setPlainText(QStringLiteral("SELECT * FROM Month"));
        pressF5();
        // The Month table gives 12 rows. A grid that an empty or failed script did not clear would
        // still show them.
        ASSERT_EQ(grid()->rowCount(), 12);
        TestPrompter p;
        w.TXT->setPlainText(QString::fromUtf8(c.script));
        pressF5();
        if (c.fails) {
            // A failure raises exactly one critical message, with non-empty text.
            ASSERT_EQ(p.shown.size(), 1);
            EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
            EXPECT_FALSE(p.shown[0].text.isEmpty());
        } else {
            EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
        }
        if (c.rows < 0) {
            EXPECT_EQ(grid()->rowCount(), 0);
            EXPECT_EQ(grid()->columnCount(), 0);
        } else {
            EXPECT_EQ(grid()->rowCount(), c.rows);
        }
        // Shows which statements before the failure were applied, and that none after it were.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Ponto WHERE ID = 1")).toString(), QString::fromUtf8(c.branch1));
        EXPECT_EQ(w.TXT->toPlainText(), QString::fromUtf8(c.script)); // the text stays
    }
}

// The recursive query yields 5000 rows, 1 to 5000, without any table.
TEST_P(SqlWindowTest, TheGridFetchesALongResultAsItIsRead)
{
    TestPrompter p;
    FrmSQL &w = window();
    w.TXT->setPlainText(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                                       "SELECT i FROM n ORDER BY i"));
    pressF5();
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    // SQLite hands the rows over one by one: the grid reads a first block and the rest as it
    // scrolls. PostgreSQL's driver holds the whole result and tells its size at once.
    if (engine() == Db::Engine::SQLite) {
        EXPECT_LT(grid()->rowCount(), 5000);
        EXPECT_TRUE(grid()->canFetchMore());
    }
    // Fetches the remaining blocks until the model reports none left. On PostgreSQL this loop may
    // not run at all.
    while (grid()->canFetchMore())
        grid()->fetchMore();
    ASSERT_EQ(grid()->rowCount(), 5000);
    // Row 4999, the last, holds the value 5000.
    EXPECT_EQ(grid()->data(grid()->index(4999, 0)).toInt(), 5000);
}

// The text splits into no statements, so nothing runs: no message appears, and the grid keeps the
// 12 Month rows from the earlier run.
TEST_P(SqlWindowTest, ABlankTextDoesNothing)
{
    FrmSQL &w = window();
    w.TXT->setPlainText(QStringLiteral("SELECT * FROM Month"));
    pressF5();
    TestPrompter p;
    w.TXT->setPlainText(QStringLiteral("  \n ; "));
    pressF5();
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_EQ(grid()->rowCount(), 12);
}

// User 2 is refused both with and without the admin flag. Each way is checked through the shared
// window, a window opened directly, and SqlScript::run itself.
TEST_P(SqlWindowTest, EveryOperatorButUserOneIsRefused)
{
    for (bool admin : {true, false}) {
        loginAs(2, admin, {35});
        TestPrompter p;
        FrmSQL::shared().Show();
        EXPECT_FALSE(FrmSQL::shared().isVisible());
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_EQ(p.shown[0].text, QStringLiteral("Permission denied"));
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
        // A window left open runs nothing for him.
        FrmSQL &w = window();
        w.TXT->setPlainText(QStringLiteral("UPDATE Ponto SET Name = 'X'"));
        pressF5();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ponto WHERE Name = 'X'")), 0);
        // Nor does the operation behind it, whoever calls it.
        std::optional<QSqlQuery> shown;
        QString error;
        // run returns false and fills error. The UPDATE must leave no row named X.
        EXPECT_FALSE(SqlScript::run({QStringLiteral("UPDATE Ponto SET Name = 'X'")}, shown, &error));
        EXPECT_EQ(error, QStringLiteral("Permission denied"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ponto WHERE Name = 'X'")), 0);
    }
    // The shared window is deleted by address before logging in as user one. The test then calls
    // shared() again and expects a visible window with no message.
    delete &FrmSQL::shared();
    loginAs(1, true, {});
    TestPrompter p;
    FrmSQL::shared().Show();
    EXPECT_TRUE(FrmSQL::shared().isVisible());
    EXPECT_TRUE(p.shown.isEmpty());
    delete &FrmSQL::shared();
}
