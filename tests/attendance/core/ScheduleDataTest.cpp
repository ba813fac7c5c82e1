// The work-time groups and their weeks without a window (ScheduleData): a new group's seven days,
// the presets, and a day's times saved with the required hours of every row recomputed, in one
// transaction.
#include "ScheduleData.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"

namespace {

// A Schedule row as its texts: "In1 Out1 In2 Out2 periodo hours", NULL times as "-".
QString rowText(const QVariant &in1, const QVariant &out1, const QVariant &in2, const QVariant &out2, int periodo, double hours)
{
    // Hours go through QString::arg(double), which keeps six significant digits. So 9.1666… is
    // written as 9.16667, and 8.0 as "8".
    QStringList out;
    for (const QVariant &v : {in1, out1, in2, out2})
        out << (v.isNull() ? QStringLiteral("-") : v.toString());
    return out.join(QLatin1Char(' ')) + QStringLiteral(" %1 %2").arg(periodo).arg(hours);
}

// Lets a preset's values be compared in the same text as a stored row.
QString rowText(const ScheduleData::DayTimes &d)
{
    return rowText(d.in1, d.out1, d.in2, d.out2, d.periodo, d.workingTimes);
}

class ScheduleDataTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // With PoliciesManager the writes go through. The creation test below shows a login
        // holding only BranchManager is refused.
        TestLogin::logIn({.id = 1, .rights = {int(Right::PoliciesManager)}});
    }
    void TearDown() override
    {
        BasSecurity::ResetLoginState();
        DbTest::TearDown();
    }

    static void exec(const QString &sql, const QVariantList &params = {})
    {
        // expandDdl turns markers such as {q:Group} into each engine's SQL before the statement
        // runs.
        const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(sql), params));
        ASSERT_TRUE(r.ok) << qPrintable(sql) << ": " << qPrintable(r.error);
    }
    static int count(const QString &sql, const QVariantList &params = {})
    {
        // Returns the first column of the first row as an int. dayRow uses it to fetch a row's ID
        // rather than a count.
        return Db::scalar(Db::SqlText(Db::dialect().expandDdl(sql), params)).toInt();
    }
    static int newGroup(const QString &name)
    {
        QString error;
        const std::optional<int> id = ScheduleData::createGroup(name, &error);
        // A failed creation is recorded but the test goes on, with 0 as the ID.
        EXPECT_TRUE(id.has_value()) << qPrintable(error);
        return id.value_or(0);
    }
    static int dayRow(int groupId, int dayId)
    {
        // DayID 1 is Sunday, the first row of week(), and 2 to 7 run from Monday on. So dayRow(id,
        // 4) is Wednesday and its text is week(id).value(3).
        return count(QStringLiteral("SELECT ID FROM Schedule WHERE GroupID = ? AND DayID = ?"), {groupId, dayId});
    }
    // The group's Schedule rows in day order.
    static QStringList week(int groupId)
    {
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT In1, Out1, In2, Out2, Periodo, WorkingTimes FROM Schedule "
                                                         "WHERE GroupID = ? ORDER BY DayID"),
                                          {groupId}),
                              rs));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rowText(rs.value(r, 0), rs.value(r, 1), rs.value(r, 2), rs.value(r, 3), rs.value(r, 4).toInt(),
                           rs.value(r, 5).toDouble());
        return out;
    }
};

TEST_P(ScheduleDataTest, NewGroupHoldsTheSevenDaysOfTheDefaultWeek)
{
    // The surrounding spaces of the name are not stored.
    const int id = newGroup(QStringLiteral("  Turno da manhã  "));
    EXPECT_EQ(Db::scalar(Db::SqlText(Db::dialect().expandDdl(QStringLiteral("SELECT Name FROM {q:Group} WHERE ID = ?")), {id}))
                  .toString(),
              QStringLiteral("Turno da manhã"));
    const QString working = QStringLiteral("08:00 12:00 14:00 18:00 2 8");
    // Sunday has no times and 0 hours. The six other days have two periods of 4 hours, 8 in all.
    EXPECT_EQ(week(id), (QStringList{"- - - - 0 0", working, working, working, working, working, working}));
}

