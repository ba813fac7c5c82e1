/*
 * Tests Leave::save, the leave editor FrmFeriaEditor and the per-employee leave list FrmEmpFeria
 * on each engine. The save tests check that stored times drop their seconds and that new and
 * edited leaves of some types write history types 15 and 16. They also check that a refused
 * history insert leaves no leave behind. The editor tests check the new-leave defaults, the To
 * date moving as days are typed, the order of validation and the SaveComplete payload. The list
 * test answers the editor from a zero-delay timer and checks what is listed and printed.
 */
#include "LeaveLogic.h"
#include "LifecycleFixture.h"
#include "WallClock.h"

#include <gtest/gtest.h>

// ---- the save ----

class LeaveSaveTest : public LifecycleFixture {
protected:
    // A leave for Ana (12) from 10/03/2025 08:00:37 to 14/03/2025 18:00 over 5 days. The seconds
    // let the test check they are dropped, and the apostrophe in the note tests quoting.
    Leave::Record leave(int type) const
    {
        Leave::Record r;
        r.employeeId = 12;
        r.feriaTypeId = type;
        r.from = QDateTime(QDate(2025, 3, 10), QTime(8, 0, 37));
        r.to = QDateTime(QDate(2025, 3, 14), QTime(18, 0));
        r.days = 5;
        r.note = QStringLiteral("Férias d'Ana");
        r.done = true;
        return r;
    }
};

TEST_P(LeaveSaveTest, StoresTimestampsAndTheHistoryOfItsType)
{
    logIn();
    QString error;
    // Returns the new leave's ID, or 0 with error filled in.
    const int id = Leave::save(leave(2), true, QDate(2024, 6, 20), &error);
    ASSERT_GT(id, 0) << qPrintable(error);
    // Attendance compares the instants: the leave starting at 08:00 is found by a bound noon.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ferias WHERE FromDate <= ? AND ToDate >= ?"),
                     {QStringLiteral("2025-03-10 12:00:00"), QStringLiteral("2025-03-14 12:00:00")})
                  .toInt(),
              1);
    const QList<QVariantList> f =
        rows(QStringLiteral("SELECT EmployeeID, FeriaTypeID, FromDate, ToDate, Days, Note, Done, UserID "
                            "FROM Ferias WHERE ID = ?"),
             {id});
    ASSERT_EQ(f.size(), 1);
    // 08:00:37 comes back as 08:00.
    EXPECT_EQ(Db::toDateTime(f[0][2]), WallClock::at(QDate(2025, 3, 10), QTime(8, 0))) << "seconds are dropped";
    EXPECT_EQ(Db::toDateTime(f[0][3]), WallClock::at(QDate(2025, 3, 14), QTime(18, 0)));
    EXPECT_EQ(f[0][4].toDouble(), 5.0);
    EXPECT_EQ(f[0][5].toString(), QStringLiteral("Férias d'Ana"));
    EXPECT_EQ(f[0][6].toInt(), 1);
    EXPECT_EQ(f[0][7].toInt(), Operator);
    // A new leave of type 2 writes one history row of type 15, naming the leave's ID, by the
    // operator.
    EXPECT_EQ(history(12), (QList<QVariantList>{{15, QStringLiteral("NOVA LANCAMENTO DE FERIA %1").arg(id), Operator}}));

    // An edit rewrites the row and says so; type 4 writes no history.
    Leave::Record edited = leave(4);
    edited.id = id;
    edited.done = false;
    // With false as the second argument, the record's ID is edited in place and the same ID is
    // returned.
    ASSERT_EQ(Leave::save(edited, false, QDate(2024, 6, 20), &error), id) << qPrintable(error);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FeriaTypeID FROM Ferias WHERE ID = ?"), {id}).toInt(), 4);
    // The edit to type 4 added nothing, so only the type-15 row remains.
    EXPECT_EQ(history(12).size(), 1);
    edited.feriaTypeId = 1;
    ASSERT_EQ(Leave::save(edited, false, QDate(2024, 6, 20), &error), id);
    // The edit to type 1 adds a type-16 row.
    EXPECT_EQ(history(12).last(), (QVariantList{16, QStringLiteral("EDITAR DADOS DE FERIA %1").arg(id), Operator}));

    // The documents' view carries the start date and the identity card.
    EXPECT_EQ(Db::toDate(scalar(QStringLiteral("SELECT StartDate FROM VwFerias WHERE ID = ?"), {id})), QDate(2019, 3, 1));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Bilhete FROM VwFerias WHERE ID = ?"), {id}).isValid());
}

