/*
 * Tests the main frame's toolbar keys, menus, branch lists, search, child-window dispatch, exit,
 * start-up schema change and layout, once for each parameter the suite is instantiated with.
 * FrmMainTest builds on FrmMainFixture and swaps the program-end hook for a counter so tests can
 * see whether closing would end the program. Most tests run in the same order: choose an edition,
 * seed rows, log an operator in through TestLogin, build a frame with newFrame, then usually call
 * StartApplication. Each test then checks the frame's actions and status panels, the calls that
 * reach WindowRegistry factories and commands, and the messages TestPrompter records or answers.
 */
#include "FrmMainFixture.h"
#include "BasMain.h"
#include "BasReport.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "ShellCommands.h"
#include "TestDatabase.h"
#include "TestDisplay.h"
#include "TestListWindow.h"
#include "TestLogin.h"
#include "TestPrompter.h"
#include "TextChoice.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <algorithm>
#include <memory>

namespace {

// Builds the name with surrounding spaces ("  operator7 " for id 7), while the start test expects
// panel 8 to read "Operator: operator7", so the frame must trim the stored name.
void logIn(int userId, bool isAdmin, const QList<int> &rights)
{
    TestLogin::logIn({.id = userId, .name = QStringLiteral("  operator%1 ").arg(userId), .admin = isAdmin, .rights = rights});
}

// Collects action texts in list order. The default skips hidden actions, so expected lists name
// only what the operator sees; pass false to include hidden entries and separators, whose text
// comes out as "".
QStringList texts(const QList<QAction *> &actions, bool visibleOnly = true)
{
    QStringList out;
    for (QAction *a : actions)
        if (!visibleOnly || a->isVisible())
            out << a->text();
    return out;
}

} // namespace

// Fixture that records program-end calls in m_ended and seeds users, Ponto rows and branch grants
// for the tests below.
class FrmMainTest : public FrmMainFixture {
protected:
    // Base setup runs first; if it failed or skipped the test, the hook is not installed and the
    // test body does not rely on it.
    void SetUp() override
    {
        FrmMainFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The hook only counts, so a confirmed exit increments m_ended and the test keeps running
        // to check it.
        FrmMain::setProgramEnd([this] { ++m_ended; });
    }
    // The frame is destroyed first, while the counting hook still points at this fixture, and only
    // then is the hook cleared so no later frame calls into a destroyed fixture.
    void TearDown() override
    {
        m_frame.reset();
        FrmMain::setProgramEnd({});
        FrmMainFixture::TearDown();
    }
    // ASSERT_TRUE inside a void helper returns only from the helper on failure; the calling test
    // goes on.
    void addUser(int id) { ASSERT_TRUE(TestLogin::store({.id = id, .name = QStringLiteral("op%1").arg(id)})); }
    void addBranch(int id, const QString &name)
    {
        // Branch rows go into Ponto with bound values, so names with quotes need no escaping.
        exec(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (?, ?)"), {id, name});
    }
    // Tests call this several times for one user (7 gets 11, 12 and 13) and expect every branch
    // listed, so each store adds a branch to those the user already has.
    void grantBranch(int user, int branch) { ASSERT_TRUE(TestLogin::store({.id = user, .branches = {branch}})); }

    // Number of program-end calls since SetUp; tests that loop reset it before each round.
    int m_ended = 0;
};
// TEST_P tests run only for the parameters this instantiation supplies.
HR_INSTANTIATE_ENGINES(FrmMainTest);

// Rights decide the toolbar and menus: edition x rights x user 1 / other administrator / ordinary.
TEST_P(FrmMainTest, RightsGiveExactlyTheKeysAndMenusOfTheOperator)
{
    // One named set of right numbers given to the operator for a round.
    struct Rights {
        const char *label;
        QList<int> rights;
    };
    // Rights 1 to 40 inclusive, enough to turn on every guarded key and item checked below.
    QList<int> all;
    for (int i = 1; i <= 40; ++i)
        all << i;
    // "list keys" holds the rights behind NEW, the find/subsidy key and the dismissed key; "tools
    // and lists" holds the rights behind the Tools submenus and finance items.
    const QList<Rights> rightSets{{"none", {}},
                                  {"all", all},
                                  {"list keys", {1, 30, 33}},
                                  {"tools and lists", {3, 5, 16, 17, 18, 19, 31, 32, 34, 35, 38, 40}}};
    struct Who {
        const char *label;
        int id;
        bool admin;
    };
    // User 1 is the only one who gets MnuAdmin; id 6 is an administrator but not user 1; id 7 has
    // neither, so it sees MnuUser only if admin.
    const QList<Who> operators{{"user 1", 1, true}, {"administrator", 6, true}, {"operator", 7, false}};

    // 2 editions x 4 right sets x 3 operators gives 24 rounds, each with a new frame and a fresh
    // login.
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        for (const Rights &r : rightSets) {
            for (const Who &w : operators) {
                SCOPED_TRACE(std::string(e == Edition::Pelmora ? "Pelmora" : "Corlanth") + " / " + r.label + " / " + w.label);
                setEdition(e);
                logIn(w.id, w.admin, r.rights);
                const auto has = [&r](int n) { return r.rights.contains(n); };
                // Declared before the frame so it records every message shown during start; a
                // clean start shows none.
                TestPrompter p;
                FrmMain &f = newFrame();
                f.StartApplication();
                EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));

                // Key name to expected visibility. The same right can drive different keys by
                // edition: right 33 shows FIND in Pelmora but SUBISDO in Corlanth, where FIND is
                // always shown; DESPEDIDOS needs 30 in Pelmora and 34 in Corlanth.
                QHash<QString, bool> keys;
                if (e == Edition::Pelmora)
                    keys = {{"NEW", has(1)},      {"EMPLOYEE", true},      {"FIND", has(33)}, {"PRINT", true},
                            {"REPORT", false},    {"PONTO", true},         {"TESSIP", true},  {"TRANSFERE", has(32)},
                            {"HISTORY", has(31)}, {"DESPEDIDOS", has(30)}, {"FERIAS", false}};
                else
                    keys = {{"NEW", has(1)},      {"EMPLOYEE", true}, {"SUBISDO", has(33)},    {"FIND", true},
                            {"PRINT", true},      {"REPORT", true},   {"PONTO", true},         {"TESSIP", true},
                            {"TRANSFERE", false}, {"HISTORY", false}, {"DESPEDIDOS", has(34)}, {"FERIAS", true}};
                // With "list keys" {1, 30, 33} in Corlanth, DESPEDIDOS is hidden and disabled
                // because 34 is missing, while SUBISDO is shown.
                for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
                    QAction *a = f.toolButton(it.key());
                    ASSERT_NE(a, nullptr) << qPrintable(it.key());
                    EXPECT_EQ(a->isVisible(), it.value()) << qPrintable(it.key());
                    // The toolbar's click on the Employees key leaves NEW disabled until the
                    // employee list is active (a hidden key is never enabled).
                    EXPECT_EQ(a->isEnabled(), it.value() && it.key() != QLatin1String("NEW")) << qPrintable(it.key());
                }
                // The subsidy key exists only in Corlanth; in Pelmora toolButton finds nothing
                // under that name.
                EXPECT_EQ(f.toolButton(QStringLiteral("SUBISDO")) != nullptr, e == Edition::Corlanth);

