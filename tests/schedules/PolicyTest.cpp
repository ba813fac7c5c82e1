// The policies manager: work-time groups, their weeks, the presets and the holiday grid.
#include "FrmMain.h"
#include "FrmPolicy.h"
#include "FrmScheduleEditore.h"
#include "HolidayGrid.h"
#include "ScheduleData.h"
#include "ScheduleFixture.h"
#include "ScheduleWindows.h"
#include "ShellCommands.h"
#include "TestDisplay.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>
#include <memory>

namespace {

// The time columns stay QVariants so that a Null survives the read. Periodo and WorkingTimes are
// converted to numbers in week().
struct Row {
    int dayId;
    QVariant in1, out1, in2, out2;
    int periodo;
    double workingTimes;
};

// Null is shown as "NULL", so a Null time and an empty string do not compare equal.
QString text(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : v.toString();
}

} // namespace

class PolicyTest : public ScheduleFixture {
protected:
    // The windows are reset before ScheduleFixture::TearDown runs.
    void TearDown() override
    {
        m_policy.reset();
        m_frame.reset();
        ScheduleFixture::TearDown();
    }
    // If creation fails, the error text is recorded as a test failure and 0 is returned, so the
    // test carries on with an id that matches no group.
    int newGroup(const QString &name)
    {
        QString error;
        const std::optional<int> id = ScheduleData::createGroup(name, &error);
        EXPECT_TRUE(id.has_value()) << qPrintable(error);
        return id.value_or(0);
    }
    // The group's Schedule rows in day order.
    QList<Row> week(int groupId)
    {
        Db::Recordset rs;
        EXPECT_TRUE(
            Db::query(Db::SqlText(QStringLiteral("SELECT DayID, In1, Out1, In2, Out2, Periodo, WorkingTimes FROM Schedule "
                                                 "WHERE GroupID = ? ORDER BY DayID"),
                                  {groupId}),
                      rs));
        QList<Row> out;
        // Columns 0, 5 and 6 become int, int and double; the four times are kept raw.
        for (int r = 0; r < rs.rowCount(); ++r)
            out << Row{rs.value(r, 0).toInt(), rs.value(r, 1),         rs.value(r, 2),           rs.value(r, 3),
                       rs.value(r, 4),         rs.value(r, 5).toInt(), rs.value(r, 6).toDouble()};
        return out;
    }
    // Each call replaces m_policy with a fresh window and destroys the one before it. Load runs
    // before show.
    FrmPolicy &policy()
    {
        m_policy = std::make_unique<FrmPolicy>();
        m_policy->Load();
        m_policy->show();
        return *m_policy;
    }
    // The list is indexed by dayId - 1, so DayID 1, shown as Sunday, is row 0.
    QTreeWidgetItem *day(FrmPolicy &w, int dayId) { return w.LvSchedule->topLevelItem(dayId - 1); }
    QStringList columns(QTreeWidgetItem *item)
    {
        QStringList out;
        for (int c = 0; c < 6; ++c)
            out << item->text(c);
        return out;
    }
    // Only a right-button release is sent, at (10, 10) in the viewport, with the matching global
    // position. That release alone is what opens or withholds MnuOption.
    void rightClick(FrmPolicy &w)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), w.LvSchedule->viewport()->mapToGlobal(QPointF(10, 10)),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.LvSchedule->viewport(), &release);
    }

    std::unique_ptr<FrmPolicy> m_policy;
    std::unique_ptr<FrmMain> m_frame;
};
HR_INSTANTIATE_ENGINES(PolicyTest);

