/*
 * Tests the attendance reset, which replaces the records of selected employees in a date interval
 * with times taken from their schedule group, and the checks and messages around it. Most tests
 * open the viewer for 1 to 7 Sep 2011 with some employees selected, answer the prompter, call
 * Reset and count rows per employee. One calls AttendanceReset::scheduledSigns and replaceRecords
 * through BasData::ExecuteProcedure directly to show that a failing insert leaves the old records.
 * Another drops the leave view to show that a failed read is reported.
 */
#include "AttendanceReset.h"
#include "AttendanceFixture.h"
#include "AttendanceRecordModel.h"
#include "BasData.h"
#include "WallClock.h"
#include "core/ResetWeek.h"

using AttendanceReset::Sign;

using ResetWeek::week;

class AttendanceResetTest : public AttendanceFixture {
protected:
    // The viewer with 1-7 Sep 2011 and these employees selected.
    FrmAttendanceViewer &viewerFor(const QList<int> &employees)
    {
        // Dates are set before CmdCheckPonto fills the employee list, and selection comes last
        // because it only finds listed rows.
        FrmAttendanceViewer &v = openViewer();
        v.Dt1->setDate(QDate(2011, 9, 1));
        v.Dt2->setDate(QDate(2011, 9, 7));
        v.CmdCheckPonto->click();
        selectEmployees(v, employees);
        return v;
    }
    int records(int employee)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = ?"), {employee});
    }
};
HR_INSTANTIATE_ENGINES(AttendanceResetTest);

TEST_P(AttendanceResetTest, ReplacesTheIntervalByTheScheduleSkippingHolidaysAndLeave)
{
    // Tuesday 6 Sep is a working day made a holiday, so no selected employee gets records that
    // day.
    exec("INSERT INTO Holiday (Date, Note) VALUES ('2011-09-06', 'Dia X')");
    exec("INSERT INTO FeriaType (ID, Name) VALUES (50, 'Annual')");
    // 112's leave is marked done, 12's below is not, and the counts show that only 112 loses days.
    exec("INSERT INTO Ferias (EmployeeID, FeriaTypeID, FromDate, ToDate, Done) VALUES (112, 50, ?, ?, 1)",
         {QDateTime(QDate(2011, 9, 2), QTime(8, 0)), QDateTime(QDate(2011, 9, 5), QTime(17, 0))});
    exec("INSERT INTO Ferias (EmployeeID, FeriaTypeID, FromDate, ToDate, Done) VALUES (12, 50, ?, ?, 0)",
         {QDate(2011, 9, 1).startOfDay(), QDate(2011, 9, 30).startOfDay()}); // not justified
    // Records at the interval's first and last minute are inside it and replaced; those at 31 Aug
    // 23:59 and 8 Sep 00:00 are just outside and must survive.
    addRecord(12, QDateTime(QDate(2011, 9, 1), QTime(0, 0)), 5);
    addRecord(12, QDateTime(QDate(2011, 9, 7), QTime(23, 59)));
    const int before = addRecord(12, QDateTime(QDate(2011, 8, 31), QTime(23, 59)));
    const int after = addRecord(12, QDateTime(QDate(2011, 9, 8), QTime(0, 0)));
    addRecord(120, QDateTime(QDate(2011, 9, 2), QTime(9, 0)));                  // group without rows
    const int other = addRecord(13, QDateTime(QDate(2011, 9, 2), QTime(9, 0))); // not selected

    TestPrompter p;
    FrmAttendanceViewer &v = viewerFor({12, 112, 120});
    // Yes answers the confirmation question, the only message expected.
    p.answer(MsgAnswer::Yes);
    v.Reset();
    ASSERT_EQ(p.texts().size(), 1) << qPrintable(p.texts().join(QLatin1Char('|')));
    EXPECT_EQ(p.shown[0].text, QStringLiteral("Are you sure that you wan to reset the attendance for selected employees in the "
                                              "shwown interval of dates ?"));
    EXPECT_EQ(p.shown[0].icon, MsgIcon::Exclamation);

    // 12: six working days less the holiday, four records each, around the untouched neighbours.
    EXPECT_EQ(records(12), 20 + 2);
    // 1 to 7 Sep runs Thursday to Wednesday; dropping Sunday the 4th and the holiday on the 6th
    // leaves the 1st, 2nd, 3rd, 5th and 7th, five days of four times, 20, plus the two neighbours.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE ID IN (?, ?)"), {before, after}), 2);
    // 112: the holiday and the leave days 3 and 5 Sep (4 Sep is Sunday) have none; 2 Sep has four.
    EXPECT_EQ(records(112), 12);
    // 112 keeps 1, 2 and 7 Sep: three days of four times, 12 rows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = 112 AND Time >= ? AND Time < ?"),
                    {QDate(2011, 9, 2), QDate(2011, 9, 3)}),
              4);
    // 120's group has no schedule: the interval's records are gone.
    EXPECT_EQ(records(120), 0);
    // Employee 13 was not selected, so its record inside the interval is untouched.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE ID = ?"), {other}), 1);
    // Written as records without terminal of the operator, on the minute.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE EmployeeID IN (12, 112) AND Time >= ? AND Time < ?"
                                   " AND MaquinaID IS NULL AND UserID = ?"),
                    {QDate(2011, 9, 1), QDate(2011, 9, 8), Operator}),
              32);
    // 20 for 12 plus 12 for 112 make the 32 operator rows checked above; one of them sits exactly
    // at Monday 5 Sep 14:00, the start of the afternoon period.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = 12 AND Time = ?"),
                    {QDateTime(QDate(2011, 9, 5), QTime(14, 0))}),
              1);

    // The list shows the result as records typed by the operator.
    ASSERT_EQ(v.recordModel()->rowCount(), 32);
    // Every row shows the same operator label in its terminal column instead of a terminal.
    for (const auto &row : v.recordModel()->rows())
        EXPECT_EQ(row.maquina, QStringLiteral("Manuel / Operator Seven"));
}