                // MnuUser shows for user 1 or any administrator, MnuAdmin for user 1 alone, so ids
                // 1, 6 and 7 cover all three outcomes.
                const bool userOne = w.id == 1;
                // Items common to both editions; each edition then adds or overrides its own
                // entries.
                QHash<QString, bool> menus{
                    {"MnuFile", true},
                    {"MnuCompany", has(35)},
                    {"MnuExit", true},
                    {"MnuEmpOption", false},
                    {"MnuView", true},
                    // Corlanth's Tools holds only guarded items: without
                    // any of their rights the menu is hidden.
                    {"MnuTools", e == Edition::Pelmora || has(5) || has(16) || has(3) || has(18) || has(40)},
                    {"MnuDevice", has(5)},
                    {"MnuPolicy", has(16)},
                    {"MnuManagePonto", has(18)},
                    {"MnuRptFinance", has(38)},
                    {"MnuAttendanceOptions", false},
                    {"MnuSecurity", true},
                    {"MnuPassword", true},
                    {"MnuUser", userOne || w.admin},
                    {"MnuWindows", true},
                    {"MnuDespedimentoOption", false},
                    {"MnuAdmin", userOne},
                    {"MnuTopics", true},
                    {"MnuAbout", true}};
                // Names that must not exist at all in the edition, as opposed to existing but
                // hidden.
                QStringList absent;
                if (e == Edition::Pelmora) {
                    menus.insert(QStringLiteral("MnuServer"), true);
                    menus.insert(QStringLiteral("MnuLanguageOption"), true);
                    menus.insert(QStringLiteral("MnuFinanceOption"), has(17));
                    menus.insert(QStringLiteral("MnuCambio"), has(19));
                    menus.insert(QStringLiteral("MnuAnnuleExtraTime"), true);
                    menus.insert(QStringLiteral("MnuData"), false);
                    menus.insert(QStringLiteral("MnuHelp"), true);
                    menus.insert(QStringLiteral("MnuReport"), true);
                    absent = {"MnuReadReportsLocally", "MnuFinaliseSimulationSummary", "MnuPrintProfile"};
                } else {
                    menus.insert(QStringLiteral("MnuReadReportsLocally"), true);
                    menus.insert(QStringLiteral("MnuFinanceOption"), has(3));
                    menus.insert(QStringLiteral("MnuAnnuleExtraTime"), has(40));
                    menus.insert(QStringLiteral("MnuData"), true);
                    menus.insert(QStringLiteral("MnuFinaliseSimulationSummary"), true);
                    absent = {"MnuServer",      "MnuLanguageOption", "MnuCambio",
                              "MnuHelp",        "MnuReport",         "MnuHistory",
                              "MnuArchive",     "MnuPolitine",       "Mnu_Do_Dismiss_Samulation",
                              "MnuEmpHistory2", "MnuSaleBonus"};
                }
                // Every listed item is checked for both visibility and enablement, which must
                // agree.
                for (auto it = menus.cbegin(); it != menus.cend(); ++it) {
                    QAction *a = f.item(it.key());
                    ASSERT_NE(a, nullptr) << qPrintable(it.key());
                    EXPECT_EQ(a->isVisible(), it.value()) << qPrintable(it.key());
                    EXPECT_EQ(a->isEnabled(), it.value()) << qPrintable(it.key());
                }
                // item returns nullptr for names the edition never builds.
                for (const QString &name : absent)
                    EXPECT_EQ(f.item(name), nullptr) << qPrintable(name);