// Empty, all-space and tab-plus-space answers are tried, then a cancel. None of them may add a
// group, a Schedule row, a list item or a message.
TEST_P(PolicyTest, BlankNameCreatesNothingAndSaysNothing)
{
    TestPrompter p;
    FrmPolicy &w = policy();
    for (const QString &blank : {QString(), QStringLiteral("   "), QStringLiteral("\t ")}) {
        p.answerInput(blank);
        w.CmdNewGroup_Click();
    }
    p.answerInput(std::nullopt); // cancelled
    w.CmdNewGroup_Click();
    // value(0) gives an empty string when no prompt was recorded, so a missing prompt fails here
    // rather than crashing.
    EXPECT_EQ(p.inputPrompts.value(0), QStringLiteral("Por favor entre no nome de grupo:"));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM {q:Group}")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Schedule")), 0);
    EXPECT_EQ(w.LVGroup->topLevelItemCount(), 0);
}

TEST_P(PolicyTest, FailureAfterTheGroupRowLeavesNoGroup)
{
    newGroup(QStringLiteral("Existing"));
    // The day rows cannot be written: the group row written before them must go too.
    exec(QStringLiteral("ALTER TABLE Schedule RENAME TO ScheduleAside"));
    TestPrompter p;
    FrmPolicy &w = policy();
    p.answerInput(QStringLiteral("Turno B"));
    w.CmdNewGroup_Click();
    // Exactly one message is expected, and it must be Critical.
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM {q:Group}")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM {q:Group} WHERE Name = 'Turno B'")), 0);
    EXPECT_EQ(w.LVGroup->topLevelItemCount(), 1);
}

TEST_P(PolicyTest, WeekShowsDaysOffInRedAndWorkingDaysWithTheirTimes)
{
    // Admin exists first, so the new group becomes item 1 and the selected group.
    newGroup(QStringLiteral("Admin"));
    TestPrompter p;
    FrmPolicy &w = policy();
    p.answerInput(QStringLiteral("Turno A"));
    w.CmdNewGroup_Click();
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    ASSERT_EQ(w.LVGroup->topLevelItemCount(), 2);
    EXPECT_EQ(w.selectedGroupName(), QStringLiteral("Turno A"));
    EXPECT_EQ(w.LVGroup->topLevelItem(1)->foreground(0).color(), QColor(Qt::blue));
    ASSERT_EQ(w.LvSchedule->topLevelItemCount(), 7);

    // A new group's Sunday is a day off with period 0. Monday to Saturday get 08:00–12:00 and
    // 14:00–18:00, period 2.
    EXPECT_EQ(columns(day(w, 1)), (QStringList{"Sunday(HOLIDAY)", "", "", "", "", "0"}));
    EXPECT_EQ(day(w, 1)->foreground(0).color(), QColor(Qt::red));
    const QStringList weekdays{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int d = 2; d <= 7; ++d) {
        EXPECT_EQ(columns(day(w, d)), (QStringList{weekdays[d - 2], "08:00", "12:00", "14:00", "18:00", "2"}));
        EXPECT_EQ(day(w, d)->foreground(1).color(), QColor(Qt::blue));
    }
    EXPECT_TRUE(w.LvSchedule->isColumnHidden(5));
}

