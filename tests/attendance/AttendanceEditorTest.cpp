/*
 * Drives the attendance editor window through its public widgets and checks what each save or
 * cancel leaves in the Attendance table, under both editions. Each test sets the mode, employee
 * and record ID, calls Load, changes the date and time widgets, then clicks a button. A QSignalSpy
 * on SaveComplete records whether a save was reported and with what values, TestPrompter collects
 * any message boxes, and stored reads the row back. The last test calls AttendanceSign::statement
 * directly to compare the SQL and parameters each edition builds.
 */
#include "AttendanceFixture.h"
#include "AttendanceSign.h"
#include "FrmAttendanceEditor.h"
#include "WallClock.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>

class AttendanceEditorTest : public AttendanceFixture {
protected:
    // One Attendance row as read back; every member keeps its default when the ID is not found.
    struct Stored {
        int employee = 0;
        QVariant maquina;
        QDateTime time;
        int user = 0;
        QString timeText; // as SQLite holds it
    };
    Stored stored(int id)
    {
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(
            Db::SqlText(QStringLiteral("SELECT EmployeeID, MaquinaID, Time, UserID FROM Attendance WHERE ID = ?"), {id}), rs));
        // An unknown ID returns an empty Stored, so later comparisons fail on its zero and null
        // fields instead of reading past an empty recordset.
        if (rs.isEmpty())
            return {};
        // Time is read twice: converted by Db::toDateTime for comparisons that work on every
        // engine, and raw as text so SQLite's stored format can be checked.
        return {rs.value(0, 0).toInt(), rs.value(0, 1), Db::toDateTime(rs.value(0, 2)), rs.value(0, 3).toInt(),
                rs.value(0, 2).toString()};
    }
};
HR_INSTANTIATE_ENGINES(AttendanceEditorTest);

TEST_P(AttendanceEditorTest, SavesOnTheMinuteInBothEditions)
{
    // Each case is one save; keepsTerminal marks the only case, a Corlanth edit, where the
    // record's MaquinaID 5 must survive.
    struct Case {
        Edition edition;
        bool isNew;
        bool keepsTerminal; // an edited terminal record
    };
    const QList<Case> cases{{Edition::Pelmora, true, false},
                            {Edition::Corlanth, true, false},
                            {Edition::Pelmora, false, false},
                            {Edition::Corlanth, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.edition == Edition::Pelmora ? "Pelmora" : "Corlanth")
                                        << (c.isNew ? " new" : " edit"));
        setEdition(c.edition);
        TestPrompter p;
        // The existing record belongs to employee 112 with terminal 5; in edit mode it is the
        // record being changed, in new mode it only sits beside the added one.
        const int terminal = addRecord(112, QDateTime(QDate(2011, 3, 4), QTime(17, 2)), 5, 1);
        FrmAttendanceEditor e;
        QSignalSpy saved(&e, &FrmAttendanceEditor::SaveComplete);
        e.setIsNew(c.isNew);
        e.setEmployeeID(QStringLiteral("12"));
        e.setEmployeeName(QStringLiteral("ANA"));
        e.setTouchID(terminal);
        ASSERT_TRUE(e.Load());
        EXPECT_EQ(e.TxtName->text(), QStringLiteral("ANA"));
        // Only an edit loads the stored record's date, so only then is 4 Mar expected in the date
        // widget.
        if (!c.isNew) {
            EXPECT_EQ(e.DtDate->date(), QDate(2011, 3, 4));
        }
        e.DtDate->setDate(QDate(2011, 3, 5));
        // Seconds are set to 37 to show they are dropped: the row must hold 08:05, not 08:05:37.
        e.DtTime->setTime(QTime(8, 5, 37));
        e.CmdSave->click();
        // Any message box means the save hit a check or an error; its texts are printed to make
        // the failure readable.
        EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
        ASSERT_EQ(saved.size(), 1);
        // The first signal argument is the ID written: a fresh one for a new record, the terminal
        // record's own ID for an edit.
        const int id = saved[0][0].toInt();
        EXPECT_EQ(id == terminal, !c.isNew);
        EXPECT_EQ(e.TouchID(), id);
        EXPECT_EQ(saved[0][1].toString(), QStringLiteral("ANA"));
        EXPECT_EQ(saved[0][2].toDate(), QDate(2011, 3, 5));
        // Argument 4 must equal the mode flag; argument 3 is not checked here.
        EXPECT_EQ(saved[0][4].toBool(), c.isNew);

        const Stored s = stored(id);
        EXPECT_EQ(s.time, WallClock::at(QDate(2011, 3, 5), QTime(8, 5)));
        if (engine() == Db::Engine::SQLite) {
            // SQLite keeps the time as text, so the exact string shows the seconds were zeroed
            // before binding, not only when reading.
            EXPECT_EQ(s.timeText, QStringLiteral("2011-03-05 08:05:00"));
        }
        EXPECT_EQ(s.user, Operator);
        // An edit keeps the record's own employee 112 even though the window was given 12.
        EXPECT_EQ(s.employee, c.isNew ? 12 : 112);
        EXPECT_EQ(s.maquina.isNull(), !c.keepsTerminal);
        if (c.keepsTerminal) {
            EXPECT_EQ(s.maquina.toInt(), 5);
        }
        // A new save adds a second row beside the terminal record; an edit rewrites the one row.
        // The table is then emptied so the next case starts with no rows.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), c.isNew ? 2 : 1);
        exec("DELETE FROM Attendance");
    }
}