                EXPECT_EQ(f.windowTitle(), QStringLiteral("HUMAN RESOURCES MANAGEMENT SYSTEM"));
                // Panel 8 shows the trimmed operator name.
                EXPECT_EQ(f.panelText(8), QStringLiteral("Operator: operator%1").arg(w.id));
                EXPECT_EQ(f.pontoTag(), 1000);
                EXPECT_EQ(f.pontoToolTip(), QStringLiteral("Todos"));
                EXPECT_EQ(BasMain::ActiveViewName, QStringLiteral("FrmEmployee"));
                EXPECT_TRUE(f.isVisible());
            }
        }
    }
}

// Checks the visible texts and order of both editions' menu bars, the size and trend submenus, and
// the locally-read reports toggle.
TEST_P(FrmMainTest, MenuBarsOfBothEditionsInDisplayOrder)
{
    logIn(1, true, {});
    setEdition(Edition::Pelmora);
    FrmMain &p = newFrame();
    // Passing false lists hidden top-level entries too, which is how Pelmora's entry shown by its
    // object name appears here.
    EXPECT_EQ(texts(p.menuBar()->actions(), false),
              (QStringList{"File", "Funcionario", "View", "Tools", "Finance", "Options", "Data", "Security", "Windows", "Help",
                           "MnuDespedimentoOption", "Admin", "Reports"}));
    EXPECT_EQ(p.item(QStringLiteral("MnuMovePonto"))->text(), QStringLiteral("Move to Ponto"));
    EXPECT_EQ(texts(p.MnuFontSize), (QStringList{"Normal", "Medium", "Large"}));
    EXPECT_EQ(texts(p.MnuEmploymentTrendOption), (QStringList{"By day", "By month", "By Year"}));

    setEdition(Edition::Corlanth);
    FrmMain &c = newFrame();
    // Corlanth has two top-level entries titled "Opcoes"; the check is by position, not by name.
    EXPECT_EQ(texts(c.menuBar()->actions(), false), (QStringList{"Ficheiro", "Funcionario", "Visao", "Ferramentas", "Financa",
                                                                 "Opcoes", "Dados", "Segurança", "Janelas", "Opcoes", "Admin"}));
    EXPECT_EQ(texts(c.item(QStringLiteral("MnuFile"))->menu()->actions(), false),
              (QStringList{"Companhia", "Sair", "Ler Relatorios Localement"}));
    QStringList windows = texts(c.item(QStringLiteral("MnuWindows"))->menu()->actions(), false);
    // The "" entries are the separators between the tiling, help and about groups.
    EXPECT_EQ(windows, (QStringList{"Cascata", "Janelas lado a lado verticalmente", "Janelas lado a lado horizontalmente", "",
                                    "Janela", "Tópicos de Ajuda", "Contato Desenvolvedor", "", "Sobre Produto"}));
    EXPECT_EQ(texts(c.MnuFontSize), (QStringList{"Normal", "Médio", "Grande"}));
    // Corlanth builds no language items at all.
    EXPECT_TRUE(c.MnuLanguage.isEmpty());
    // The report option starts unchecked and is what the report runner reads.
    EXPECT_FALSE(c.MnuReadReportsLocally->isChecked());
    EXPECT_FALSE(BasReport::ReadReportsLocally);
    c.MnuReadReportsLocally->trigger();
    EXPECT_TRUE(c.MnuReadReportsLocally->isChecked());
    EXPECT_TRUE(BasReport::ReadReportsLocally);
    c.MnuReadReportsLocally->trigger();
    EXPECT_FALSE(c.MnuReadReportsLocally->isChecked());
    EXPECT_FALSE(BasReport::ReadReportsLocally);
    // Every start begins unchecked, whatever the last run left.
    c.MnuReadReportsLocally->trigger();
    FrmMain &again = newFrame();
    EXPECT_FALSE(again.MnuReadReportsLocally->isChecked());
    EXPECT_FALSE(BasReport::ReadReportsLocally);
}