TEST_P(PolicyTest, EachPresetGivesItsRowValuesAndItsText)
{
    const int id = newGroup(QStringLiteral("Turno A"));
    TestPrompter p;
    FrmPolicy &w = policy();
    struct Case {
        int preset;
        QStringList shown;
        QColor color;
    };
    // Preset 0 is applied twice in a row to check that the "(HOLIDAY)" suffix is added only once.
    // The last case goes back to preset 1 after preset 2.
    const QList<Case> cases{
        {0, {"Monday(HOLIDAY)", "", "", "", "", "0"}, Qt::red},
        {0, {"Monday(HOLIDAY)", "", "", "", "", "0"}, Qt::red}, // twice: one suffix
        {1, {"Monday", "08:00", "14:00", "", "", "1"}, Qt::blue},
        {2, {"Monday", "08:00", "12:00", "14:00", "18:00", "2"}, Qt::blue},
        {1, {"Monday", "08:00", "14:00", "", "", "1"}, Qt::blue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.preset);
        // Row index 1 of the list is DayID 2, Monday, which matches week(id)[1].
        w.LvSchedule->setCurrentItem(day(w, 2));
        w.MnuWorkingTime[c.preset]->trigger();
        // The menu writes the preset's row (its values: ScheduleDataTest).
        const Row got = week(id)[1];
        const ScheduleData::DayTimes row = ScheduleData::preset(c.preset);
        // Comparing through text() tells a Null time apart from an empty one.
        EXPECT_EQ(text(got.in1), text(row.in1));
        EXPECT_EQ(text(got.out1), text(row.out1));
        EXPECT_EQ(text(got.in2), text(row.in2));
        EXPECT_EQ(text(got.out2), text(row.out2));
        EXPECT_EQ(got.periodo, row.periodo);
        EXPECT_DOUBLE_EQ(got.workingTimes, row.workingTimes);
        EXPECT_EQ(columns(day(w, 2)), c.shown);
        EXPECT_EQ(day(w, 2)->foreground(0).color(), c.color);
    }
    // Sunday was never touched; the list read afresh shows what the rows hold.
    EXPECT_EQ(week(id)[0].periodo, 0);
    // Clicking the group reloads the week from the database, so the list must match the last case
    // written, preset 1.
    w.LVGroup_ItemClick(w.LVGroup->topLevelItem(0));
    EXPECT_EQ(columns(day(w, 2)), cases.last().shown);
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

// With no day row selected, preset 0 changes nothing: Monday keeps its default period 2 and no
// message appears.
TEST_P(PolicyTest, PresetWithoutADayRowDoesNothing)
{
    const int id = newGroup(QStringLiteral("Turno A"));
    TestPrompter p;
    FrmPolicy &w = policy();
    w.LvSchedule->clearSelection();
    w.MnuWorkingTime_Click(0);
    EXPECT_TRUE(p.shown.isEmpty());
    EXPECT_EQ(week(id)[1].periodo, 2);
}

TEST_P(PolicyTest, PopUpMenuNeedsASelectedGroup)
{
    newGroup(QStringLiteral("Turno A"));
    FrmPolicy &w = policy();
    rightClick(w);
    EXPECT_TRUE(w.MnuOption->isVisible());
    w.MnuOption->hide();

    // With no group selected, the right-click opens no menu.
    w.LVGroup->clearSelection();
    rightClick(w);
    EXPECT_FALSE(w.MnuOption->isVisible());
    QStringList captions;
    // The captions follow the index order of the presets 0, 1 and 2 used above.
    for (QAction *a : w.MnuWorkingTime)
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"Holiday", "One working times", "Tow working times"}));
}

