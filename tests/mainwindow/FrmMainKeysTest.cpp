// The frame with the keyboard alone: Tab walks the search box, the toolbar's shown keys and the
// active list; Space and Enter press a key; the branch key drops its list down as a combo box does.
#include "BasMain.h"
#include "BasSecurity.h"
#include "ChildListWindow.h"
#include "Db.h"
#include "Edition.h"
#include "FrmMainFixture.h"
#include "TestDatabase.h"
#include "TestDisplay.h"
#include "TestListWindow.h"
#include "TestLogin.h"
#include "TestPrompter.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <memory>

namespace {

// A list window with two controls of its own, as the frame's lists have (a list and a box).
class KeyedList : public TestListWindow {
public:
    KeyedList(const QString &name, QString view) : TestListWindow(name, std::move(view), true)
    {
        for (const char *box : {"First", "Second"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(name + QLatin1Char('.') + QLatin1String(box));
            e->move(10, box[0] == 'F' ? 10 : 40);
        }
    }
};

// What holds the focus, by the name a reader of the walk knows it: a key by its key.
QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("(none)");
    if (auto *b = qobject_cast<QToolButton *>(w); b && b->defaultAction())
        return b->defaultAction()->objectName();
    return w->objectName();
}

void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, key, mods);
    QApplication::processEvents();
}

// Presses Tab (or Shift+Tab) from the focus until it is back where it started, naming each stop.
QStringList walk(bool forward, int limit = 40)
{
    QStringList stops{focusName()};
    for (int i = 0; i < limit; ++i) {
        press(forward ? Qt::Key_Tab : Qt::Key_Backtab);
        if (focusName() == stops.first())
            return stops;
        stops << focusName();
    }
    stops << QStringLiteral("(no way back)");
    return stops;
}

} // namespace

class FrmMainKeysTest : public FrmMainFixture {
protected:
    void SetUp() override
    {
        FrmMainFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        exec(QStringLiteral("CREATE TABLE TestEmp (ID {int} PRIMARY KEY, Name {text}, PontoID {int})"));
        exec(QStringLiteral("CREATE VIEW VwTestEmp AS SELECT ID, Name, PontoID FROM TestEmp"));
        for (const auto &[id, name] : {std::pair{1, "Sede"}, {2, "Baixa"}, {3, "Norte"}})
            exec(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (?, ?)"), {id, QString::fromLatin1(name)});
        ASSERT_TRUE(TestLogin::store({.id = 1, .branches = {1, 2, 3}}));
        exec(QStringLiteral("INSERT INTO TestEmp (ID, Name, PontoID) VALUES (5, 'Ana', 1), (12, 'Bruno', 2), (31, 'Carla', 3), "
                            "(32, 'Dino', 3)"));
    }
    // The logged-in frame with the employee list open and active, the attendance viewer (which
    // hides the branch key while it is active) registered.
    FrmMain &start(Edition e, const QList<int> &rights)
    {
        setEdition(e);
        employees = viewer = nullptr;
        TestLogin::logIn({.id = 1, .name = QStringLiteral("admin"), .admin = true, .rights = rights});
        WindowRegistry::registerListWindow(QStringLiteral("FrmEmployee"), [this] {
            return employees = new KeyedList(QStringLiteral("FrmEmployee"), QStringLiteral("VwTestEmp"));
        });
        WindowRegistry::registerListWindow(QStringLiteral("FrmAttendanceViewer"), [this] {
            viewer = new KeyedList(QStringLiteral("FrmAttendanceViewer"), QStringLiteral("VwTestEmp"));
            viewer->needs.whileActive.keysShown = {{"PONTO", false}};
            viewer->needs.afterwards.keysShown = {{"PONTO", true}};
            return viewer;
        });
        newFrame().StartApplication();
        m_frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        QApplication::processEvents();
        return *m_frame;
    }
    QToolButton *key(const QString &k) const
    {
        return qobject_cast<QToolButton *>(m_frame->TB->widgetForAction(m_frame->toolButton(k)));
    }

    KeyedList *employees = nullptr;
    KeyedList *viewer = nullptr;
};
HR_INSTANTIATE_ENGINES(FrmMainKeysTest);

// From the search box, Tab reaches the attendance key past the shown keys only, Space opens the
// viewer, and the focus frame on the key is visible.
TEST_P(FrmMainKeysTest, TabReachesTheAttendanceKeyAndSpaceOpensTheViewer)
{
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(e == Edition::Pelmora ? "Pelmora" : "Corlanth");
        TestPrompter p;
        FrmMain &f = start(e, {});
        ASSERT_NE(employees, nullptr);
        f.TXT->setFocus(Qt::OtherFocusReason);
        QToolButton *tessip = key(QStringLiteral("TESSIP"));
        const QImage unfocused = tessip->grab().toImage();
        QStringList stops{focusName()};
        for (int i = 0; i < 20 && focusName() != QLatin1String("TESSIP"); ++i) {
            press(Qt::Key_Tab);
            stops << focusName();
        }
        // Without rights NEW, FIND, TRANSFERE, HISTORY and DESPEDIDOS are hidden (Corlanth hides
        // its own set), REPORT and FERIAS as each edition shows them.
        const QStringList expected = e == Edition::Pelmora
                                         ? QStringList{"TXT", "EMPLOYEE", "PRINT", "PONTO", "TESSIP"}
                                         : QStringList{"TXT", "EMPLOYEE", "FIND", "PRINT", "REPORT", "PONTO", "TESSIP"};
        EXPECT_EQ(stops, expected);
        ASSERT_TRUE(tessip->hasFocus());
        EXPECT_NE(tessip->grab().toImage(), unfocused) << "no visible focus on the key";

        press(Qt::Key_Space);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(BasMain::ActiveViewName, QStringLiteral("FrmAttendanceViewer"));
        EXPECT_EQ(f.mdiArea()->activeSubWindow()->widget(), viewer);
        EXPECT_FALSE(key(QStringLiteral("PONTO"))->isVisible());
        EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    }
}