// The branch list and the "Move to" menus come from the database, limited to the operator.
TEST_P(FrmMainTest, LoadMenusListsTheOperatorsBranchesAndNamedGroups)
{
    setEdition(Edition::Pelmora);
    addUser(7);
    addBranch(11, QStringLiteral("beta"));
    addBranch(12, QStringLiteral("Alpha"));
    addBranch(13, QStringLiteral("gamma"));
    addBranch(14, QStringLiteral("Delta"));
    // Branch 15 ("aardvark") is granted only to user 1, so it must never reach operator 7's lists
    // although it would sort first.
    addBranch(15, QStringLiteral("aardvark"));
    for (int b : {11, 12, 13})
        grantBranch(7, b);
    grantBranch(1, 15);
    // The braced placeholders let the same SQL run on each engine.
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS {q:Group} (ID {pk}, Name {text})"));
    exec(QStringLiteral("INSERT INTO {q:Group} (ID, Name) VALUES (201, 'night'), (202, 'Day'), (203, 'alpha')"));
    // A group without a name is listed nowhere (where the table takes one).
    Db::exec(Db::SqlText(QStringLiteral("INSERT INTO ") + Db::dialect().quote(QStringLiteral("Group")) +
                         QStringLiteral(" (ID, Name) VALUES (204, NULL)")));

    logIn(7, false, {});
    TestPrompter p;
    FrmMain &f = newFrame();
    f.StartApplication();
    const auto check = [&f] {
        const QList<QAction *> drop = f.pontoDropDown();
        EXPECT_EQ(texts(drop), (QStringList{"Alpha", "beta", "gamma", "Todos"}));
        QList<int> tags;
        for (QAction *a : drop)
            tags << a->data().toInt();
        EXPECT_EQ(tags, (QList<int>{12, 11, 13, 1000}));
        EXPECT_EQ(texts(f.MnuPonto), (QStringList{"Alpha", "beta", "gamma"}));
        EXPECT_EQ(f.item(QStringLiteral("MnuMovePonto"))->menu()->actions().size(), 3);
        QStringList groups;
        // The filter to IDs 201–204 compares only the groups inserted here; the NULL-named 204
        // must be missing and no entry may have empty text.
        for (QAction *a : f.MnuGroup) {
            EXPECT_FALSE(a->text().isEmpty());
            if (a->data().toInt() >= 201 && a->data().toInt() <= 204)
                groups << a->text();
        }
        EXPECT_EQ(groups, (QStringList{"alpha", "Day", "night"}));
    };
    // Running LoadMenus twice and getting the same lists shows each rebuild replaces the old
    // entries rather than appending.
    check();
    f.LoadMenus();
    f.LoadMenus();
    check();
    EXPECT_TRUE(p.shown.isEmpty());

    // A new branch of the operator shows at the next rebuild, in its place.
    addBranch(16, QStringLiteral("Beta 2"));
    // "Beta 2" sorts right after "beta", confirming the case-insensitive order on rebuild.
    grantBranch(7, 16);
    f.LoadMenus();
    EXPECT_EQ(texts(f.pontoDropDown()), (QStringList{"Alpha", "beta", "Beta 2", "gamma", "Todos"}));

    // An operator without branches gets "Todos" alone and an empty, hidden "Move to Ponto" entry.
    addUser(8);
    // A new login needs only a LoadMenus call, not a new frame, to change the lists.
    logIn(8, false, {});
    f.LoadMenus();
    EXPECT_EQ(texts(f.pontoDropDown()), (QStringList{"Todos"}));
    // The move menu keeps one hidden entry with empty data rather than becoming empty.
    ASSERT_EQ(f.MnuPonto.size(), 1);
    EXPECT_FALSE(f.MnuPonto[0]->isVisible());
    EXPECT_TRUE(f.MnuPonto[0]->data().toString().isEmpty());
}