TEST_P(PolicyTest, DoubleClickOpensTheDayEditorOnlyOnAWorkingDay)
{
    const int id = newGroup(QStringLiteral("Turno A"));
    TestPrompter p;
    FrmPolicy &w = policy();
    bool opened = false;

    // A day off opens nothing.
    w.LvSchedule->setCurrentItem(day(w, 1));
    onNextModal([](QWidget *) {}, &opened);
    w.LvSchedule_DblClick();
    // Processing events lets any queued modal appear before the flag is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);

    // A working day opens the editor; its save shows the week again with the new times.
    w.LvSchedule->setCurrentItem(day(w, 3));
    QString caption;
    onNextModal(
        [&caption](QWidget *modal) {
            auto *editor = qobject_cast<FrmScheduleEditore *>(modal);
            ASSERT_NE(editor, nullptr);
            caption = editor->FraMain->title();
            // Moving In1 to 07:30 gives 4.5 hours for 07:30–12:00 plus 4 hours for 14:00–18:00,
            // which makes the 8.5 checked below.
            editor->In1->setTime(QTime(7, 30));
            editor->CmdSave_Click();
        },
        &opened);
    w.LvSchedule_DblClick();
    EXPECT_TRUE(opened);
    EXPECT_EQ(caption, QStringLiteral("(Turno A - Tuesday)"));
    EXPECT_EQ(day(w, 3)->text(1), QStringLiteral("07:30"));
    EXPECT_EQ(week(id)[2].in1.toString(), QStringLiteral("07:30"));
    EXPECT_DOUBLE_EQ(week(id)[2].workingTimes, 8.5);
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(PolicyTest, RenameStoresTheNameAsTypedApostropheIncluded)
{
    const int id = newGroup(QStringLiteral("Turno A"));
    TestPrompter p;
    FrmPolicy &w = policy();
    // The leading and trailing spaces are trimmed. The apostrophe is stored as it is and is read
    // back through a bound parameter.
    p.answerInput(QStringLiteral("  Turno d'Ouro "));
    w.LVGroup_DblClick();
    EXPECT_EQ(p.inputPrompts.value(0), QStringLiteral("Por favor entre novo nome de grupo:"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM {q:Group} WHERE ID = ?"), {id}).toString(), QStringLiteral("Turno d'Ouro"));
    EXPECT_EQ(w.LVGroup->topLevelItem(0)->text(0), QStringLiteral("Turno d'Ouro"));

    // A blank answer renames nothing.
    p.answerInput(QStringLiteral("   "));
    w.LVGroup_DblClick();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM {q:Group} WHERE ID = ?"), {id}).toString(), QStringLiteral("Turno d'Ouro"));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(PolicyTest, ClosingRebuildsTheMainWindowsGroupMenu)
{
    TestDisplay display(QSize(1280, 1024));
    m_frame = std::make_unique<FrmMain>();
    // LoadMenus builds MnuGroup; only its visible actions are counted below.
    m_frame->LoadMenus();
    const int id = newGroup(QStringLiteral("Turno A"));
    TestPrompter p;
    FrmPolicy &w = policy();
    p.answerInput(QStringLiteral("Turno Noite"));
    w.LVGroup_DblClick();
    p.answerInput(QStringLiteral("Turno B"));
    w.CmdNewGroup_Click();
    // While the policies window is open, the main menu still shows the old names.
    QStringList before;
    for (QAction *a : m_frame->MnuGroup)
        if (a->isVisible())
            before << a->text();
    EXPECT_FALSE(before.contains(QStringLiteral("Turno Noite")));

    w.CmdOK_Click();
    EXPECT_FALSE(w.isVisible());
    QStringList after;
    for (QAction *a : m_frame->MnuGroup)
        if (a->isVisible())
            after << a->text();
    // Turno B comes first although the renamed group was created earlier, so the rebuilt menu is
    // not in creation order.
    EXPECT_EQ(after, (QStringList{"Turno B", "Turno Noite"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM {q:Group} WHERE ID = ?"), {id}).toString(), QStringLiteral("Turno Noite"));
}

TEST_P(PolicyTest, CommandOpensTheSharedWindowOnlyWithTheRight)
{
    registerScheduleWindows();
    bool opened = false;
    // With rights {18}, run still returns true but no window opens. With {16}, the window opens.
    BasSecurity::UserRights = {18};
    onNextModal([](QWidget *) {}, &opened);
    EXPECT_TRUE(WindowRegistry::run(QString(Cmd::PolicyShowDialog)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);

    BasSecurity::UserRights = {16};
    QString title;
    onNextModal([&title](QWidget *modal) { title = modal->windowTitle(); }, &opened);
    EXPECT_TRUE(WindowRegistry::run(QString(Cmd::PolicyShowDialog)));
    EXPECT_TRUE(opened);
    EXPECT_EQ(title, QStringLiteral("Policies manager"));
    // Deleting the window that shared() handed out keeps it from outliving the test.
    delete &FrmPolicy::shared();
}

TEST_P(PolicyTest, HolidayGridWritesEachChangeAtOnce)
{
    exec(QStringLiteral("INSERT INTO Holiday (Date, Note) VALUES (?, ?), (?, ?)"),
         {QDate(2024, 12, 25), QStringLiteral("Natal"), QDate(2024, 1, 1), QStringLiteral("Ano Novo")});
    TestPrompter p;
    FrmPolicy &w = policy();
    HolidayGrid *g = w.DGHoliday;
    ASSERT_EQ(g->rowCount(), 3); // two holidays and the new-row line
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), QStringLiteral("Data"));
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), QStringLiteral("Notas"));
    EXPECT_EQ(g->item(0, 0)->data(Qt::EditRole).toDate(), QDate(2024, 1, 1)); // earliest first
    EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("Natal"));

    // Added: a note typed first waits for the date.
    g->item(2, 1)->setText(QStringLiteral("Dia da Independência"));
    // A note on the new-row line alone writes nothing until a date is given.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Holiday")), 2);
    // Setting the date inserts the row together with the waiting note. Row 2 then gets a real id,
    // and a new blank line with id 0 is appended at row 3.
    g->item(2, 0)->setData(Qt::EditRole, QDate(2024, 11, 11));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Holiday WHERE Date = ? AND Note = ?"),
                    {QDate(2024, 11, 11), QStringLiteral("Dia da Independência")}),
              1);
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_NE(g->rowId(2), 0);
    EXPECT_EQ(g->rowId(3), 0);

    // Changed: the date and the note of an existing row.
    g->item(1, 0)->setData(Qt::EditRole, QDate(2024, 12, 24));
    g->item(1, 1)->setText(QStringLiteral("Véspera de Natal"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Holiday WHERE Date = ? AND Note = ?"),
                    {QDate(2024, 12, 24), QStringLiteral("Véspera de Natal")}),
              1);
    // The old date is gone, so the change updated the row rather than adding one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Holiday WHERE Date = ?"), {QDate(2024, 12, 25)}), 0);

    // Deleted after the question; No keeps the row.
    p.answer(MsgAnswer::No);
    // Answering No makes deleteRow return false and keep the row. Three holidays remain: two old
    // and one added.
    EXPECT_FALSE(g->deleteRow(0));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Holiday")), 3);
    p.answer(MsgAnswer::Yes);
    g->setCurrentCell(0, 0);
    // The Delete key asks the same question as deleteRow, so both prompts read "Delete this
    // record?".
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Holiday")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Holiday WHERE Date = ?"), {QDate(2024, 1, 1)}), 0);
    EXPECT_EQ(p.texts(), (QStringList{"Delete this record?", "Delete this record?"}));
    EXPECT_EQ(p.shown[0].buttons, MsgButtons::YesNo);
    // The three rows are the two remaining holidays plus the new-row line.
    EXPECT_EQ(g->rowCount(), 3);

    // The new-row line cannot be deleted.
    EXPECT_FALSE(g->deleteRow(g->newRow()));

    // Dates are typed through a date picker; Enter stores the new row.
    const int last = g->newRow();
    g->setCurrentCell(last, 0);
    // editItem on the date column opens a QDateEdit inside the grid, and findChild locates it.
    g->editItem(g->item(last, 0));
    auto *picker = g->findChild<QDateEdit *>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->displayFormat(), QStringLiteral("dd/MM/yyyy"));
    picker->setDate(QDate(2025, 2, 4));
    QTest::keyClick(picker, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the editor queued
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Holiday WHERE Date = ?"), {QDate(2025, 2, 4)}), 1);
    EXPECT_EQ(g->model()->index(last, 0).data(Qt::EditRole).toDate(), QDate(2025, 2, 4));
    // Storing the date appends a new blank line, so the count grows from last + 1 to last + 2.
    EXPECT_EQ(g->rowCount(), last + 2);
}

TEST_P(PolicyTest, CorlanthCaptions)
{
    // The Corlanth edition switches these captions to Portuguese.
    setEdition(Edition::Corlanth);
    FrmPolicy &w = policy();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Políticas Gerente"));
    EXPECT_EQ(w.Tab->tabText(0), QStringLiteral("Políticas Gerente"));
    EXPECT_EQ(w.CmdNewGroup->text(), QStringLiteral("Novo Grupo"));
}
