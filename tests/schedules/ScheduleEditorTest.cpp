// The schedule day editor: loading a day and saving its times (what the save writes: ScheduleDataTest).
#include "FrmScheduleEditore.h"
#include "ScheduleData.h"
#include "ScheduleFixture.h"
#include "WallClock.h"

#include <QGroupBox>
#include <QSignalSpy>
#include <QTimeEdit>
#include <memory>

// Creates the schedule group "Turno A", whose day rows each test edits through the day editor.
class ScheduleEditorTest : public ScheduleFixture {
protected:
    void SetUp() override
    {
        ScheduleFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QString error;
        // A missing ID becomes 0, which the assertion treats as a failed creation.
        m_group = ScheduleData::createGroup(QStringLiteral("Turno A"), &error).value_or(0);
        ASSERT_NE(m_group, 0) << qPrintable(error);
    }
    void TearDown() override
    {
        m_editor.reset();
        ScheduleFixture::TearDown();
    }
    // Reads the day row's ID through the integer helper, which works because each group has one
    // row per day. DayID 2 opens as Monday.
    int dayRow(int groupId, int dayId)
    {
        return count(QStringLiteral("SELECT ID FROM Schedule WHERE GroupID = ? AND DayID = ?"), {groupId, dayId});
    }
    QVariant column(int scheduleId, const QString &name)
    {
        // The column name is put into the SQL text itself, so only the fixed names below are
        // passed.
        return scalar(QStringLiteral("SELECT %1 FROM Schedule WHERE ID = ?").arg(name), {scheduleId});
    }
    // The schedule ID and period must be set before Load, which reads the row. Showing the editor
    // lets the tests check that a save hides it.
    FrmScheduleEditore &open(int scheduleId, int periodo)
    {
        m_editor = std::make_unique<FrmScheduleEditore>();
        m_editor->setScheduleID(short(scheduleId));
        m_editor->setPeriodo(short(periodo));
        EXPECT_TRUE(m_editor->Load());
        m_editor->show();
        return *m_editor;
    }

    int m_group = 0;
    std::unique_ptr<FrmScheduleEditore> m_editor;
};
HR_INSTANTIATE_ENGINES(ScheduleEditorTest);

// With one period the second pair of times is disabled and saved as NULL. Hours are 08:00 to
// 15:00, which gives 7.0.
TEST_P(ScheduleEditorTest, OnePeriodLeavesTheSecondPeriodDisabledAndNull)
{
    const int monday = dayRow(m_group, 2);
    exec(QStringLiteral("UPDATE Schedule SET In1 = '08:00', Out1 = '14:00', In2 = NULL, Out2 = NULL, Periodo = 1 WHERE ID = ?"),
         {monday});
    TestPrompter p;
    FrmScheduleEditore &e = open(monday, 1);
    EXPECT_EQ(e.FraMain->title(), QStringLiteral("(Turno A - Monday)"));
    EXPECT_TRUE(e.fra1->isEnabled() && e.fra2->isEnabled() && e.In1->isEnabled() && e.Out1->isEnabled());
    EXPECT_FALSE(e.In2->isEnabled());
    EXPECT_FALSE(e.Out2->isEnabled());
    EXPECT_EQ(e.In1->time(), QTime(8, 0));
    EXPECT_EQ(e.Out1->time(), QTime(14, 0));
    for (const QTimeEdit *t : {e.In1, e.Out1, e.In2, e.Out2})
        EXPECT_EQ(t->displayFormat(), WallClock::timeFormat());

    QSignalSpy saved(&e, &FrmScheduleEditore::SaveComplete);
    e.Out1->setTime(QTime(15, 0));
    e.CmdSave_Click();
    EXPECT_EQ(saved.count(), 1);
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(column(monday, QStringLiteral("In2")).isNull());
    EXPECT_TRUE(column(monday, QStringLiteral("Out2")).isNull());
    EXPECT_EQ(column(monday, QStringLiteral("Out1")).toString(), QStringLiteral("15:00"));
    EXPECT_DOUBLE_EQ(column(monday, QStringLiteral("WorkingTimes")).toDouble(), 7.0);
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

// NULL second times open as 14:00 to 18:00, and saving writes those defaults.
TEST_P(ScheduleEditorTest, MissingSecondTimesOpenAsTheDefaultsAndAreStored)
{
    const int tuesday = dayRow(m_group, 3);
    exec(QStringLiteral("UPDATE Schedule SET In2 = NULL, Out2 = NULL WHERE ID = ?"), {tuesday});
    FrmScheduleEditore &e = open(tuesday, 2);
    EXPECT_TRUE(e.In2->isEnabled());
    EXPECT_EQ(e.In2->time(), QTime(14, 0));
    EXPECT_EQ(e.Out2->time(), QTime(18, 0));
    e.CmdSave_Click();
    EXPECT_EQ(column(tuesday, QStringLiteral("In2")).toString(), QStringLiteral("14:00"));
    EXPECT_EQ(column(tuesday, QStringLiteral("Out2")).toString(), QStringLiteral("18:00"));
}

TEST_P(ScheduleEditorTest, TimesKeepTheirLeadingZerosAndHoursTheirFraction)
{
    struct Case {
        QTime in1, out1, in2, out2;
        int periodo;
        QStringList stored; // In1, Out1, In2, Out2
        double hours;
    };
    // Times are stored as HH:mm with leading zeros. Hours add both periods: 07:05 to 09:00 is 1 +
    // 55/60, and 09:45 to 17:00 is 7.25.
    const QList<Case> cases{
        {QTime(7, 30), QTime(15, 0), {}, {}, 1, {"07:30", "15:00", "", ""}, 7.5},
        {QTime(7, 5), QTime(9, 0), QTime(9, 45), QTime(17, 0), 2, {"07:05", "09:00", "09:45", "17:00"}, 1.0 + 55.0 / 60 + 7.25},
    };
    const int wednesday = dayRow(m_group, 4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.join(QLatin1Char(' ')).toStdString());
        // The one-period case NULLs the second times first, so they are expected back as null.
        if (c.periodo == 1)
            exec(QStringLiteral("UPDATE Schedule SET In2 = NULL, Out2 = NULL WHERE ID = ?"), {wednesday});
        FrmScheduleEditore &e = open(wednesday, c.periodo);
        e.In1->setTime(c.in1);
        e.Out1->setTime(c.out1);
        if (c.periodo == 2) {
            e.In2->setTime(c.in2);
            e.Out2->setTime(c.out2);
        }
        e.CmdSave_Click();
        const QStringList names{"In1", "Out1", "In2", "Out2"};
        for (int i = 0; i < 4; ++i) {
            const QVariant v = column(wednesday, names[i]);
            EXPECT_EQ(v.isNull() ? QString() : v.toString(), c.stored[i]) << qPrintable(names[i]);
        }
        EXPECT_NEAR(column(wednesday, QStringLiteral("WorkingTimes")).toDouble(), c.hours, 1e-9);
    }
}