// The search box and the branch button act on the active list with bound values.
TEST_P(FrmMainTest, SearchAndBranchFilterNarrowTheActiveList)
{
    setEdition(Edition::Pelmora);
    exec(QStringLiteral("CREATE TABLE TestEmp (ID {int} PRIMARY KEY, Name {text}, PontoID {int})"));
    exec(QStringLiteral("CREATE VIEW VwTestEmp AS SELECT ID, Name, PontoID FROM TestEmp"));
    addBranch(1, QStringLiteral("Sede"));
    addBranch(2, QStringLiteral("Baixa"));
    addBranch(3, QStringLiteral("Norte"));
    grantBranch(1, 1);
    grantBranch(1, 2);
    // Employee 1212 is in branch 3, which user 1 is not granted, so it never appears in any result
    // below.
    exec(QStringLiteral("INSERT INTO TestEmp (ID, Name, PontoID) VALUES (5, 'Ana', 1), (12, 'Bruno', 1), (112, 'Carla', 2), "
                        "(120, ?, 2), (312, 'Dino', 1), (1212, 'Eva', 3)"),
         {QStringLiteral("Maria O'Neil")});
    logIn(1, true, {1});

    TestListWindow *list = nullptr;
    // The factory records the window it makes so the test can read its ids and load count;
    // StartApplication opens it.
    WindowRegistry::registerListWindow(QStringLiteral("FrmEmployee"), [&list] {
        list = new TestListWindow(QStringLiteral("FrmEmployee"), QStringLiteral("VwTestEmp"), true);
        return list;
    });
    TestPrompter p;
    FrmMain &f = newFrame();
    f.StartApplication();
    ASSERT_NE(list, nullptr);
    // Only rows in branches 1 and 2 load: 5 of the 6 employees.
    EXPECT_EQ(list->ids, (QList<int>{5, 12, 112, 120, 312}));
    EXPECT_EQ(f.panelText(6), QStringLiteral("5 Listed"));
    EXPECT_EQ(f.mdiArea()->subWindowList().size(), 1);

    // Sets the text, then emits returnPressed, which is the signal that runs a search.
    const auto search = [&f](const QString &text) {
        f.TXT->setText(text);
        emit f.TXT->returnPressed();
    };
    struct Case {
        const char *text;
        QList<int> ids;
    };
    // "12" matches any ID containing those digits (12, 112, 120, 312); "AR" matches Carla and
    // Maria, so name matching ignores case; the two injection strings match nothing; "" lists
    // everything again.
    for (const Case &c : {Case{"12", {12, 112, 120, 312}}, Case{"12a", {}}, Case{"o'ne", {120}}, Case{"AR", {112, 120}},
                          Case{"x%' OR 1=1 --", {}}, Case{"1 OR 1=1", {}}, Case{"", {5, 12, 112, 120, 312}}}) {
        search(QString::fromUtf8(c.text));
        EXPECT_EQ(list->ids, c.ids) << c.text;
        EXPECT_EQ(f.panelText(6), QStringLiteral("%1 Listed").arg(c.ids.size())) << c.text;
    }
    // The injected text changed nothing.
    EXPECT_EQ(Db::scalar(Db::SqlText("SELECT COUNT(*) FROM TestEmp")).toInt(), 6);
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));

    // Typing does not search; emptying the box does.
    const int loads = list->loads;
    f.TXT->setText(QStringLiteral("Bru"));
    EXPECT_EQ(list->loads, loads);
    f.TXT->setText(QStringLiteral("  "));
    EXPECT_EQ(list->loads, loads + 1);

    // The drop-down narrows the list to one branch; a search then stays within it.
    const auto choose = [&f](const QString &name) {
        for (QAction *a : f.pontoDropDown())
            if (a->text() == name)
                a->trigger();
    };
    // Choosing branch 2 sets the tag to 2 and the tooltip to its name, and reloads the list with
    // that branch only.
    choose(QStringLiteral("Baixa"));
    EXPECT_EQ(f.pontoTag(), 2);
    EXPECT_EQ(f.pontoToolTip(), QStringLiteral("Baixa"));
    EXPECT_EQ(list->ids, (QList<int>{112, 120}));
    // Within branch 2, "12" keeps 112 and 120; 12 and 312 lie in branch 1.
    search(QStringLiteral("12"));
    EXPECT_EQ(list->ids, (QList<int>{112, 120}));
    // "Todos" restores the operator's branches.
    choose(QStringLiteral("Todos"));
    EXPECT_EQ(f.pontoTag(), 1000);
    EXPECT_EQ(list->ids, (QList<int>{5, 12, 112, 120, 312}));
    // The branch button's own click uses the chosen branch; the Employees key resets it.
    choose(QStringLiteral("Sede"));
    f.TB_ButtonClick(QStringLiteral("PONTO"));
    EXPECT_EQ(list->ids, (QList<int>{5, 12, 312}));
    f.TB_ButtonClick(QStringLiteral("EMPLOYEE"));
    EXPECT_EQ(f.pontoTag(), 1000);
    EXPECT_EQ(f.pontoToolTip(), QStringLiteral("Todos"));
    EXPECT_EQ(list->ids, (QList<int>{5, 12, 112, 120, 312}));
    EXPECT_EQ(f.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

// Toolbar dispatch, the print key, commands through the registry and "Not ready.".
TEST_P(FrmMainTest, ToolbarAndMenusReachTheRegisteredWindows)
{
    setEdition(Edition::Pelmora);
    addBranch(12, QStringLiteral("Alpha"));
    grantBranch(1, 12);
    exec(QStringLiteral("CREATE TABLE TestEmp (ID {int} PRIMARY KEY, Name {text}, PontoID {int})"));
    exec(QStringLiteral("CREATE VIEW VwTestEmp AS SELECT ID, Name, PontoID FROM TestEmp"));
    logIn(1, true, {1, 30, 31, 32, 33, 35});
    TestPrompter p;
    FrmMain &f = newFrame();
    f.StartApplication();
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_TRUE(f.isVisible()); // the empty frame until the employee list exists

    // Nothing registered yet: the keys and items say so.
    f.TB_ButtonClick(QStringLiteral("EMPLOYEE"));
    f.item(QStringLiteral("MnuCompany"))->trigger();
    f.item(QStringLiteral("MnuTopics"))->trigger();
    ASSERT_EQ(p.shown.size(), 3);
    for (const auto &s : p.shown) {
        EXPECT_EQ(s.text, QStringLiteral("Not ready."));
        EXPECT_EQ(s.icon, MsgIcon::Exclamation);
    }
    p.clear();
    // The holiday key has its own text, separate from the generic "Not ready.".
    f.TB_ButtonClick(QStringLiteral("FERIAS"));
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].text, QStringLiteral("NOT READY!"));
    p.clear();

    // Each command records its key followed by the arguments the frame passes.
    QList<QVariantList> calls;
    for (Cmd::Key k : {Cmd::EmployeeMoveToPonto, Cmd::EmployeeSetFontSize, Cmd::CompanyShowDialog, Cmd::EmployeeAddNew})
        WindowRegistry::registerCommand(QString(k),
                                        [&calls, k](const QVariantList &args) { calls << (QVariantList{QString(k)} + args); });
    TestListWindow *emp = nullptr;
    TestListWindow *history = nullptr;
    WindowRegistry::registerListWindow(QStringLiteral("FrmEmployee"), [&emp] {
        return emp = new TestListWindow(QStringLiteral("FrmEmployee"), QStringLiteral("VwTestEmp"), true);
    });
    WindowRegistry::registerListWindow(QStringLiteral("FrmHistoryViewer"), [&history] {
        return history = new TestListWindow(QStringLiteral("FrmHistoryViewer"), QStringLiteral("VwTestEmp"), false);
    });

    // Order matters: the company dialog, then a rebuilt branch menu, a move, opening the list, a
    // font size and NEW each add one call, compared in order below.
    f.item(QStringLiteral("MnuCompany"))->trigger();
    f.LoadMenus();
    f.MnuPonto[0]->trigger();
    f.TB_ButtonClick(QStringLiteral("EMPLOYEE"));
    ASSERT_NE(emp, nullptr);
    EXPECT_EQ(BasMain::ActiveViewName, QStringLiteral("FrmEmployee"));
    // The third size item (Large) sends 13 and true.
    f.MnuFontSize[2]->trigger();
    f.TB_ButtonClick(QStringLiteral("NEW"));
    EXPECT_EQ(calls, (QList<QVariantList>{
                         {QStringLiteral("FrmCompany.ShowDialog")},
                         {QStringLiteral("FrmEmployee.MoveToPonto"), 1000, QStringLiteral("Todos"), 12, QStringLiteral("Alpha")},
                         {QStringLiteral("FrmEmployee.SetFontSize"), 13, true},
                         {QStringLiteral("FrmEmployee.AddNew")}}));
    // Every click leaves NEW disabled.
    f.toolButton(QStringLiteral("NEW"))->setEnabled(true);
    f.TB_ButtonClick(QStringLiteral("REPORT"));
    EXPECT_FALSE(f.toolButton(QStringLiteral("NEW"))->isEnabled());

    // PRINT calls print on the active list window.
    f.TB_ButtonClick(QStringLiteral("PRINT"));
    EXPECT_EQ(emp->prints, 1);
    EXPECT_TRUE(p.shown.isEmpty());

    // The history list cannot print; the filter key and the font menu leave it alone.
    f.TB_ButtonClick(QStringLiteral("HISTORY"));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(BasMain::ActiveViewName, QStringLiteral("FrmHistoryViewer"));
    calls.clear();
    f.MnuFontSize[0]->trigger();
    // While the history list is active, the font menu and FIND neither call commands nor show
    // messages.
    f.TB_ButtonClick(QStringLiteral("FIND"));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(p.shown.isEmpty());
    f.TB_ButtonClick(QStringLiteral("PRINT"));
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].text, QStringLiteral("Not ready."));
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);
    p.clear();

    // Activating a list's window makes it the active view; a child that takes no part (the
    // salary browser) leaves the print key on the list that was active before it.
    f.mdiArea()->setActiveSubWindow(f.mdiArea()->subWindowList().first());
    EXPECT_EQ(BasMain::ActiveViewName, QStringLiteral("FrmEmployee"));
    EXPECT_GE(emp->activations, 1);
    auto *salary = new QWidget;
    salary->setObjectName(QStringLiteral("FrmSalary"));
    // A plain widget without list-window behaviour becomes the active child but leaves the active
    // view, and so PRINT, on the employee list.
    f.ShowChild(salary);
    EXPECT_EQ(f.mdiArea()->activeSubWindow()->widget(), salary);
    EXPECT_EQ(BasMain::ActiveViewName, QStringLiteral("FrmEmployee"));
    f.TB_ButtonClick(QStringLiteral("PRINT"));
    EXPECT_EQ(emp->prints, 2);

    // Both tilings give each visible window its own strip of the area: one column each (full
    // height) or one row each (full width). A strip narrower than a window's minimum is widened
    // (the windows then overlap rather than squash their controls).
    f.TileVertically();
    const auto subs = f.mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 3);
    const int strip = f.mdiArea()->viewport()->width() / 3;
    for (int i = 0; i < subs.size(); ++i) {
        EXPECT_EQ(subs[i]->height(), f.mdiArea()->viewport()->height());
        EXPECT_GE(subs[i]->width(), std::max(strip, subs[i]->minimumWidth()));
        for (int j = i + 1; j < subs.size(); ++j)
            EXPECT_NE(subs[i]->x(), subs[j]->x());
    }
    // Horizontal tiling gives full width and one row each, a third of the viewport height or the
    // window's minimum height.
    f.TileHorizontally();
    const int row = f.mdiArea()->viewport()->height() / 3;
    for (int i = 0; i < subs.size(); ++i) {
        EXPECT_EQ(subs[i]->width(), f.mdiArea()->viewport()->width());
        EXPECT_GE(subs[i]->height(), std::max(row, subs[i]->minimumHeight()));
        for (int j = i + 1; j < subs.size(); ++j)
            EXPECT_NE(subs[i]->y(), subs[j]->y());
    }
    EXPECT_TRUE(p.shown.isEmpty());
}