TEST_P(AttendanceResetTest, NobodyScheduledDeletesNothing)
{
    // 120's group has no schedule rows and 13 has no group, so neither yields a time to write.
    addRecord(120, QDateTime(QDate(2011, 9, 2), QTime(9, 0)));
    addRecord(13, QDateTime(QDate(2011, 9, 2), QTime(9, 0)));
    TestPrompter p;
    FrmAttendanceViewer &v = viewerFor({120, 13});
    p.answer(MsgAnswer::Yes);
    v.Reset();
    // No error message follows the question, and both records stay.
    EXPECT_EQ(p.shown.size(), 1); // the question only
    EXPECT_EQ(records(120) + records(13), 2);
}

TEST_P(AttendanceResetTest, QuestionsAndRefusalsChangeNothing)
{
    addRecord(12, QDateTime(QDate(2011, 9, 2), QTime(9, 0)));
    TestPrompter p;
    FrmAttendanceViewer &v = viewerFor({12});
    // Answering No leaves 12's record alone.
    p.answer(MsgAnswer::No);
    v.Reset();
    EXPECT_EQ(records(12), 1);

    p.clear();
    // 8 Sep is after the end date 7 Sep, so Reset stops with the date message before asking
    // anything.
    v.Dt1->setDate(QDate(2011, 9, 8));
    v.Reset();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Verifica data !")});

    p.clear();
    v.Dt1->setDate(QDate(2011, 9, 1));
    // With nothing selected Reset shows only the selection message, in English under Pelmora.
    v.LV->clearSelection();
    v.Reset();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("You have to select one employee at least.")});
    EXPECT_EQ(records(12), 1);

    // Under Corlanth the same refusal is worded in Portuguese.
    setEdition(Edition::Corlanth);
    p.clear();
    v.Reset();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Você tem que selecionar pelo menos um empregado.")});
}

TEST_P(AttendanceResetTest, AFailureAmongTheInsertsLeavesTheRecordsAsTheyWere)
{
    const int kept = addRecord(12, QDateTime(QDate(2011, 9, 2), QTime(9, 0)), 5);
    // 24 is six working days of group 1 at four times each; no holiday exists in this test.
    QList<Sign> signs = AttendanceReset::scheduledSigns(week({{12, 1}}));
    ASSERT_EQ(signs.size(), 24);
    // The null-time sign at position 10 fails after ten rows have gone in, so those inserts must
    // be undone as well.
    signs.insert(10, Sign{12, QDateTime()}); // a row the database refuses (no time)
    TestPrompter p;
    const bool ok = BasData::ExecuteProcedure(
        [&](QString *e) {
            return AttendanceReset::replaceRecords({12}, QDate(2011, 9, 1), QDate(2011, 9, 7), signs, Operator, e);
        },
        true);
    EXPECT_FALSE(ok);
    // The one remaining row, still with terminal 5, shows that the delete and the earlier inserts
    // were all undone.
    EXPECT_EQ(records(12), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE ID = ? AND MaquinaID = 5"), {kept}), 1);

    // The same rows without the bad one go in.
    signs.removeAt(10);
    // Without the bad sign the replacement succeeds: the old record goes and 24 rows remain.
    EXPECT_TRUE(BasData::ExecuteProcedure(
        [&](QString *e) {
            return AttendanceReset::replaceRecords({12}, QDate(2011, 9, 1), QDate(2011, 9, 7), signs, Operator, e);
        },
        true));
    EXPECT_EQ(records(12), 24);
}

TEST_P(AttendanceResetTest, AFailedResetShowsItsText)
{
    addRecord(12, QDateTime(QDate(2011, 9, 2), QTime(9, 0)));
    // The leave view is gone: the reset's read fails and nothing is written.
    TestPrompter p;
    FrmAttendanceViewer &v = viewerFor({12});
    // The view is dropped after the viewer is open, so only the reset's own read meets the missing
    // view.
    exec("DROP VIEW VwFerias");
    p.answer(MsgAnswer::Yes);
    v.Reset();
    // The confirmation comes first and the failure report last.
    ASSERT_GE(p.shown.size(), 2);
    EXPECT_EQ(p.shown.last().text, QStringLiteral("Failed to reset attendance."));
    EXPECT_EQ(p.shown.last().icon, MsgIcon::Critical);
    EXPECT_EQ(records(12), 1);

    setEdition(Edition::Corlanth);
    p.clear();
    p.answer(MsgAnswer::Yes);
    v.Reset();
    // Corlanth reports the same failure in Portuguese.
    EXPECT_EQ(p.shown.last().text, QStringLiteral("Falha ao redefinir presenca."));
}
