/*
 * Tests of the attendance viewer window as an operator drives it through its buttons, keys, mouse
 * clicks and public slots, checked against the fixture's branches, employees and records. Opening
 * resets the interval and the branch ticks. Ticking branches with a department and category chosen
 * decides the listed employees, and showing records fills the record model that searching,
 * deleting and the editor then act on. A TestPrompter records each message box and gives the
 * prepared answer, and whenModal queues a callback so a modal editor can be checked and closed
 * while the test waits in the call that opened it. Rights decide the menus and every operation,
 * and the frame's menu state must survive a modal dialog.
 */
#include "AttendanceFixture.h"
#include "AttendanceRecordModel.h"
#include "AttendanceViewerLogic.h"
#include "FrmAttendanceEditor.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFont>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

using namespace AttendanceViewerLogic;

namespace {

// Chooses the combo entry whose item data is id; no id chooses the appended "all" entry.
void choose(QComboBox *combo, std::optional<int> id)
{
    // The "all" entry is taken to be the last one, so an absent id selects it by index and not by
    // its item data.
    if (!id) {
        combo->setCurrentIndex(combo->count() - 1);
        return;
    }
    // The last entry is left out so the "all" entry never matches by its data. An id found twice
    // ends on its last match, and an id not present leaves the current entry as it was.
    for (int i = 0; i < combo->count() - 1; ++i)
        if (combo->itemData(i).toInt() == *id)
            combo->setCurrentIndex(i);
}

// The ids are sorted so that comparisons do not depend on the order in which rows were selected.
// An employee with two selected records appears twice.
QList<int> selectedRecordEmployees(const FrmAttendanceViewer &v)
{
    QList<int> out;
    for (const QModelIndex &i : v.LvRecord->selectionModel()->selectedRows())
        out << v.recordModel()->row(i.row()).employeeId;
    std::sort(out.begin(), out.end());
    return out;
}

// Runs f once the next modal window is up (the manual record editor).
void whenModal(std::function<void(FrmAttendanceEditor *)> f)
{
    // The zero timeout runs once control returns to an event loop, which is the modal loop the
    // code under test starts. It must therefore be called before the call that opens the editor. f
    // is captured by value because the lambda outlives this function.
    QTimer::singleShot(0, [f] {
        auto *e = qobject_cast<FrmAttendanceEditor *>(QApplication::activeModalWidget());
        // Any other modal widget is closed so that the test fails instead of hanging in its event
        // loop.
        if (!e) {
            ADD_FAILURE() << "no editor was shown";
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        f(e);
    });
}

} // namespace

class AttendanceViewerTest : public AttendanceFixture {};
// Each TEST_P of this suite runs once for every engine the macro instantiates.
HR_INSTANTIATE_ENGINES(AttendanceViewerTest);

TEST_P(AttendanceViewerTest, OpeningSetsTheIntervalAndEmptiesTheSelection)
{
    TestPrompter p;
    FrmAttendanceViewer &v = openViewer();
    EXPECT_EQ(v.Dt1->date(), QDate(2011, 9, 2));
    EXPECT_EQ(v.Dt2->date(), QDate(2011, 9, 7));
    ASSERT_EQ(v.LstPonto->count(), 2); // the operator's branches only
    EXPECT_EQ(v.LstPonto->item(0)->text(), QStringLiteral("Central"));
    EXPECT_EQ(v.LstPonto->item(1)->text(), QStringLiteral("Harbour"));
    for (int i = 0; i < v.LstPonto->count(); ++i)
        EXPECT_EQ(v.LstPonto->item(i)->checkState(), Qt::Unchecked);
    EXPECT_EQ(v.LV->topLevelItemCount(), 0);
    EXPECT_EQ(v.CboDepartment->currentText(), QStringLiteral("All departments"));
    EXPECT_EQ(v.CboCategory->currentText(), QStringLiteral("All Titles"));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Attendance of the employees"));
    EXPECT_GE(v.minimumWidth(), 867);

    // Opening again puts everything back, though the operator had changed it.
    tick(v, 1);
    v.Dt1->setDate(QDate(2011, 1, 1));
    ASSERT_GT(v.LV->topLevelItemCount(), 0);
    // Calling ShowDialog again on the open viewer must restore the defaults and empty the list.
    v.ShowDialog();
    EXPECT_EQ(v.Dt1->date(), QDate(2011, 9, 2));
    EXPECT_EQ(v.LstPonto->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(v.LV->topLevelItemCount(), 0);
    // On failure, the texts of any unexpected messages are printed joined by "|".
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(AttendanceViewerTest, TickedBranchesListTheirActiveEmployeesWithTheirGroups)
{
    FrmAttendanceViewer &v = openViewer();
    // Branch 1 alone lists 12 and 112. Ticking branch 2 adds its employees, 13 and 120, and the
    // comparison uses the sorted union.
    tick(v, 1);
    EXPECT_EQ(listedEmployees(v), (QList<int>{12, 112}));
    tick(v, 2);
    EXPECT_EQ(listedEmployees(v), (QList<int>{12, 13, 112, 120}));
    // The hidden column holds the group, "0" for none.
    QHash<int, QString> groups;
    // Maps each employee id, taken from column 0's UserRole, to the hidden group column's text.
    for (int i = 0; i < v.LV->topLevelItemCount(); ++i)
        groups.insert(v.LV->topLevelItem(i)->data(0, Qt::UserRole).toInt(), v.LV->topLevelItem(i)->text(3));
    EXPECT_EQ(groups.value(13), QStringLiteral("0"));
    EXPECT_EQ(groups.value(120), QStringLiteral("2"));
    EXPECT_TRUE(v.LV->isColumnHidden(3));
    // Unticking every branch must empty the list, not just stop adding to it.
    tick(v, 1, false);
    tick(v, 2, false);
    EXPECT_EQ(v.LV->topLevelItemCount(), 0);
}

TEST_P(AttendanceViewerTest, CheckAllReadsOnceAndUncheckAllNever)
{
    FrmAttendanceViewer &v = openViewer();
    // The read counter proves that check-all makes one read for all branches, not one read per
    // branch, and that uncheck-all clears the list without reading.
    const int before = v.employeeReads();
    v.CmdCheckPonto->click();
    EXPECT_EQ(v.employeeReads(), before + 1);
    EXPECT_EQ(listedEmployees(v), (QList<int>{12, 13, 112, 120}));
    v.CmdUnchekPonto->click();
    EXPECT_EQ(v.employeeReads(), before + 1);
    EXPECT_EQ(v.LV->topLevelItemCount(), 0);
    for (int i = 0; i < v.LstPonto->count(); ++i)
        EXPECT_EQ(v.LstPonto->item(i)->checkState(), Qt::Unchecked);
}

TEST_P(AttendanceViewerTest, BranchesDepartmentAndCategoryChooseTheEmployees)
{
    struct Case {
        QList<int> branches;
        std::optional<int> department;
        std::optional<int> category;
        QList<int> expected;
    };
    // An empty optional chooses the "all" entry. For example, {1, 2} with department 1 keeps 12
    // and 120, and adding category 10000 to department 10000 leaves only 112. No ticked branch
    // lists nobody.
    const QList<Case> cases{
        {{1}, {}, {}, {12, 112}},
        {{2}, {}, {}, {13, 120}},
        {{1, 2}, 1, {}, {12, 120}},
        {{1, 2}, 10000, {}, {13, 112}}, // 10000 is a department like any other
        {{1, 2}, {}, 10000, {112, 120}},
        {{1, 2}, {}, 1, {12, 13}},
        {{1, 2}, 10000, 10000, {112}},
        {{2}, 1, 1, {}},
        {{}, {}, {}, {}},
    };
    FrmAttendanceViewer &v = openViewer();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "branches " << c.branches.size() << " department " << c.department.value_or(-1)
                                        << " category " << c.category.value_or(-1));
        // Unchecking first keeps ticks from the previous case from leaking in. The filters are
        // chosen before ticking so that the read made on each tick already sees them.
        v.CmdUnchekPonto->click();
        choose(v.CboDepartment, c.department);
        choose(v.CboCategory, c.category);
        for (int b : c.branches)
            tick(v, b);
        EXPECT_EQ(listedEmployees(v), c.expected);
    }
    // The employee query binds its values and keeps to the operator's branches.
    const std::optional<Db::SqlText> sql = employeeQuery({{1, 3}, 4, std::nullopt}, Operator);
    ASSERT_TRUE(sql);
    EXPECT_EQ(sql->params, (QVariantList{Operator, 4}));
    // An empty branch list gives no query at all, whatever the department and category.
    EXPECT_FALSE(employeeQuery({{}, 4, 5}, Operator));
}

TEST_P(AttendanceViewerTest, HeaderClicksReverseTheSortEachTime)
{
    FrmAttendanceViewer &v = openViewer();
    v.CmdCheckPonto->click();
    const auto firstName = [&v] { return v.LV->topLevelItem(0)->text(0); };
    // The click lands 5 pixels into section 0, halfway down the header, which sorts by the first
    // column.
    QTest::mouseClick(v.LV->header()->viewport(), Qt::LeftButton, {},
                      QPoint(v.LV->header()->sectionViewportPosition(0) + 5, v.LV->header()->height() / 2));
    const QString one = firstName();
    QTest::mouseClick(v.LV->header()->viewport(), Qt::LeftButton, {},
                      QPoint(v.LV->header()->sectionViewportPosition(0) + 5, v.LV->header()->height() / 2));
    const QString two = firstName();
    // The first sort direction is not fixed, so either ANA or Pedro Silva may come first. Each
    // click must reverse the order.
    EXPECT_NE(one, two);
    EXPECT_TRUE((one == QStringLiteral("ANA") && two == QStringLiteral("Pedro Silva")) ||
                (two == QStringLiteral("ANA") && one == QStringLiteral("Pedro Silva")))
        << qPrintable(one) << " " << qPrintable(two);
}

TEST_P(AttendanceViewerTest, ShowRecordsCoversEveryMinuteOfTheInterval)
{
    // 23:59:59 on the 4th and midnight on the 6th lie just outside a one-day interval on the 5th,
    // and 5 Sep 00:00 and 23:59 lie just inside it. Employee 120's record falls away because only
    // 12 is selected.
    addRecord(12, QDateTime(QDate(2011, 9, 4), QTime(23, 59, 59)));
    const int midnight = addRecord(12, QDateTime(QDate(2011, 9, 5), QTime(0, 0)), 5);
    const int late = addRecord(12, QDateTime(QDate(2011, 9, 5), QTime(23, 59)));
    addRecord(12, QDateTime(QDate(2011, 9, 6), QTime(0, 0)));
    addRecord(120, QDateTime(QDate(2011, 9, 5), QTime(9, 0)));

    TestPrompter p;
    FrmAttendanceViewer &v = openViewer();
    v.Dt1->setDate(QDate(2011, 9, 5));
    v.Dt2->setDate(QDate(2011, 9, 5));
    v.CmdCheckPonto->click();
    selectEmployees(v, {12});
    v.CmdShowData->click();
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    // Rows come in time order. The record added with 5 shows the terminal's note and seconds,
    // while the record without it shows the operator's signature and no seconds in its time.
    ASSERT_EQ(v.recordModel()->rowCount(), 2);
    const RecordRow terminal = v.recordModel()->row(0);
    const RecordRow manual = v.recordModel()->row(1);
    EXPECT_EQ(terminal.id, midnight);
    EXPECT_EQ(terminal.maquina, QStringLiteral("Entrada"));
    EXPECT_EQ(terminal.time, QStringLiteral("05/09/2011 00:00:00"));
    EXPECT_EQ(manual.id, late);
    EXPECT_EQ(manual.maquina, QStringLiteral("Manuel / Operator Seven"));
    EXPECT_EQ(manual.name, QStringLiteral("ANA"));
    EXPECT_EQ(manual.ponto, QStringLiteral("Central"));
    EXPECT_EQ(manual.category, QStringLiteral("Clerk"));

    // Bold rows, number and name in pure blue.
    const QModelIndex pass = v.recordModel()->index(0, AttendanceRecordModel::Pass);
    const QModelIndex ponto = v.recordModel()->index(0, AttendanceRecordModel::Ponto);
    EXPECT_EQ(pass.data().toString(), QStringLiteral("12"));
    EXPECT_TRUE(pass.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(pass.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_EQ(v.recordModel()->index(0, AttendanceRecordModel::Nome).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    EXPECT_FALSE(ponto.data(Qt::ForegroundRole).isValid());
    // Panel 6 of the frame's status bar reports the number of listed rows.
    EXPECT_EQ(frame().panelText(6), QStringLiteral("2 Listed"));
    EXPECT_TRUE(v.PB->isHidden());
}

TEST_P(AttendanceViewerTest, ShowRecordsRefusesAWrongIntervalAndAnEmptySelection)
{
    addRecord(12, QDateTime(QDate(2011, 9, 5), QTime(8, 0)));
    TestPrompter p;
    FrmAttendanceViewer &v = showRecordsOf({12});
    ASSERT_EQ(v.recordModel()->rowCount(), 1);

    // Dt1 after Dt2 is refused with an exclamation, and the model keeps the row it already had.
    v.Dt1->setDate(QDate(2011, 9, 8));
    v.ShowRecords();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Verifica data !")});
    EXPECT_EQ(p.shown.value(0).icon, MsgIcon::Exclamation);
    EXPECT_EQ(v.recordModel()->rowCount(), 1); // left as it was

    p.clear();
    v.Dt1->setDate(QDate(2011, 9, 2));
    // With no employee selected, the message is shown and the model is emptied.
    v.LV->clearSelection();
    v.ShowRecords();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("You have to select one employee at least.")});
    EXPECT_EQ(v.recordModel()->rowCount(), 0);

    p.clear();
    // Employee 13 has no records in the interval, which gives the no-data message.
    selectEmployees(v, {13});
    v.ShowRecords();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Nao a dados.")});

    // The edition changes only the wording of the messages. The checks stay the same.
    setEdition(Edition::Corlanth);
    p.clear();
    v.ShowRecords();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Nao ha dados.")});
    p.clear();
    v.LV->clearSelection();
    v.ShowRecords();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Você tem que selecionar pelo menos um empregado.")});
}

TEST_P(AttendanceViewerTest, FindDataSelectsByNumberOrName)
{
    // One record for each of the four employees on 5 Sep gives one row each once all branches are
    // checked.
    for (int e : {12, 112, 120, 13})
        addRecord(e, QDateTime(QDate(2011, 9, 5), QTime(8, 0)));
    FrmAttendanceViewer &v = openViewer();
    v.CmdCheckPonto->click();
    v.CmdCheck[1]->click();
    v.ShowRecords();
    ASSERT_EQ(v.recordModel()->rowCount(), 4);

    struct Case {
        const char *text;
        QList<int> selected;
        const char *box; // the search box afterwards
    };
    // The search matches a number by substring, so "12" finds 12, 112 and 120, and it matches a
    // name without regard to case, so "ana" finds ANA and Mariana Costa. With a match the box
    // reports the count. Blank text and text with no match clear the selection and leave the box
    // as typed.
    const QList<Case> cases{
        {"12", {12, 112, 120}, "3 entry found for 12"},
        {"ana", {12, 112}, "2 entry found for ana"},
        {"  ", {}, "  "},
        {"SANTOS", {13}, "1 entry found for SANTOS"},
        {"999", {}, "999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Everything is selected first, which proves that FindData also clears an earlier
        // selection.
        v.LvRecord->selectAll();
        frame().TXT->setText(QString::fromUtf8(c.text));
        v.FindData(QString::fromUtf8(c.text));
        EXPECT_EQ(selectedRecordEmployees(v), c.selected);
        EXPECT_EQ(frame().TXT->text(), QString::fromUtf8(c.box));
    }
}

TEST_P(AttendanceViewerTest, DeleteRemovesTheSelectedRecordsInOneStatement)
{
    QList<int> ids;
    for (int h : {8, 12, 14, 18})
        ids << addRecord(12, QDateTime(QDate(2011, 9, 5), QTime(h, 0)));
    TestPrompter p;
    FrmAttendanceViewer &v = showRecordsOf({12});
    ASSERT_EQ(v.recordModel()->rowCount(), 4);

    // Nothing selected: no question, nothing deleted.
    v.LvRecord->clearSelection();
    // Delete with an empty selection must not even ask.
    QTest::keyClick(v.LvRecord, Qt::Key_Delete);
    EXPECT_TRUE(p.shown.isEmpty());

    const auto selectRows = [&v](const QList<int> &rows) {
        v.LvRecord->clearSelection();
        for (int r : rows)
            v.LvRecord->selectionModel()->select(v.recordModel()->index(r, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    selectRows({0, 2, 3});
    // Answering No must leave all four rows in the database.
    p.answer(MsgAnswer::No);
    QTest::keyClick(v.LvRecord, Qt::Key_Delete);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Delete selected records?")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 4);

    p.clear();
    p.answer(MsgAnswer::Yes);
    // Answering Yes deletes rows 0, 2 and 3. Only the 12:00 record, ids[1], stays, both in the
    // table and in the model.
    QTest::keyClick(v.LvRecord, Qt::Key_Delete);
    EXPECT_EQ(p.shown.value(0).icon, MsgIcon::Question);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 1);
    // count() reads the first column of the first row, so here it returns the remaining ID.
    EXPECT_EQ(count(QStringLiteral("SELECT ID FROM Attendance")), ids[1]);
    ASSERT_EQ(v.recordModel()->rowCount(), 1);
    EXPECT_EQ(v.recordModel()->row(0).id, ids[1]);

    // The three numbers travel in one statement.
    const Db::SqlText del = deleteQuery({ids[0], ids[2], ids[3]});
    // The ids are written into the statement text rather than bound.
    EXPECT_EQ(del.text, QStringLiteral("DELETE FROM Attendance WHERE ID IN (%1,%2,%3)").arg(ids[0]).arg(ids[2]).arg(ids[3]));
}

// The record list is a list of rows: the arrows move in it, Tab goes on to the next control at
// once instead of walking its cells.
TEST_P(AttendanceViewerTest, TabLeavesTheRecordListAtOnce)
{
    for (int h : {8, 12, 14, 18})
        addRecord(12, QDateTime(QDate(2011, 9, 5), QTime(h, 0)));
    TestPrompter p;
    FrmAttendanceViewer &v = showRecordsOf({12});
    ASSERT_EQ(v.recordModel()->rowCount(), 4);
    // The window has to be active, or Tab cannot move focus anywhere.
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    v.LvRecord->setFocus(Qt::OtherFocusReason);
    v.LvRecord->setCurrentIndex(v.recordModel()->index(0, 0));
    QTest::keyClick(v.LvRecord, Qt::Key_Down);
    EXPECT_EQ(v.LvRecord->currentIndex().row(), 1);
    QTest::keyClick(v.LvRecord, Qt::Key_Tab);
    EXPECT_FALSE(v.LvRecord->hasFocus());
    // Leaving by Tab keeps row 1 as the current row.
    EXPECT_EQ(v.LvRecord->currentIndex(), v.recordModel()->index(1, 0));
    EXPECT_TRUE(p.shown.isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
}

TEST_P(AttendanceViewerTest, RightsDecideTheMenusAndEveryOperation)
{
    const int record = addRecord(12, QDateTime(QDate(2011, 9, 5), QTime(8, 0)));
    FrmMain &f = frame();
    QAction *ponto = f.toolButton(QStringLiteral("PONTO"));
    ASSERT_NE(ponto, nullptr);
    // Nine sets are tried: no rights, all rights, and each right from 20 to 26 alone.
    QList<QList<int>> sets{{}, allRights()};
    for (int r = 20; r <= 26; ++r)
        sets << QList<int>{r};
    for (const QList<int> &rights : sets) {
        QStringList names;
        for (int r : rights)
            names << QString::number(r);
        SCOPED_TRACE("rights " + names.join(QLatin1Char(',')).toStdString());
        const auto has = [&rights](int r) { return rights.contains(r); };
        // The operator logs in before the viewer opens, so each set of rights applies from the
        // start.
        logIn(rights);
        TestPrompter p;
        FrmAttendanceViewer &v = openViewer();
        // Activated hides the PONTO tool button and shows the Data menu for 23 and the options
        // menu for any of 20, 21 or 22, each item enabled by its own right. Deactivated undoes all
        // of this.
        v.Activated();
        EXPECT_FALSE(ponto->isVisible());
        EXPECT_EQ(f.MnuData->menuAction()->isVisible(), has(23));
        EXPECT_EQ(f.MnuAttendanceOptions->menuAction()->isVisible(), has(20) || has(21) || has(22));
        EXPECT_EQ(f.MnuReset->isEnabled(), has(20));
        EXPECT_EQ(f.MnuNormalise->isEnabled(), has(21));
        EXPECT_EQ(f.MnuGenerateDiscount->isEnabled(), has(22));
        EXPECT_EQ(BasMain::ActiveViewName, QStringLiteral("FrmAttendanceViewer"));

        // Each operation checks its own right.
        v.CmdCheckPonto->click();
        selectEmployees(v, {12});
        v.ShowRecords();
        ASSERT_EQ(v.recordModel()->rowCount(), 1);
        p.clear();
        // No is answered so that the Reset confirmation, shown only with right 20, changes
        // nothing.
        p.answer(MsgAnswer::No);
        v.Reset();
        EXPECT_EQ(p.shown.size(), has(20) ? 1 : 0);

        bool opened = false;
        // The callback is queued only when an editor should open. A queued callback with nothing
        // opening would report "no editor was shown".
        if (has(24))
            whenModal([&opened](FrmAttendanceEditor *e) {
                opened = true;
                e->CmdCancel->click();
            });
        v.LV_DblClick();
        EXPECT_EQ(opened, has(24));

        opened = false;
        v.LvRecord->setCurrentIndex(v.recordModel()->index(0, 0));
        if (has(25))
            whenModal([&opened](FrmAttendanceEditor *e) {
                opened = true;
                e->CmdCancel->click();
            });
        v.LvRecord_DblClick();
        EXPECT_EQ(opened, has(25));

        p.clear();
        p.answer(MsgAnswer::No);
        // With right 26 the question is asked and answered No, and without it nothing is asked.
        // Either way the record must still exist.
        v.LvRecord->selectAll();
        v.DeleteRecords();
        EXPECT_EQ(p.texts(), has(26) ? QStringList{QStringLiteral("Delete selected records?")} : QStringList{});
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE ID = ?"), {record}), 1);

        v.Deactivated();
        EXPECT_TRUE(ponto->isVisible());
        EXPECT_FALSE(f.MnuData->menuAction()->isVisible());
        EXPECT_FALSE(f.MnuAttendanceOptions->menuAction()->isVisible());
    }
}

TEST_P(AttendanceViewerTest, TheEditorAddsAndCorrectsRowsOfTheList)
{
    const int terminal = addRecord(12, QDateTime(QDate(2011, 9, 5), QTime(7, 58)), 5, 1);
    TestPrompter p;
    FrmAttendanceViewer &v = showRecordsOf({12});
    ASSERT_EQ(v.recordModel()->rowCount(), 1);

    // Add: the editor shows the employee's name and the work date.
    whenModal([](FrmAttendanceEditor *e) {
        EXPECT_EQ(e->TxtName->text(), QStringLiteral("ANA"));
        EXPECT_EQ(e->DtDate->date(), QDate(2011, 9, 7));
        e->DtDate->setDate(QDate(2011, 9, 6));
        e->DtTime->setTime(QTime(17, 30));
        e->CmdSave->click();
    });
    v.LV_DblClick();
    // The added record is appended as row 1, marked with the operator's signature and shown
    // without seconds.
    ASSERT_EQ(v.recordModel()->rowCount(), 2);
    const RecordRow added = v.recordModel()->row(1);
    EXPECT_EQ(added.employeeId, 12);
    EXPECT_EQ(added.name, QStringLiteral("ANA"));
    EXPECT_EQ(added.ponto, QStringLiteral("Central"));
    EXPECT_EQ(added.maquina, QStringLiteral("Manuel / Operator Seven"));
    EXPECT_EQ(added.time, QStringLiteral("06/09/2011 17:30"));
    EXPECT_FALSE(added.marked);
    EXPECT_EQ(count(QStringLiteral("SELECT EmployeeID FROM Attendance WHERE ID = ?"), {added.id}), 12);

    // Correct the terminal record.
    v.LvRecord->setCurrentIndex(v.recordModel()->index(0, 0));
    // Correcting the terminal record keeps its id and row count but replaces the terminal note
    // with the operator's signature.
    whenModal([](FrmAttendanceEditor *e) {
        EXPECT_EQ(e->DtTime->time(), QTime(7, 58));
        e->DtTime->setTime(QTime(8, 0));
        e->CmdSave->click();
    });
    v.LvRecord_DblClick();
    EXPECT_EQ(v.recordModel()->row(0).id, terminal);
    EXPECT_EQ(v.recordModel()->row(0).time, QStringLiteral("05/09/2011 08:00"));
    EXPECT_EQ(v.recordModel()->row(0).maquina, QStringLiteral("Manuel / Operator Seven"));
    EXPECT_EQ(v.recordModel()->rowCount(), 2);

    // A record deleted meanwhile: the message, and no editor.
    exec("DELETE FROM Attendance WHERE ID = ?", {terminal});
    p.clear();
    v.LvRecord_DblClick();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Nao a dados.")});
    EXPECT_FALSE(v.ObjSigna->isVisible());

    // Without a current employee a double-click on a record does nothing.
    v.LV->setCurrentItem(nullptr);
    p.clear();
    v.LvRecord_DblClick();
    EXPECT_TRUE(p.shown.isEmpty());
}

TEST_P(AttendanceViewerTest, EscapeClosesTheWindow)
{
    FrmAttendanceViewer &v = openViewer();
    auto *sub = qobject_cast<QMdiSubWindow *>(v.parentWidget());
    ASSERT_NE(sub, nullptr);
    ASSERT_TRUE(sub->isVisible());
    v.Activated();
    v.Dt1->setFocus();
    // Escape closes the MDI sub-window and deactivates the viewer, which hides the options menu
    // again.
    QTest::keyClick(v.Dt1, Qt::Key_Escape);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_FALSE(frame().MnuAttendanceOptions->menuAction()->isVisible());
}

TEST_P(AttendanceViewerTest, TheFrameOpensTheSharedViewerAndReachesItsReset)
{
    TestPrompter p;
    FrmMain &f = frame();
    // The frame's TESSIP button opens the viewer with its default interval. A second click reuses
    // the same registered instance.
    f.TB_ButtonClick(QStringLiteral("TESSIP"));
    auto *v = static_cast<FrmAttendanceViewer *>(WindowRegistry::existingListWindow(QStringLiteral("FrmAttendanceViewer")));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(BasMain::ActiveViewName, QStringLiteral("FrmAttendanceViewer"));
    EXPECT_EQ(v->Dt2->date(), QDate(2011, 9, 7));
    f.TB_ButtonClick(QStringLiteral("TESSIP"));
    EXPECT_EQ(WindowRegistry::existingListWindow(QStringLiteral("FrmAttendanceViewer")), v); // one shared instance

    v->CmdCheckPonto->click();
    selectEmployees(*v, {12});
    p.answer(MsgAnswer::No);
    // The registry reaches the viewer's Reset by name. It asks one Yes/No question, answered No
    // here.
    EXPECT_TRUE(WindowRegistry::run(QStringLiteral("FrmAttendanceViewer.Reset")));
    EXPECT_EQ(p.shown.size(), 1);
    EXPECT_EQ(p.shown.value(0).buttons, MsgButtons::YesNo);
}

// The attendance viewer's own toolbar and menu state (branch key hidden, Data and Options
// shown) holds while a modal dialog comes and goes over it.
class NewButton : public AttendanceFixture {};
// The suite runs once for each engine.
HR_INSTANTIATE_ENGINES(NewButton);

TEST_P(NewButton, TheAttendanceViewerKeepsItsMenusAfterAModalDialog)
{
    logIn(allRights());
    TestPrompter p;
    openViewer();
    FrmMain &f = frame();
    // Activation is asynchronous, so the test waits for the frame to become active and then 20 ms
    // more for pending events.
    const auto backInTheFrame = [&f] {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::qWait(20);
    };
    const auto expectViewerState = [&f](const char *when) {
        EXPECT_FALSE(f.toolButton(QStringLiteral("PONTO"))->isVisible()) << when;
        EXPECT_TRUE(f.MnuData->menuAction()->isVisible()) << when;
        EXPECT_TRUE(f.MnuAttendanceOptions->menuAction()->isVisible()) << when;
        EXPECT_EQ(BasMain::ActiveViewName, QStringLiteral("FrmAttendanceViewer")) << when;
    };
    backInTheFrame();
    expectViewerState("active");
    bool ran = false;
    // The timer fires inside d.exec()'s loop and closes the dialog, so exec returns. ran proves
    // that this happened.
    QTimer::singleShot(0, [&] {
        ran = true;
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    {
        // The scope destroys the dialog before the menu state is checked again.
        QDialog d(&f);
        d.exec();
    }
    EXPECT_TRUE(ran);
    backInTheFrame();
    expectViewerState("after a modal dialog");
}