// A list window's needs hold while its window is the active child: applied when it becomes
// active, applied again when they change then, given their states afterwards when another child
// takes its place or the window closes; an entry not named afterwards keeps the window's state.
TEST_P(FrmMainTest, AListWindowsNeedsHoldWhileItIsTheActiveChild)
{
    setEdition(Edition::Pelmora);
    FrmMain &f = newFrame();
    // The names are registered and created through listWindow; the static_cast depends on these
    // factories returning TestListWindow.
    for (const QString &name : {QStringLiteral("Viewer"), QStringLiteral("Other")})
        WindowRegistry::registerListWindow(name, [name] { return new TestListWindow(name, QStringLiteral("VwNone"), false); });
    auto *viewer = static_cast<TestListWindow *>(WindowRegistry::listWindow(QStringLiteral("Viewer")));
    auto *other = static_cast<TestListWindow *>(WindowRegistry::listWindow(QStringLiteral("Other")));
    // whileActive hides PONTO, shows MnuData and disables MnuReset; afterwards shows PONTO and
    // hides MnuData but says nothing of MnuReset.
    FrameNeeds needs;
    needs.whileActive.keysShown = {{"PONTO", false}};
    needs.whileActive.menusShown = {{"MnuData", true}};
    needs.whileActive.menusEnabled = {{"MnuReset", false}};
    needs.afterwards.keysShown = {{"PONTO", true}};
    needs.afterwards.menusShown = {{"MnuData", false}};
    viewer->needs = needs;
    QAction *ponto = f.toolButton(QStringLiteral("PONTO"));
    QAction *data = f.item(QStringLiteral("MnuData"));
    QAction *reset = f.item(QStringLiteral("MnuReset"));
    ASSERT_TRUE(ponto && data && reset);

    // ShowDialog makes the viewer the active child, so its whileActive states apply at once.
    viewer->ShowDialog();
    EXPECT_FALSE(ponto->isVisible());
    EXPECT_TRUE(data->isVisible());
    EXPECT_FALSE(reset->isEnabled());

    // The other window takes over: the afterwards states apply, and MnuReset, not named there,
    // stays disabled.
    other->ShowDialog();
    EXPECT_TRUE(ponto->isVisible());
    EXPECT_FALSE(data->isVisible());
    EXPECT_FALSE(reset->isEnabled());

    // A change while another child is active waits for the next activation.
    needs.whileActive.menusEnabled = {{"MnuReset", true}};
    viewer->setNeeds(needs);
    EXPECT_FALSE(reset->isEnabled());
    // The viewer's MDI sub-window is its parent widget; activating it applies the changed needs.
    f.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(viewer->parentWidget()));
    EXPECT_TRUE(reset->isEnabled());
    EXPECT_FALSE(ponto->isVisible());
    // While the viewer is active, a change applies immediately.
    needs.whileActive.menusShown = {{"MnuData", false}};
    viewer->setNeeds(needs);
    EXPECT_FALSE(data->isVisible());

    // A search answer goes into the box, selected.
    viewer->answerSearch(QStringLiteral("2 entry found for ana"));
    EXPECT_EQ(f.TXT->text(), QStringLiteral("2 entry found for ana"));
    EXPECT_EQ(f.TXT->selectedText(), f.TXT->text());

    // The window that closes itself says it is no longer active.
    viewer->Deactivated();
    EXPECT_TRUE(ponto->isVisible());
    EXPECT_TRUE(reset->isEnabled());
    // Once deactivated, further changes are held until the next activation.
    viewer->setNeeds(needs);
    EXPECT_TRUE(ponto->isVisible());
}