TEST_P(AttendanceEditorTest, CancelWritesNothingAndRaisesNothing)
{
    // One record at 08:00 is shared by both passes; after two cancels with 10:00 typed it must
    // still read 08:00 and be the only row.
    const int record = addRecord(12, QDateTime(QDate(2011, 9, 5), QTime(8, 0)), 5);
    for (bool isNew : {true, false}) {
        FrmAttendanceEditor e;
        QSignalSpy saved(&e, &FrmAttendanceEditor::SaveComplete);
        e.setIsNew(isNew);
        e.setEmployeeID(QStringLiteral("12"));
        e.setTouchID(record);
        ASSERT_TRUE(e.Load());
        e.DtTime->setTime(QTime(10, 0));
        e.CmdCancel->click();
        EXPECT_EQ(saved.size(), 0);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 1);
    EXPECT_EQ(stored(record).time, WallClock::at(QDate(2011, 9, 5), QTime(8, 0)));
}

TEST_P(AttendanceEditorTest, AFailedSaveKeepsTheWindowAsEachEditionDoes)
{
    // An employee number that is not in Employee: the database refuses the row.
    struct Case {
        Edition edition;
        bool isNew;
        QString lastText;
        bool saveEnabled;
        bool closed;
    };
    // Corlanth shows an exclamation and keeps the window open with Save disabled; Pelmora shows a
    // critical box and closes the window for a new record, while its edit stays open with Save
    // enabled.
    const QList<Case> cases{
        {Edition::Corlanth, true, QStringLiteral("Operação falhou."), false, false},
        {Edition::Corlanth, false, QStringLiteral("Operação falhou."), false, false},
        {Edition::Pelmora, true, QString(), false, true},
        {Edition::Pelmora, false, QString(), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.edition == Edition::Pelmora ? "Pelmora" : "Corlanth")
                                        << (c.isNew ? " new" : " edit"));
        setEdition(c.edition);
        const int record = addRecord(12, QDateTime(QDate(2011, 9, 5), QTime(8, 0)));
        TestPrompter p;
        FrmAttendanceEditor e;
        QSignalSpy saved(&e, &FrmAttendanceEditor::SaveComplete);
        e.setIsNew(c.isNew);
        e.setEmployeeID(QStringLiteral("999"));
        e.setTouchID(record);
        ASSERT_TRUE(e.Load());
        // The window is shown so isVisible can tell whether the failed save closed it.
        e.show();
        if (!c.isNew)
            exec("DELETE FROM Attendance WHERE ID = ?", {record}); // gone before the save
        e.CmdSave->click();
        EXPECT_EQ(saved.size(), 0);
        // At least one message must appear; only the last one is checked, as the report of the
        // failure.
        ASSERT_FALSE(p.shown.isEmpty());
        if (!c.lastText.isEmpty()) {
            EXPECT_EQ(p.shown.last().text, c.lastText);
            EXPECT_EQ(p.shown.last().icon, MsgIcon::Exclamation);
        } else {
            EXPECT_EQ(p.shown.last().icon, MsgIcon::Critical);
        }
        EXPECT_EQ(e.CmdSave->isEnabled(), c.saveEnabled);
        EXPECT_EQ(e.isVisible(), !c.closed);
        // In no case may a row for employee 999 be written.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = 999")), 0);
        exec("DELETE FROM Attendance");
    }
}

TEST_P(AttendanceEditorTest, TheSaveChecksTheRightAgain)
{
    const int record = addRecord(12, QDateTime(QDate(2011, 9, 5), QTime(8, 0)));
    for (bool isNew : {true, false}) {
        logIn({isNew ? 25 : 24}); // the other right only
        FrmAttendanceEditor e;
        QSignalSpy saved(&e, &FrmAttendanceEditor::SaveComplete);
        e.setIsNew(isNew);
        e.setEmployeeID(QStringLiteral("12"));
        e.setTouchID(record);
        ASSERT_TRUE(e.Load());
        e.DtTime->setTime(QTime(9, 0));
        // Load succeeded with this reduced set of rights, so a refusal here shows the save checks
        // the right again on its own.
        e.CmdSave->click();
        EXPECT_EQ(saved.size(), 0);
    }
    // Neither pass added a row or changed the record's 08:00.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 1);
    EXPECT_EQ(stored(record).time, WallClock::at(QDate(2011, 9, 5), QTime(8, 0)));
}

// One edit of record 77 by user 7 at 08:05:59, turned into each edition's statement.
TEST(AttendanceSignTest, StatementsBindEveryValue)
{
    AttendanceSign::Save s;
    s.isNew = false;
    s.recordId = 77;
    s.time = QDateTime(QDate(2011, 3, 5), QTime(8, 5, 59));
    s.userId = 7;
    const Db::SqlText pelmora = AttendanceSign::statement(Edition::Pelmora, s);
    const Db::SqlText corlanth = AttendanceSign::statement(Edition::Corlanth, s);
    // Pelmora's edit clears the terminal in its SQL text, while Corlanth's never names MaquinaID.
    EXPECT_TRUE(pelmora.text.contains(QStringLiteral("MaquinaID = NULL")));
    EXPECT_FALSE(corlanth.text.contains(QStringLiteral("MaquinaID")));
    // The 59 seconds are dropped, not rounded up, and Corlanth binds time, user and record ID in
    // that order with no terminal value.
    EXPECT_EQ(corlanth.params, (QVariantList{WallClock::at(QDate(2011, 3, 5), QTime(8, 5)), 7, 77}));
}