// The whole frame's order, both ways: the search box, the shown and enabled keys in the bar's
// order, then the active list's own controls (never another open list), and round again.
TEST_P(FrmMainKeysTest, TabWalksTheShownKeysAndTheActiveListBothWays)
{
    struct Case {
        const char *label;
        Edition edition;
        QList<int> rights;
        bool viewerActive;
        QStringList stops;
    };
    const QList<Case> cases{
        {"no rights",
         Edition::Pelmora,
         {},
         false,
         {"TXT", "EMPLOYEE", "PRINT", "PONTO", "TESSIP", "FrmEmployee.First", "FrmEmployee.Second"}},
        {"list rights",
         Edition::Pelmora,
         {1, 30, 31, 32, 33},
         false,
         {"TXT", "EMPLOYEE", "FIND", "PRINT", "PONTO", "TESSIP", "TRANSFERE", "HISTORY", "DESPEDIDOS", "FrmEmployee.First",
          "FrmEmployee.Second"}},
        {"viewer active",
         Edition::Pelmora,
         {},
         true,
         {"TXT", "EMPLOYEE", "PRINT", "TESSIP", "FrmAttendanceViewer.First", "FrmAttendanceViewer.Second"}},
        {"Corlanth",
         Edition::Corlanth,
         {33, 34},
         false,
         {"TXT", "EMPLOYEE", "SUBISDO", "FIND", "PRINT", "REPORT", "PONTO", "TESSIP", "DESPEDIDOS", "FERIAS", "FrmEmployee.First",
          "FrmEmployee.Second"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        TestPrompter p;
        FrmMain &f = start(c.edition, c.rights);
        if (c.viewerActive) {
            f.TB_ButtonClick(QStringLiteral("TESSIP"));
            QApplication::processEvents();
        }
        // NEW is disabled by the toolbar's click at the start: a disabled key is passed over.
        EXPECT_FALSE(f.toolButton(QStringLiteral("NEW"))->isEnabled());
        f.TXT->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(walk(true), c.stops);
        QStringList back = c.stops.mid(1);
        std::reverse(back.begin(), back.end());
        back.prepend(c.stops.first());
        EXPECT_EQ(walk(false), back);
        EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    }
}

// A list of many rows hands Tab on at once: the focus never walks its cells.
TEST_P(FrmMainKeysTest, TabLeavesAListOfRowsAtOnce)
{
    TestPrompter p;
    WindowRegistry::registerListWindow(QStringLiteral("FrmHistoryViewer"), [] {
        return new ChildListWindow(QStringLiteral("FrmHistoryViewer"), QStringLiteral("VwTestEmp"),
                                   {{"Pass", 900, "ID"}, {"Nome", 3000, "Name"}, {"Ponto", 900, "PontoID"}});
    });
    FrmMain &f = start(Edition::Pelmora, {31});
    f.TB_ButtonClick(QStringLiteral("HISTORY"));
    QApplication::processEvents();
    auto *history = qobject_cast<ChildListWindow *>(f.mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->rowCount(), 4);
    history->LV->setFocus(Qt::OtherFocusReason);
    history->LV->setCurrentIndex(history->LV->model()->index(0, 0));
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("TXT"));
    f.TXT->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Backtab);
    EXPECT_EQ(focusName(), QStringLiteral("LV"));
    EXPECT_TRUE(history->LV->hasFocus());
}