TEST_P(ScheduleDataTest, ABlankNameAFailedWeekOrAMissingRightCreateNoGroup)
{
    // This group and its seven days are the only rows the counts at the end may find.
    newGroup(QStringLiteral("Existing"));
    // A blank name creates nothing but leaves no message: the stale text must be cleared.
    QString error = QStringLiteral("stale");
    EXPECT_FALSE(ScheduleData::createGroup(QStringLiteral(" \t "), &error).has_value());
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);

    // The day rows cannot be written: the group row written before them goes too.
    exec(QStringLiteral("ALTER TABLE Schedule RENAME TO ScheduleAside"));
    // With Schedule renamed, the day rows cannot be inserted. The final count of one group shows
    // that the group row written before them was undone.
    EXPECT_FALSE(ScheduleData::createGroup(QStringLiteral("Turno B"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    exec(QStringLiteral("ALTER TABLE ScheduleAside RENAME TO Schedule"));

    // Rights now lack PoliciesManager, so creation is refused with a message.
    BasSecurity::UserRights = {int(Right::BranchManager)};
    error.clear();
    EXPECT_FALSE(ScheduleData::createGroup(QStringLiteral("Turno C"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM {q:Group}")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Schedule")), 7);
}

TEST_P(ScheduleDataTest, EachPresetWritesItsRowValuesAndItsText)
{
    const int id = newGroup(QStringLiteral("Turno A"));
    const int monday = dayRow(id, 2);
    const struct {
        int preset;
        const char *row;
        const char *text; // after the preset on the text before it
    } cases[] = {
        {0, "- - - - 0 0", "Monday(HOLIDAY)"}, {0, "- - - - 0 0", "Monday(HOLIDAY)"}, // twice: one suffix
        {1, "08:00 14:00 - - 1 6", "Monday"},  {2, "08:00 12:00 14:00 18:00 2 8", "Monday"}, {1, "08:00 14:00 - - 1 6", "Monday"},
    };
    QString text = QStringLiteral("Monday");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.preset);
        // The statement is built twice with the same arguments, once for its text and once for its
        // parameters, and run through exec so its DDL markers expand.
        exec(ScheduleData::presetStatement(monday, c.preset).text, ScheduleData::presetStatement(monday, c.preset).params);
        EXPECT_EQ(week(id).value(1), QString::fromLatin1(c.row));
        // preset() gives the same values the statement writes, so a window can show them without
        // reading the row back.
        EXPECT_EQ(rowText(ScheduleData::preset(c.preset)), QString::fromLatin1(c.row));
        // The text carries over from case to case. Preset 0 adds "(HOLIDAY)" once even when
        // applied twice, and presets 1 and 2 take it away again.
        text = ScheduleData::dayTextAfterPreset(text, c.preset);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
    EXPECT_EQ(week(id).value(0), QStringLiteral("- - - - 0 0")); // Sunday untouched
    // dayText chooses by periodo: 0 adds the holiday suffix and 2 leaves the name as it is.
    EXPECT_EQ(ScheduleData::dayText(QStringLiteral("Sunday"), 0), QStringLiteral("Sunday(HOLIDAY)"));
    EXPECT_EQ(ScheduleData::dayText(QStringLiteral("Monday"), 2), QStringLiteral("Monday"));
}

TEST_P(ScheduleDataTest, SavedTimesKeepTheirTextAndTheHoursTheirFraction)
{
    const int id = newGroup(QStringLiteral("Turno A"));
    const int wednesday = dayRow(id, 4);
    const struct {
        const char *in1, *out1, *in2, *out2;
        int periodo;
        const char *row;
    } cases[] = {
        {"07:30", "15:00", "", "", 1, "07:30 15:00 - - 1 7.5"},
        {"07:05", "09:00", "09:45", "17:00", 2, "07:05 09:00 09:45 17:00 2 9.16667"},
        {"00:00", "06:00", "06:30", "08:00", 2, "00:00 06:00 06:30 08:00 2 7.5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // The day's periods as the policies window leaves them before the editor opens.
        exec(QStringLiteral("UPDATE Schedule SET In2 = ?, Out2 = ?, Periodo = ? WHERE ID = ?"),
             {c.periodo == 1 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("14:00")),
              c.periodo == 1 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("18:00")), c.periodo,
              wednesday});
        QString error;
        // Starting at true means the check after the call proves saveDayTimes set the flag to
        // false.
        bool recomputeFailed = true;
        // Empty second times are stored as NULL, shown as "-". Hours are the sum of the periods:
        // 07:30-15:00 is 7.5, and 00:00-06:00 plus 06:30-08:00 is 6 + 1.5 = 7.5.
        ASSERT_TRUE(ScheduleData::saveDayTimes(wednesday, c.periodo, QString::fromLatin1(c.in1), QString::fromLatin1(c.out1),
                                               QString::fromLatin1(c.in2), QString::fromLatin1(c.out2), &error, &recomputeFailed))
            << qPrintable(error);
        EXPECT_FALSE(recomputeFailed);
        EXPECT_EQ(week(id).value(3), QString::fromLatin1(c.row));
    }
    // Checks the stored number after the last case, not only its six-digit text.
    EXPECT_NEAR(Db::scalar(Db::SqlText(QStringLiteral("SELECT WorkingTimes FROM Schedule WHERE ID = ?"), {wednesday})).toDouble(),
                7.5, 1e-9);
}