TEST_P(ScheduleEditorTest, FailedRecomputeKeepsTheTimesAndTheDialog)
{
    struct Case {
        Edition edition;
        const char *message;
    };
    const QList<Case> cases{{Edition::Pelmora, "Faild to update required working time"},
                            {Edition::Corlanth, "Falha ao atualizar exigido tempo de trabalho"}};
    const int thursday = dayRow(m_group, 5);
    // The recompute cannot run: its column is gone; the times written before it must not stay.
    exec(QStringLiteral("ALTER TABLE Schedule RENAME COLUMN WorkingTimes TO WorkingHours"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        setEdition(c.edition);
        TestPrompter p;
        FrmScheduleEditore &e = open(thursday, 2);
        QSignalSpy saved(&e, &FrmScheduleEditore::SaveComplete);
        e.In1->setTime(QTime(6, 15));
        e.Out2->setTime(QTime(19, 0));
        e.CmdSave_Click();
        EXPECT_EQ(saved.count(), 0);
        EXPECT_TRUE(e.isVisible());
        ASSERT_FALSE(p.shown.isEmpty());
        EXPECT_EQ(p.shown.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(p.shown.last().icon, MsgIcon::Information);
        // The row keeps its earlier times, 08:00 and 18:00, instead of the edited 06:15 and 19:00.
        // The dialog stays open and SaveComplete is not emitted.
        EXPECT_EQ(column(thursday, QStringLiteral("In1")).toString(), QStringLiteral("08:00"));
        EXPECT_EQ(column(thursday, QStringLiteral("Out2")).toString(), QStringLiteral("18:00"));
    }
}

TEST_P(ScheduleEditorTest, DayRowThatIsGoneIsReportedAndNothingIsSaved)
{
    const int friday = dayRow(m_group, 6);
    TestPrompter p;
    FrmScheduleEditore &e = open(friday, 2);
    // The row is deleted after the editor has loaded it, so only the save sees it missing.
    exec(QStringLiteral("DELETE FROM Schedule WHERE ID = ?"), {friday});
    QSignalSpy saved(&e, &FrmScheduleEditore::SaveComplete);
    e.CmdSave_Click();
    EXPECT_EQ(saved.count(), 0);
    EXPECT_TRUE(e.isVisible());
    ASSERT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Critical);
}

TEST_P(ScheduleEditorTest, CorlanthCaptions)
{
    setEdition(Edition::Corlanth);
    FrmScheduleEditore &e = open(dayRow(m_group, 2), 2);
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Editor Presença"));
    EXPECT_EQ(e.fra1->title(), QStringLiteral("Primeiro Período"));
    EXPECT_EQ(e.fra2->title(), QStringLiteral("Segundo Periodo"));
    // The day name stays "Monday" in this edition.
    EXPECT_EQ(e.FraMain->title(), QStringLiteral("(Turno A - Monday)"));
}