// Enter and Space press a key as a click does; Alt+Down, Down and F4 drop the branch list down
// with the chosen branch highlighted; arrows and Enter choose, as a click on the item would;
// Escape closes it unchanged.
TEST_P(FrmMainKeysTest, TheBranchListDropsDownAndChoosesFromTheKeyboard)
{
    TestPrompter p;
    FrmMain &f = start(Edition::Pelmora, {});
    QToolButton *ponto = key(QStringLiteral("PONTO"));
    ASSERT_NE(ponto, nullptr);
    ponto->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(employees->ids, (QList<int>{5, 12, 31, 32}));

    // Opens the list with the keys, then presses keys in it; returns the highlighted entry on
    // opening (empty when the list did not open).
    const auto dropDown = [&f](Qt::Key open, Qt::KeyboardModifiers mods, const QList<Qt::Key> &inside) {
        QWidget *const from = QApplication::focusWidget();
        auto highlighted = std::make_shared<QString>(QStringLiteral("(not open)"));
        QTimer::singleShot(0, [highlighted, inside] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            *highlighted = menu->activeAction() ? menu->activeAction()->text() : QString();
            for (Qt::Key k : inside)
                QTest::keyClick(menu, k);
            if (menu->isVisible()) {
                ADD_FAILURE() << "the list is still open";
                menu->close();
            }
        });
        press(open, mods);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The key keeps the frame's focus (the offscreen platform leaves the frame inactive after
        // a popup: it is activated again, as a window manager does).
        EXPECT_EQ(f.focusWidget(), from);
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::qWait(20);
        EXPECT_TRUE(f.toolButton(QStringLiteral("PONTO"))->isVisible());
        return *highlighted;
    };

    struct Case {
        const char *label;
        Qt::Key open;
        Qt::KeyboardModifiers mods;
        QList<Qt::Key> inside;
        QString highlighted; // on opening: the branch chosen before
        int tag;
        QString toolTip;
        QList<int> ids;
    };
    const QList<Case> cases{
        {"Alt+Down, up twice",
         Qt::Key_Down,
         Qt::AltModifier,
         {Qt::Key_Up, Qt::Key_Up, Qt::Key_Return},
         "Todos",
         3,
         "Norte",
         {31, 32}},
        {"Down, down once", Qt::Key_Down, Qt::NoModifier, {Qt::Key_Down, Qt::Key_Enter}, "Norte", 1, "Sede", {5}},
        {"F4, Escape", Qt::Key_F4, Qt::NoModifier, {Qt::Key_Up, Qt::Key_Escape}, "Sede", 1, "Sede", {5}},
        {"Alt+Up, down to Todos",
         Qt::Key_Up,
         Qt::AltModifier,
         {Qt::Key_Down, Qt::Key_Return},
         "Sede",
         1000,
         "Todos",
         {5, 12, 31, 32}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const int loads = employees->loads;
        EXPECT_EQ(dropDown(c.open, c.mods, c.inside), c.highlighted);
        EXPECT_EQ(f.pontoTag(), c.tag);
        EXPECT_EQ(f.pontoToolTip(), c.toolTip);
        EXPECT_EQ(employees->ids, c.ids);
        // A choice reloads the list once, as a click does; Escape leaves it alone.
        EXPECT_EQ(employees->loads, loads + (c.inside.contains(Qt::Key_Escape) ? 0 : 1));
    }

    // The key itself, by Enter or Space, refilters the employee list with the branch chosen, as
    // its click does; the keys of other buttons are not taken for the drop-down.
    f.TB_ButtonMenuClick(f.pontoDropDown().value(0)); // Baixa
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Space}) {
        employees->setFilter(Db::SqlText());
        ASSERT_TRUE(ponto->hasFocus());
        press(k);
        EXPECT_EQ(employees->ids, (QList<int>{12})) << k;
    }
    key(QStringLiteral("PRINT"))->setFocus(Qt::TabFocusReason);
    const int prints = employees->prints;
    press(Qt::Key_Return);
    EXPECT_EQ(employees->prints, prints + 1);
    EXPECT_EQ(dropDown(Qt::Key_F4, Qt::NoModifier, {}), QStringLiteral("(not open)"));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

// A frame too narrow for its bar: the keys that do not fit wait behind the bar's extension
// button, which Tab reaches as the bar's last stop; Space on it shows them, and the keyboard
// reaches and presses them there.
TEST_P(FrmMainKeysTest, KeysBeyondANarrowFrameAreReachedThroughTheBarsExtension)
{
    TestPrompter p;
    FrmMain &f = start(Edition::Pelmora, {1, 30, 31, 32, 33});
    f.showNormal();
    f.resize(360, 500);
    QApplication::processEvents();
    QToolButton *tessip = key(QStringLiteral("TESSIP"));
    ASSERT_FALSE(tessip->isVisible());
    f.TXT->setFocus(Qt::OtherFocusReason);
    const QStringList stops = walk(true);
    ASSERT_TRUE(stops.contains(QStringLiteral("qt_toolbar_ext_button"))) << qPrintable(stops.join(QLatin1Char(' ')));
    EXPECT_FALSE(stops.contains(QStringLiteral("TESSIP")));
    while (focusName() != QLatin1String("qt_toolbar_ext_button"))
        press(Qt::Key_Tab);
    press(Qt::Key_Space);
    // The bar grows over the frame (animated where the frame animates).
    ASSERT_TRUE(QTest::qWaitFor([tessip] { return tessip->isVisible(); }, 2000));
    for (int i = 0; i < 12 && !tessip->hasFocus(); ++i)
        press(Qt::Key_Backtab);
    ASSERT_TRUE(tessip->hasFocus());
    press(Qt::Key_Return);
    EXPECT_EQ(BasMain::ActiveViewName, QStringLiteral("FrmAttendanceViewer"));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}