TEST_P(ScheduleDataTest, SavingRecomputesEveryGroupsStaleRows)
{
    const int mine = newGroup(QStringLiteral("Turno A"));
    const int other = newGroup(QStringLiteral("Turno B"));
    const int stale = dayRow(other, 5);
    // The other group's Thursday gets one period of 06:00-10:00 with a wrong 99 hours, and its
    // Sunday a wrong 42. Saving Monday of this group must correct both.
    exec(QStringLiteral("UPDATE Schedule SET In1 = '06:00', Out1 = '10:00', In2 = NULL, Out2 = NULL, Periodo = 1, "
                        "WorkingTimes = 99 WHERE ID = ?"),
         {stale});
    exec(QStringLiteral("UPDATE Schedule SET WorkingTimes = 42 WHERE ID = ?"), {dayRow(other, 1)});
    QString error;
    ASSERT_TRUE(ScheduleData::saveDayTimes(dayRow(mine, 2), 2, QStringLiteral("08:00"), QStringLiteral("12:00"),
                                           QStringLiteral("14:00"), QStringLiteral("18:00"), &error))
        << qPrintable(error);
    // The local list hides the static week(), so the call names the class.
    const QStringList week = ScheduleDataTest::week(other);
    // 06:00 to 10:00 is 4 hours. Sunday's hours return to 0, and Monday keeps its 8.
    EXPECT_EQ(week.value(4), QStringLiteral("06:00 10:00 - - 1 4"));
    EXPECT_EQ(week.value(0), QStringLiteral("- - - - 0 0"));
    EXPECT_EQ(week.value(1), QStringLiteral("08:00 12:00 14:00 18:00 2 8"));
}

TEST_P(ScheduleDataTest, AFailedRecomputeOrAVanishedDayChangesNothing)
{
    const int id = newGroup(QStringLiteral("Turno A"));
    const int thursday = dayRow(id, 5);
    const int friday = dayRow(id, 6);
    const auto save = [](int row, QString *error, bool *recomputeFailed) {
        return ScheduleData::saveDayTimes(row, 2, QStringLiteral("06:15"), QStringLiteral("12:00"), QStringLiteral("14:00"),
                                          QStringLiteral("19:00"), error, recomputeFailed);
    };

    exec(QStringLiteral("DELETE FROM Schedule WHERE ID = ?"), {friday});
    QString error;
    bool recomputeFailed = true;
    // A deleted row fails before any recompute, so recomputeFailed comes back false.
    EXPECT_FALSE(save(friday, &error, &recomputeFailed));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(recomputeFailed);

    // The recompute cannot run: its column is gone; the times written before it must not stay.
    exec(QStringLiteral("ALTER TABLE Schedule RENAME COLUMN WorkingTimes TO WorkingHours"));
    error.clear();
    // With WorkingTimes renamed, the recompute cannot run and the flag reports it.
    EXPECT_FALSE(save(thursday, &error, &recomputeFailed));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(recomputeFailed);
    // Thursday still holds the default 08:00 and 18:00, so the 06:15-19:00 written before the
    // recompute was rolled back with it.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Schedule WHERE ID = ? AND In1 = '08:00' AND Out2 = '18:00'"), {thursday}), 1);
}

HR_INSTANTIATE_ENGINES(ScheduleDataTest);

} // namespace