// In Corlanth the move command gets only the target branch's ID and name, and the holiday key's
// message is in Portuguese.
TEST_P(FrmMainTest, CorlanthMovesToABranchWithTwoArgumentsAndItsOwnNotReadyText)
{
    setEdition(Edition::Corlanth);
    addBranch(12, QStringLiteral("Alpha"));
    grantBranch(1, 12);
    logIn(1, true, {33});
    QList<QVariantList> calls;
    WindowRegistry::registerCommand(QString(Cmd::EmployeeMoveToPonto), [&calls](const QVariantList &a) { calls << a; });
    TestPrompter p;
    FrmMain &f = newFrame();
    f.StartApplication();
    f.MnuPonto[0]->trigger();
    EXPECT_EQ(calls, (QList<QVariantList>{{12, QStringLiteral("Alpha")}}));
    f.TB_ButtonClick(QStringLiteral("FERIAS"));
    // Right 33 shows SUBISDO, but nothing is registered for it, so it gives the generic text;
    // messages are recorded in the order shown.
    f.TB_ButtonClick(QStringLiteral("SUBISDO"));
    EXPECT_EQ(p.texts(), (QStringList{QStringLiteral("NÃO ESTÁ PRONTO!"), QStringLiteral("Not ready.")}));
}

// What a right hides stays shut when it is reached another way.
TEST_P(FrmMainTest, GuardedKeysAndItemsCheckTheirRightsWhenChosen)
{
    setEdition(Edition::Pelmora);
    logIn(7, false, {38});
    addUser(7);
    QStringList calls;
    for (Cmd::Key k :
         {Cmd::CompanyShowDialog, Cmd::SqlShow, Cmd::SecurityManagerShowDialog, Cmd::SalaryShowDialog, Cmd::EmployeeAddNew})
        WindowRegistry::registerCommand(QString(k), [&calls, k](const QVariantList &) { calls << QString(k); });
    int created = 0;
    WindowRegistry::registerListWindow(QStringLiteral("FrmHistoryViewer"), [&created] {
        ++created;
        return new TestListWindow(QStringLiteral("FrmHistoryViewer"), QStringLiteral("Ponto"), false);
    });
    TestPrompter p;
    FrmMain &f = newFrame();
    f.StartApplication();
    // Items are triggered directly even when hidden; only MnuSalaryBrowser, under right 38, may
    // open.
    for (const char *name : {"MnuCompany", "MnuSQL", "MnuUser", "MnuSalaryBrowser"})
        f.item(QString::fromLatin1(name))->trigger();
    // HISTORY needs right 31 and NEW right 1; neither runs, the history factory is never called,
    // and no message explains the refusal.
    f.TB_ButtonClick(QStringLiteral("HISTORY"));
    f.TB_ButtonClick(QStringLiteral("NEW"));
    // Only the salary browser, under the finance menu's right 38, opens.
    EXPECT_EQ(calls, QStringList{QStringLiteral("FrmSalary.ShowDialog")});
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(p.shown.isEmpty());
}