TEST_P(LeaveSaveTest, AFailedHistoryInsertKeepsNoLeave)
{
    logIn();
    // The trigger syntax differs per engine; both forms abort every insert into EmployeeHistory
    // with the message "refused".
    if (engine() == Db::Engine::PostgreSQL) {
        exec(QStringLiteral("CREATE FUNCTION refuse_history() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "RAISE EXCEPTION 'refused'; END $$"));
        exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON EmployeeHistory FOR EACH ROW EXECUTE FUNCTION refuse_history()"));
    } else {
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON EmployeeHistory BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    QString error;
    // Type 3 writes history, so the refused insert makes the save return 0. No Ferias row survives
    // it either.
    EXPECT_EQ(Leave::save(leave(3), true, QDate(2024, 6, 20), &error), 0);
    EXPECT_TRUE(error.contains(QStringLiteral("refused"))) << qPrintable(error);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ferias")).toInt(), 0);

    // A leave of a type without history is still saved; an edit of a vanished leave is refused.
    exec(QStringLiteral("INSERT INTO FeriaType (ID, Name) VALUES (6, 'Outra')"));
    // The trigger is still in place, so this save succeeding shows that type 6 writes no history.
    EXPECT_GT(Leave::save(leave(6), true, QDate(2024, 6, 20), &error), 0) << qPrintable(error);
    Leave::Record gone = leave(5);
    gone.id = 999;
    // No leave has ID 999, so the edit returns 0, and the count of 1 shows nothing was inserted
    // instead.
    EXPECT_EQ(Leave::save(gone, false, QDate(2024, 6, 20), &error), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ferias")).toInt(), 1);
}

HR_INSTANTIATE_ENGINES(LeaveSaveTest);

// ---- the leave editor and the leave list, offscreen ----

#include "FrmEmpFeria.h"
#include "FrmFeriaEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

class FrmFeriaEditorTest : public LifecycleFixture {
protected:
    // Fills every field a valid save needs, choosing the type by its ID.
    static void fillValid(FrmFeriaEditor &d, int type)
    {
        d.CboType->setCurrentIndex(d.CboType->findData(type));
        d.DtFromDate->setDate(QDate(2025, 3, 10));
        d.DtToDate->setDate(QDate(2025, 3, 14));
        d.TxtDays->setText(QStringLiteral("5"));
        d.TxtNote->setPlainText(QStringLiteral("Férias anuais"));
    }
};

TEST_P(FrmFeriaEditorTest, NewLeaveDefaultsAndOnlyOperatorEditsMoveTheToDate)
{
    logIn();
    FrmFeriaEditor d;
    d.setEmployeeID(12);
    d.setIsNew(true);
    d.load(QStringLiteral("Ana Silva"));
    // New leaves start on the fixed clock's date, 20/06/2024, from 08:00 to 18:00.
    EXPECT_EQ(d.DtFromDate->date(), QDate(2024, 6, 20));
    EXPECT_EQ(d.DtToDate->date(), QDate(2024, 6, 20));
    EXPECT_EQ(d.DtFromTime->time(), QTime(8, 0));
    EXPECT_EQ(d.DtToTime->time(), QTime(18, 0));
    for (const QTimeEdit *t : {d.DtFromTime, d.DtToTime})
        EXPECT_EQ(t->displayFormat(), WallClock::timeFormat()) << "a leave period is shown to the minute";
    EXPECT_EQ(d.CboType->currentIndex(), -1);
    EXPECT_TRUE(d.TxtDays->text().isEmpty());
    EXPECT_TRUE(d.TxtNote->toPlainText().isEmpty());
    EXPECT_FALSE(d.ChkJustificada->isChecked());
    EXPECT_EQ(d.chosenEmployee(), 12);

    d.show();
    d.TxtDays->setText(QStringLiteral("9"));
    // Text set by code does not move the To date.
    EXPECT_EQ(d.DtToDate->date(), QDate(2024, 6, 20)) << "a programmatic fill moves nothing";
    d.TxtDays->clear();
    QTest::keyClicks(d.TxtDays, QStringLiteral("5"));
    // Typing 5 days gives From + 5 − 1: 20/06 + 4 = 24/06.
    EXPECT_EQ(d.DtToDate->date(), QDate(2024, 6, 24));
    QTest::keyClick(d.TxtDays, Qt::Key_Backspace);
    // Deleting the digit leaves no days, i.e. From + 0 − 1 = 19/06.
    EXPECT_EQ(d.DtToDate->date(), QDate(2024, 6, 19)) << "no days: the day before";

    // Enter and Esc neither save nor close.
    QTest::keyClick(&d, Qt::Key_Return);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ferias")).toInt(), 0);
}

TEST_P(FrmFeriaEditorTest, ChecksInOrderAndSavesForTheChosenEmployee)
{
    logIn();
    TestPrompter prompter;
    FrmFeriaEditor d;
    d.setEmployeeID(12);
    d.setIsNew(true);
    d.load(QStringLiteral("Ana Silva"));
    QList<QVariantList> events;
    QObject::connect(&d, &FrmFeriaEditor::SaveComplete, &d,
                     [&](int id, int emp, const QString &name, const QString &from, const QString &to, const QString &type,
                         bool done, int typeId, bool isNew) {
                         events.append({id, emp, name, from, to, type, done, typeId, isNew});
                     });
    // With no type chosen, OK returns without any prompt.
    d.CmdOK_Click();
    EXPECT_TRUE(prompter.shown.isEmpty()) << "no type: silent";
    fillValid(d, 2);
    d.TxtNote->clear();
    // With a type but no note, the prompt comes and nothing is saved.
    d.CmdOK_Click();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Description is required.")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ferias")).toInt(), 0);

    d.TxtNote->setPlainText(QStringLiteral("Férias anuais"));
    // Choosing another employee makes the save go to 112, not to the 12 the editor was loaded
    // with.
    d.OBjEmp_SelectComplete(112, QStringLiteral("Bruno Costa"));
    d.ChkJustificada->setChecked(true);
    d.CmdOK_Click();
    ASSERT_EQ(events.size(), 1);
    const int id = events[0][0].toInt();
    // The payload is the new ID, employee ID and name, the From and To as dd/MM/yyyy HH:mm, the
    // type name, the justified flag, the type ID and the new flag.
    EXPECT_EQ(events[0],
              (QVariantList{id, 112, QStringLiteral("Bruno Costa"), QStringLiteral("10/03/2025 08:00"),
                            QStringLiteral("14/03/2025 18:00"), d.CboType->itemText(d.CboType->findData(2)), true, 2, true}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT EmployeeID FROM Ferias WHERE ID = ?"), {id}).toInt(), 112)
        << "# changes the employee";
    EXPECT_EQ(d.FeriaID(), id);
}

TEST_P(FrmFeriaEditorTest, FrmEmpFeriaAppendsPrintsAndRereads)
{
    logIn();
    // Adds type 6, which the test expects neither to print a leave document nor to show Paid.
    exec(QStringLiteral("INSERT INTO FeriaType (ID, Name) VALUES (6, 'Outra')"));
    FrmEmpFeria w;
    w.setEmployeeID(12);
    w.ShowDialog(QStringLiteral("Ana Silva"));
    EXPECT_EQ(w.TBS->tabText(0), QStringLiteral("Ana Silva"));
    EXPECT_EQ(w.LV->topLevelItemCount(), 0);
    // Both are called with nothing selected and must return without effect.
    w.MnuEdit_Click(); // nothing selected: nothing happens
    w.PrintLeaveDocument();

    RecordingEngine engine;
    // The timer is queued before CmdInsert_Click so that it runs once the editor opened by the
    // insert is showing. It fills and confirms the editor, and rejects it if OK left it open, so
    // that CmdInsert_Click can return.
    const auto insertOfType = [&](int type, bool justified) {
        QTimer::singleShot(0, &w, [&, type, justified] {
            FrmFeriaEditor *e = w.editor();
            fillValid(*e, type);
            e->ChkJustificada->setChecked(justified);
            e->CmdOK_Click();
            if (e->isVisible())
                e->reject();
        });
        w.CmdInsert_Click();
    };
    // A justified type-2 leave appears selected with "Paid", and its leave document is previewed
    // once for the new ID.
    insertOfType(2, true);
    ASSERT_EQ(w.LV->topLevelItemCount(), 1);
    QTreeWidgetItem *row = w.LV->topLevelItem(0);
    EXPECT_TRUE(row->isSelected());
    EXPECT_EQ(row->text(5), QStringLiteral("Paid"));
    EXPECT_EQ(row->text(3), QStringLiteral("10/03/2025 08:00"));
    const int id = row->data(0, Qt::UserRole).toInt();
    ASSERT_EQ(engine.previews().size(), 1);
    EXPECT_TRUE(engine.previews()[0].templatePath.endsWith(QStringLiteral("Guia de feria.fr3")));
    const Reports::DataSet &printed = engine.previews()[0].rows;
    ASSERT_EQ(printed.rows.size(), 1);
    EXPECT_EQ(printed.rows[0][printed.indexOf(QStringLiteral("ID"))].toInt(), id);

    insertOfType(6, false);
    EXPECT_EQ(w.LV->topLevelItemCount(), 2);
    // An unjustified type-6 leave shows nothing in column 5 and prints nothing.
    EXPECT_EQ(w.LV->topLevelItem(1)->text(5), QString());
    EXPECT_EQ(engine.previews().size(), 1) << "type 6 prints nothing";

    // After a reread, column 5 shows the stored state: Done for the first leave, Pending for the
    // second.
    w.ShowDialog(QStringLiteral("Ana Silva"));
    ASSERT_EQ(w.LV->topLevelItemCount(), 2);
    EXPECT_EQ(w.LV->topLevelItem(0)->text(5), QStringLiteral("Done"));
    EXPECT_EQ(w.LV->topLevelItem(1)->text(5), QStringLiteral("Pending"));
    EXPECT_TRUE(w.LV->isColumnHidden(6));
}

HR_INSTANTIATE_ENGINES(FrmFeriaEditorTest);
