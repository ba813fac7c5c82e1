/*
 * Drives the employee list inside a freshly started main frame and checks what it lists and how it
 * reacts, using the fixture's eight employees. Each test logs in with chosen rights and opens the
 * list through openList. It then acts through the frame's search box, header clicks, right-click,
 * keys and registered commands. Results are read back from the model, the frame's status panel and
 * the menu actions. TestPrompter catches dialogs and supplies colour answers, and several tests
 * check that its shown list stays empty to prove no message box appeared.
 */
#include "EmployeeFixture.h"
#include "EmployeeListModel.h"
#include "TestPrompter.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>

namespace {

// Replaces the selection with the whole rows of the given ids. setCurrentIndex with NoUpdate moves
// the current row to each id without changing the selection, so the last id ends up current. An id
// that is not listed fails the assertion and stops the helper.
void selectRows(FrmEmployee &w, const QList<int> &ids)
{
    w.LV->clearSelection();
    for (int id : ids) {
        const int row = w.model()->rowOf(id);
        ASSERT_GE(row, 0) << id;
        w.LV->selectionModel()->select(w.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w.LV->selectionModel()->setCurrentIndex(w.model()->index(row, 0), QItemSelectionModel::NoUpdate);
    }
}

} // namespace

class EmployeeListTest : public EmployeeFixture {};
HR_INSTANTIATE_ENGINES(EmployeeListTest);

TEST_P(EmployeeListTest, EmptyFilterListsExactlyTheOperatorsBranchesByNumber)
{
    logIn({1});
    TestPrompter p;
    FrmEmployee &w = openList();
    // Only branches 1 and 3 appear, sorted by number. Inactive 120 and 5 and dismissed 312 are
    // included, while 212 and 7 from branch 2 are left out.
    EXPECT_EQ(shownIds(w), (QList<int>{5, 12, 21, 112, 120, 312}));
    EXPECT_EQ(m_frame->panelText(6), QStringLiteral("6 Listed"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Employees manager"));
    // The first row is the current and only selected one.
    EXPECT_EQ(w.SelectedEmp(), QList<int>{5});
    // The default clause binds only the operator's id, so the branch set comes from User_Ponto, as
    // the deletion further down shows.
    EXPECT_EQ(w.Filter().params, QVariantList{EmployeeFixture::Operator});

    // A clause from the frame is kept; an empty one falls back to the operator's branches.
    w.setFilter(Db::SqlText(QStringLiteral(" WHERE PontoID = ?"), {1}));
    EXPECT_EQ(shownIds(w), (QList<int>{12, 21, 112}));
    EXPECT_EQ(m_frame->panelText(6), QStringLiteral("3 Listed"));
    w.setFilter(Db::SqlText(QStringLiteral(" WHERE PontoID = ?"), {99}));
    EXPECT_TRUE(shownIds(w).isEmpty());
    // With no rows nothing is selected, and the selection text is empty rather than an error.
    EXPECT_EQ(w.SelCount(), 0);
    EXPECT_EQ(w.SelectedEmpText(), QString());
    EXPECT_EQ(m_frame->panelText(6), QStringLiteral("0 Listed"));
    w.setFilter(Db::SqlText());
    EXPECT_EQ(shownIds(w), (QList<int>{5, 12, 21, 112, 120, 312}));

    // An operator without branches sees nobody.
    exec(QStringLiteral("DELETE FROM User_Ponto"));
    w.setFilter(Db::SqlText());
    EXPECT_TRUE(shownIds(w).isEmpty());
    EXPECT_EQ(m_frame->panelText(6), QStringLiteral("0 Listed"));
    // No message box was raised along the way, even for the empty results.
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(EmployeeListTest, FrameSearchListsEveryNumberHoldingTheTextInTheOperatorsBranches)
{
    logIn({1});
    TestPrompter p;
    FrmEmployee &w = openList();
    // Typing in the frame's box and pressing Enter filters the open list again.
    m_frame->TXT->setText(QStringLiteral("12"));
    emit m_frame->TXT->returnPressed();
    // 212 holds "12" too, in a branch the operator does not hold.
    EXPECT_EQ(shownIds(w), (QList<int>{12, 112, 120, 312}));
    EXPECT_EQ(m_frame->panelText(6), QStringLiteral("4 Listed"));
    m_frame->TXT->setText(QStringLiteral("costa"));
    emit m_frame->TXT->returnPressed();
    // The search matches names too, and the lowercase text still finds Bruno Costa.
    EXPECT_EQ(shownIds(w), QList<int>{112});
}

// Active x Despedido in both editions; Corlanth fills the money columns only with right 3.
TEST_P(EmployeeListTest, RowsShowMarkersColoursCheckMarkAndMoneyByEditionAndRight)
{
    // Expected look of one row: the markers in columns 0 and 1, the foreground colour on all 17
    // columns, and the check mark.
    struct Row {
        int id;
        const char *despedidoMarker, *activeMarker;
        QColor color;
        bool checked;
    };
    // 12 is active and kept. 120 is inactive, so column 1 turns to "#" and the row is grey. 312 is
    // dismissed, so column 0 turns to "#", the row is red and it is checked.
    const QList<Row> rows{{12, "+", "+", QColor(0, 128, 0), false},
                          {120, "+", "#", QColor(64, 64, 64), false},
                          {312, "#", "+", QColor(255, 0, 0), true}};
    struct Case {
        Edition edition;
        QList<int> rights;
        bool money;
    };
    // Each case sets the edition and rights before openList, which builds a new frame so both take
    // effect.
    for (const Case &c :
         {Case{Edition::Pelmora, {}, true}, Case{Edition::Corlanth, {}, false}, Case{Edition::Corlanth, {3}, true}}) {
        SCOPED_TRACE(std::string(c.edition == Edition::Pelmora ? "Pelmora" : "Corlanth") + (c.money ? " money" : ""));
        setEdition(c.edition);
        logIn(c.rights);
        FrmEmployee &w = openList();
        const EmployeeListModel &m = *w.model();
        for (const Row &r : rows) {
            SCOPED_TRACE(r.id);
            const int row = m.rowOf(r.id);
            ASSERT_GE(row, 0);
            EXPECT_EQ(m.text(row, 0), QString::fromUtf8(r.despedidoMarker));
            EXPECT_EQ(m.text(row, 1), QString::fromUtf8(r.activeMarker));
            for (int col = 0; col < 17; ++col)
                EXPECT_EQ(m.data(m.index(row, col), Qt::ForegroundRole).value<QBrush>().color(), r.color) << col;
            EXPECT_EQ(m.data(m.index(row, 0), Qt::CheckStateRole).toInt(), r.checked ? Qt::Checked : Qt::Unchecked);
            // The mark is shown, not offered for toggling.
            EXPECT_FALSE(m.flags(m.index(row, 0)) & Qt::ItemIsUserCheckable);
        }
        const int bruno = m.rowOf(112);
        EXPECT_EQ(m.text(bruno, 2), QStringLiteral("112"));
        EXPECT_EQ(m.text(bruno, 3), QStringLiteral("Bruno Costa"));
        EXPECT_EQ(m.text(bruno, 4), QStringLiteral("Gerente"));
        EXPECT_EQ(m.text(bruno, 5), QStringLiteral("Ponto Central"));
        EXPECT_EQ(m.text(bruno, 6), QStringLiteral("Vendas"));
        EXPECT_EQ(m.text(bruno, 7), QStringLiteral("15/07/2021"));
        EXPECT_EQ(m.text(bruno, 14), QStringLiteral("11/01/2022"));
        EXPECT_EQ(m.text(bruno, 15), QStringLiteral("note 112"));
        // Columns 8 to 12 for 112 hold Gerente's base salary 450000, its premio 35000, no bonus
        // and transport 20000. Column 12 is 0, where employee 5 shows its 300000 falta.
        const QStringList money{m.text(bruno, 8), m.text(bruno, 9), m.text(bruno, 10), m.text(bruno, 11), m.text(bruno, 12)};
        if (c.money) {
            EXPECT_EQ(money, (QStringList{"450000", "35000", "0", "20000", "0"}));
            EXPECT_EQ(m.text(m.rowOf(12), 10), QStringLiteral("25000"));
            // Transport keeps its fraction and prints as 12500.5.
            EXPECT_EQ(m.text(m.rowOf(312), 11), QStringLiteral("12500.5"));
            EXPECT_EQ(m.text(m.rowOf(5), 12), QStringLiteral("300000"));
        } else {
            // In Corlanth without right 3 the five money columns are blank, not zero.
            EXPECT_EQ(money, (QStringList{"", "", "", "", ""}));
        }
    }
}

// Pass (server, DESC), Name (local), Pass again (server, DESC: the flag is shared).
TEST_P(EmployeeListTest, HeaderClicksShareOneFlagBetweenServerAndLocalSorts)
{
    logIn({1});
    FrmEmployee &w = openList();
    auto *header = w.LV->horizontalHeader();
    // Emits the header signal directly, as a mouse click on that section would.
    const auto click = [&](int column) { emit header->sectionClicked(column); };

    click(2);
    EXPECT_EQ(shownIds(w), (QList<int>{312, 120, 112, 21, 12, 5}));
    click(3); // the list's own sort: its first turn is descending
    // Names descending: Filipe, Eva, Daniel, Carla, Bruno, Ana.
    EXPECT_EQ(shownIds(w), (QList<int>{5, 21, 312, 120, 112, 12}));
    click(2);
    EXPECT_EQ(shownIds(w), (QList<int>{312, 120, 112, 21, 12, 5}));
    click(2);
    // A second server click flips the shared flag, so the numbers come back ascending.
    EXPECT_EQ(shownIds(w), (QList<int>{5, 12, 21, 112, 120, 312}));
    // A load resets the list's own direction: Name sorts descending, then ascending.
    click(3);
    EXPECT_EQ(shownIds(w), (QList<int>{5, 21, 312, 120, 112, 12}));
    click(3);
    EXPECT_EQ(shownIds(w), (QList<int>{12, 112, 120, 312, 21, 5}));
    // A tagged money column asks the server (the flag is now true: descending); equal values by number.
    click(8);
    // Base salary descending. The Gerente pair 112 and 312 is at 450000, the Motorista pair 21 and
    // 120 at 220000, and the Caixa pair 5 and 12 at 180000, each pair ordered by number.
    EXPECT_EQ(shownIds(w), (QList<int>{112, 312, 21, 120, 5, 12}));
    // The selection follows the rows through a local sort and comes back in list order.
    selectRows(w, {12, 312});
    click(3);
    // The column 8 load reset the local direction, so Name sorts descending and puts Daniel's 312
    // ahead of Ana's 12. The selection is read back in that row order.
    EXPECT_EQ(w.SelectedEmp(), (QList<int>{312, 12}));
    EXPECT_EQ(w.SelectedEmpText(), QStringLiteral("312,12"));
    EXPECT_EQ(w.SelCount(), 2);
}

// The right-click's menu state: rights x one or two rows x a dismissed row, in both editions.
TEST_P(EmployeeListTest, RightClickSetsTheEmployeeMenuByRightsSelectionAndDismissal)
{
    // Rights 1 to 40 cover every right number that the items below test.
    QList<int> all;
    for (int i = 1; i <= 40; ++i)
        all << i;
    struct Sel {
        const char *label;
        QList<int> ids;
    };
    const QList<Sel> selections{{"one", {12}}, {"two", {12, 112}}, {"one dismissed", {312}}, {"two, one dismissed", {12, 312}}};
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        // The rights cases are none, all, and a mix where edit, Pass, Falta and moving branch are
        // allowed but dismissal is not.
        for (const QList<int> &rights : {QList<int>{}, all, QList<int>{2, 5, 13, 17}}) {
            setEdition(e);
            logIn(rights);
            FrmEmployee &w = openList();
            for (const Sel &s : selections) {
                SCOPED_TRACE(std::string(e == Edition::Pelmora ? "Pelmora / " : "Corlanth / ") + std::to_string(rights.size()) +
                             " rights / " + s.label);
                selectRows(w, s.ids);
                // A right-click inside the list must pop up the employee menu. It is hidden again
                // so that the next selection's click has to show it afresh.
                w.LV_MouseUp(QPoint(10, 10));
                ASSERT_TRUE(m_frame->MnuEmpOption->isVisible());
                m_frame->MnuEmpOption->hide();
                const auto has = [&](int n) { return rights.contains(n); };
                // Items that act on one employee need a single row. Clean means the dismissed 312
                // is not among the selected rows.
                const bool single = s.ids.size() == 1;
                const bool clean = !s.ids.contains(312);
                struct Item {
                    const char *name;
                    std::optional<bool> visible, enabled;
                };
                // Each item gives its expected visibility and enablement, and nullopt leaves that
                // side unchecked. For example, with rights {2, 5, 13, 17} and two clean rows,
                // MnuEmpEdit is hidden because the selection is not single. In the same case
                // MnuMovePonto is shown and MnuPass is enabled.
                QList<Item> items{{"MnuEmpEdit", has(2) && single, single},
                                  {"MnuFeria", true, true},
                                  {"MnuDespedir", has(6) && single && clean, single && clean},
                                  {"MnuMoveCategory", has(14) && single && clean, single && clean},
                                  {"MnuMovePonto", has(5) && clean, std::nullopt},
                                  {"MnuMoveGroup", has(9) && clean, std::nullopt},
                                  {"MnuFalta", std::nullopt, has(17) && clean},
                                  {"MnuPremio", std::nullopt, has(11) && clean},
                                  {"MnuBonus", std::nullopt, has(12) && clean},
                                  {"MnuPass", std::nullopt, has(13) && clean}};
                if (e == Edition::Pelmora) {
                    // Pelmora alone adds the history, archive, politine and finance items, and
                    // here the finance item's visibility follows right 17.
                    items += {{"MnuHistory", has(7) && single && clean, single && clean},
                              {"MnuArchive", has(8) && single && clean, single && clean},
                              {"MnuPolitine", std::nullopt, clean},
                              {"MnuFinanceOption", has(17), single && clean}};
                }
                for (const Item &i : items) {
                    QAction *a = m_frame->item(QString::fromUtf8(i.name));
                    ASSERT_NE(a, nullptr) << i.name;
                    if (i.visible) {
                        EXPECT_EQ(a->isVisible(), *i.visible) << i.name;
                    }
                    // A hidden action reports itself disabled; its own state shows once it is visible.
                    if (i.enabled && a->isVisible()) {
                        EXPECT_EQ(a->isEnabled(), *i.enabled) << i.name;
                    }
                }
                if (e == Edition::Corlanth) {
                    // Corlanth's right-click leaves the Tools item as the rights step set it.
                    EXPECT_EQ(m_frame->item(QStringLiteral("MnuFinanceOption"))->isVisible(), has(3));
                }
            }
        }
    }
    // An empty list shows no menu.
    setEdition(Edition::Pelmora);
    logIn(all);
    FrmEmployee &w = openList();
    // Filtering on a branch that holds no one empties the list before the right-click.
    w.setFilter(Db::SqlText(QStringLiteral(" WHERE PontoID = ?"), {99}));
    w.LV_MouseUp(QPoint(10, 10));
    EXPECT_FALSE(m_frame->MnuEmpOption->isVisible());
}

TEST_P(EmployeeListTest, KeysSelectionFontBackgroundAndNewKey)
{
    logIn({1});
    TestPrompter p;
    FrmEmployee &w = openList();
    int edits = 0;
    // Replaces the edit command with a counter, so Enter and the double click can be counted.
    WindowRegistry::registerCommand(QString(Cmd::EmployeeEditEmp), [&edits](const QVariantList &) { ++edits; });

    // The frame's commands reach the list.
    WindowRegistry::run(QString(Cmd::EmployeeSelectAll));
    EXPECT_EQ(w.SelCount(), 6);
    // The selection text joins the ids with commas in list order.
    EXPECT_EQ(w.SelectedEmpText(), QStringLiteral("5,12,21,112,120,312"));
    // The font command takes the point size and whether the text is bold.
    WindowRegistry::run(QString(Cmd::EmployeeSetFontSize), {13, true});
    EXPECT_EQ(w.LV->font().pointSize(), 13);
    EXPECT_TRUE(w.LV->font().bold());
    WindowRegistry::run(QString(Cmd::EmployeeSetFontSize), {9, false});
    EXPECT_EQ(w.LV->font().pointSize(), 9);
    EXPECT_FALSE(w.LV->font().bold());

    // A cancelled colour changes nothing; a chosen one becomes the background.
    const QColor before = w.LV->palette().color(QPalette::Base);
    WindowRegistry::run(QString(Cmd::EmployeeBackGround));
    EXPECT_EQ(w.LV->palette().color(QPalette::Base), before);
    // Queues a colour answer for the next colour prompt. colorTitles counts both prompts, the
    // cancelled one included.
    p.answerColor(QColor(255, 255, 224).rgba());
    WindowRegistry::run(QString(Cmd::EmployeeBackGround));
    EXPECT_EQ(w.LV->palette().color(QPalette::Base), QColor(255, 255, 224));
    EXPECT_EQ(p.colorTitles.size(), 2);

    // Enter and a double click edit; Esc ends the program.
    w.selectEmployee(21);
    QTest::keyClick(w.LV, Qt::Key_Return);
    emit w.LV->doubleClicked(w.model()->index(w.model()->rowOf(21), 3));
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(m_ended, 0);
    // Esc runs FrmEmployee's program-end hook, which the fixture counts.
    QTest::keyClick(w.LV, Qt::Key_Escape);
    EXPECT_EQ(m_ended, 1);

    // NEW follows right 1 while the list is active.
    w.Deactivated();
    // Leaving the list disables NEW whatever the rights.
    EXPECT_FALSE(m_frame->toolButton(QStringLiteral("NEW"))->isEnabled());
    w.Activated();
    EXPECT_TRUE(m_frame->toolButton(QStringLiteral("NEW"))->isEnabled());
    logIn({});
    // After a login without right 1, activating the list leaves NEW disabled.
    w.Activated();
    EXPECT_FALSE(m_frame->toolButton(QStringLiteral("NEW"))->isEnabled());
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}