// Runs for each edition: a "No" answer keeps the frame and the session, a "Yes" clears Active and
// ends the program once.
TEST_P(FrmMainTest, ExitAsksThenLogsOutOrStays)
{
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        // The session row starts active so the test can see logout write 0.
        exec(QStringLiteral("UPDATE {q:User} SET Active = 1, AtPC = 'PC7' WHERE ID = 1"));
        logIn(1, true, {});
        const auto active = [] { return Db::scalar(Db::SqlText("SELECT Active FROM \"user\" WHERE ID = 1")).toInt(); };
        TestPrompter p;
        FrmMain &f = newFrame();
        f.StartApplication();
        // Reset after start so only calls caused by close are counted.
        m_ended = 0;

        p.answer(MsgAnswer::No);
        // close returns false when refused and leaves the frame visible.
        EXPECT_FALSE(f.close());
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(active(), 1);
        ASSERT_EQ(p.shown.size(), 1);
        EXPECT_EQ(p.shown[0].text, chooseText({.pelmora = "Exit the application ?", .corlanth = "Sair da aplicação ?"}));
        EXPECT_EQ(p.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(p.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(p.shown[0].title, appTitle());
        EXPECT_EQ(m_ended, 0);
        p.clear();

        // After clear, the "Yes" round's single message is the question itself; logout and program
        // end add no message.
        p.answer(MsgAnswer::Yes);
        EXPECT_TRUE(f.close());
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(active(), 0);
        EXPECT_EQ(m_ended, 1);
        EXPECT_EQ(p.shown.size(), 1);
    }
}

// Renaming the user table makes the logout write fail, which must refuse the close and show a
// critical message.
TEST_P(FrmMainTest, FailedLogoutKeepsTheFrameOpen)
{
    setEdition(Edition::Pelmora);
    logIn(1, true, {});
    TestPrompter p;
    FrmMain &f = newFrame();
    f.StartApplication();
    exec(QStringLiteral("ALTER TABLE {q:User} RENAME TO user_gone"));
    p.answer(MsgAnswer::Yes);
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(m_ended, 0);
    ASSERT_FALSE(p.shown.isEmpty());
    EXPECT_EQ(p.shown.last().text, QStringLiteral("Security error:\nCan not exit  the aplication.\nPlease try again."));
    EXPECT_EQ(p.shown.last().icon, MsgIcon::Critical);
}

// Only Corlanth's start adds Config.CurrencyCode and fills it with "Kz"; later starts keep any
// non-null value and replace only NULL.
TEST_P(FrmMainTest, CorlanthStartAddsTheCurrencyCodeOnce)
{
    logIn(1, true, {});
    const auto code = [] { return Db::scalar(Db::SqlText("SELECT CurrencyCode FROM Config")); };
    setEdition(Edition::Pelmora);
    TestPrompter p;
    newFrame().StartApplication();
    // Pelmora's start leaves the schema alone.
    EXPECT_FALSE(Db::columnExists(QStringLiteral("Config"), QStringLiteral("CurrencyCode")));

    setEdition(Edition::Corlanth);
    newFrame().StartApplication();
    ASSERT_TRUE(Db::columnExists(QStringLiteral("Config"), QStringLiteral("CurrencyCode")));
    EXPECT_EQ(code().toString(), QStringLiteral("Kz"));
    // A second start changes nothing, whatever code the office set.
    for (const QString &set : {QStringLiteral("USD"), QString(QLatin1String(""))}) {
        exec(QStringLiteral("UPDATE Config SET CurrencyCode = ?"), {set});
        newFrame().StartApplication();
        EXPECT_EQ(code().toString(), set);
        EXPECT_FALSE(code().isNull());
    }
    // A NULL code is filled again at the next start.
    exec(QStringLiteral("UPDATE Config SET CurrencyCode = NULL"));
    newFrame().StartApplication();
    EXPECT_EQ(code().toString(), QStringLiteral("Kz"));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

// The band and the status panels follow the frame's width and never hold the frame wider.
TEST_P(FrmMainTest, ResizingFollowsTheFrameWidth)
{
    logIn(1, true, {});
    FrmMain &f = newFrame();
    f.show();
    for (int width : {1400, 1000, 1100}) {
        f.resize(width, 600);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        EXPECT_EQ(f.width(), width);
        const int inner = f.centralWidget()->width();
        EXPECT_EQ(f.TXT->width(), inner - 14) << width;
        EXPECT_EQ(f.T1->width(), inner + 4) << width;
        EXPECT_EQ(f.panelWidth(2), 188);
        EXPECT_EQ(f.panelWidth(8), 294);
        // Panel 7 takes the rest, so the operator's panel ends at the frame's edge.
        int total = 0;
        for (int panel = 1; panel <= 8; ++panel)
            total += f.panelWidth(panel);
        EXPECT_EQ(total + 7 * 2, inner) << width;
    }
    // Narrower than the panels: the frame still shrinks, the panels are cut at its edge.
    f.resize(640, 600);
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_EQ(f.width(), 640);
    EXPECT_EQ(f.panelWidth(7), 2);
}

// On a small screen the frame offers the screen mode when first shown and when the screen
// changes, not at every resize; a cancel there does not end the program.
TEST_P(FrmMainTest, ScreenModeIsOfferedWhenTheScreenChanges)
{
    logIn(1, true, {});
    m_display->size = QSize(800, 600);
    TestPrompter p;
    p.answer(MsgAnswer::Cancel);
    FrmMain &f = newFrame();
    f.StartApplication();
    QApplication::processEvents();
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].buttons, MsgButtons::OkCancel);
    f.showNormal();
    // Resizes on the same screen ask nothing more.
    f.resize(700, 500);
    f.resize(720, 520);
    QApplication::processEvents();
    EXPECT_EQ(p.shown.size(), 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(m_ended, 0);
    // A smaller display followed by a resize asks again and adds a second message; the display is
    // tested once.
    m_display->size = QSize(640, 480);
    f.resize(600, 450);
    QApplication::processEvents();
    EXPECT_EQ(p.shown.size(), 3); // the question again, then "not supported"
    EXPECT_TRUE(m_display->tested.size() == 1);
}
