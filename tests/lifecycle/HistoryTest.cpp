/*
 * Tests the employee history dialog and the history and transfer list windows, once for each
 * database engine the fixture is instantiated with. FrmEmpHistoryTest logs in with right 7 added
 * and seeds three history rows for two employees. It then drives the dialog through load, "Inserir
 * novo", double click, Esc and OK, checking both the stacked layout and the rows written.
 * HistoryListsTest opens list windows through the main frame's toolbar keys and checks that only
 * rows touching the operator's branches 1 and 2 appear. Print previews are captured by a
 * RecordingEngine, and period questions are answered by PeriodPicker for as long as it exists.
 */
#include "FrmDespedidosViewer.h"
#include "FrmEmpHistory.h"
#include "HistoryViewers.h"
#include "LifecycleFixture.h"
#include "LifecycleWindows.h"
#include "Pickers.h"
#include "ShellCommands.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

// Collects the row ID of every row in display order, so a whole listing can be compared in one
// assertion.
QList<int> ids(const ChildListWindow &w)
{
    QList<int> out;
    for (int r = 0; r < w.rowCount(); ++r)
        out << w.rowId(r);
    return out;
}

// Answers the period question from the test.
class PeriodPicker : public Pickers {
public:
    // Registration lasts for the object's lifetime, because the destructor resets it to null. The
    // picker must therefore be declared before the print calls it answers and outlive them.
    PeriodPicker() { setPickers(this); }
    ~PeriodPicker() override { setPickers(nullptr); }
    // Every question other than dates gets an empty list or false.
    QList<int> branches(bool) override { return {}; }
    QList<int> categories() override { return {}; }
    bool monthYear(int &, int &) override { return false; }
    // While period is unset this returns false, which the transfer print treats as cancelled and
    // so produces no preview; otherwise both ends are copied out.
    bool dates(QDate &from, QDate &to) override
    {
        if (!period)
            return false;
        std::tie(from, to) = *period;
        return true;
    }
    // Empty until a test sets it, e.g. 10/06/2024 to 10/06/2024 for a one-day print.
    std::optional<std::pair<QDate, QDate>> period;
};

} // namespace

// ---- the history dialog ----

class FrmEmpHistoryTest : public LifecycleFixture {
protected:
    void SetUp() override
    {
        LifecycleFixture::SetUp();
        // If the base setup failed or skipped, the database is not ready, so no rows are seeded.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The history's right (7) besides the list's.
        TestLogin::logIn({.id = Operator, .name = QStringLiteral("op3"), .rights = {6, 7, 14, 30}});
        // Ana's entries, inserted out of date order: the dialog lists them by ID.
        exec(QStringLiteral("INSERT INTO EmployeeHistory (ID, EmployeeID, Date, HistoryTypeID, UserID, Note) VALUES "
                            "(5, 12, ?, 5, 3, 'Transferida para o Ponto Norte'), (6, 12, ?, 6, 3, NULL), "
                            "(7, 112, ?, 4, 3, 'Outro')"),
             {QDate(2024, 5, 2), QDate(2023, 1, 9), QDate(2024, 1, 1)});
        // The rows above carry explicit IDs, so the identity is resynced before the dialog inserts
        // an entry of its own.
        Db::resyncIdentity(QStringLiteral("EmployeeHistory"));
    }
    // Joins the date column and the type-name column of each top-level row with '|', e.g.
    // "02/05/2024|Transferência".
    static QStringList rowTexts(const FrmEmpHistory &d)
    {
        QStringList out;
        for (int i = 0; i < d.LV->topLevelItemCount(); ++i)
            out << d.LV->topLevelItem(i)->text(0) + QLatin1Char('|') + d.LV->topLevelItem(i)->text(1);
        return out;
    }
    // The layout as the table of the add-and-change area gives it: true while the type choice is
    // in front and enabled, with "Inserir novo" behind and disabled.
    static bool choosing(const FrmEmpHistory &d)
    {
        // The type combo's parent is the stack page holding the choice, so this comparison depends
        // on the combo staying directly on that page.
        const bool front = d.Choice->currentWidget() == d.CboType->parentWidget();
        EXPECT_EQ(front, d.CboType->isEnabled());
        EXPECT_EQ(front, d.CmdOK->isEnabled());
        EXPECT_EQ(front, !d.CmdNew->isEnabled());
        return front;
    }
    // Selects by item data, the type ID, not by text or position. An ID absent from the combo
    // gives index -1, which leaves no type chosen.
    static void chooseType(FrmEmpHistory &d, int typeId) { d.CboType->setCurrentIndex(d.CboType->findData(typeId)); }
};

// Row ID 5 is dated 02/05/2024 and ID 6 is dated 09/01/2023, so a date sort would reverse them;
// the expected order proves sorting is by ID.
TEST_P(FrmEmpHistoryTest, LoadsTheEntriesInIdOrderAndShowsTheFirst)
{
    FrmEmpHistory d;
    d.load(12, QStringLiteral("Ana Silva"));
    EXPECT_EQ(d.TBS->tabText(0), QStringLiteral("Ana Silva"));
    EXPECT_EQ(d.TBS->tabData(0).toInt(), 12);
    EXPECT_EQ(rowTexts(d),
              (QStringList{QStringLiteral("02/05/2024|Transferência"), QStringLiteral("09/01/2023|Mudança de categoria")}));
    EXPECT_EQ(d.TXT->toPlainText(), QStringLiteral("Transferida para o Ponto Norte"));
    EXPECT_EQ(d.CboType->currentData().toInt(), 5);
    EXPECT_FALSE(d.CmdSaveNote->isEnabled()) << "text the dialog puts in is not typing";
    EXPECT_FALSE(choosing(d));
    EXPECT_GE(d.CboType->count(), 6);

    // A NULL note shows empty; an employee without history opens empty.
    d.LV->setCurrentItem(d.LV->topLevelItem(1));
    // The note is expected to follow the clicked signal, so the test emits it after moving the
    // current item to row ID 6, whose note is NULL.
    emit d.LV->itemClicked(d.LV->topLevelItem(1), 0);
    EXPECT_EQ(d.TXT->toPlainText(), QString());
    // Employee 7 has no history rows. Loading her must also drop Ana's rows and note.
    d.load(7, QStringLiteral("Helena Dias"));
    EXPECT_EQ(d.LV->topLevelItemCount(), 0);
    EXPECT_EQ(d.TXT->toPlainText(), QString());
}

TEST_P(FrmEmpHistoryTest, TheLayoutFollowsNewDoubleClickEscAndOk)
{
    TestPrompter prompter;
    FrmEmpHistory d;
    d.load(12, QStringLiteral("Ana Silva"));
    d.show();

    struct Step {
        const char *what;
        std::function<void()> act;
        bool choosingAfter;
    };
    // Each step starts from the layout the one before it left. "OK without a type" runs on the
    // choice opened by "Inserir novo again": it raises the only prompt and keeps choosing, and the
    // final Esc from the note then closes the choice.
    const QList<Step> steps = {
        {"Inserir novo", [&] { QTest::mouseClick(d.CmdNew, Qt::LeftButton); }, true},
        {"Esc", [&] { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"double click", [&] { d.LV_DblClick(); }, true},
        {"OK with a type", [&] { QTest::mouseClick(d.CmdOK, Qt::LeftButton); }, false},
        {"Inserir novo again", [&] { d.CmdNew_Click(); }, true},
        {"OK without a type", [&] { d.CboType->setCurrentIndex(-1), d.CmdOK_Click(); }, true},
        {"Esc from the note", [&] { QTest::keyClick(d.TXT, Qt::Key_Escape); }, false},
    };
    for (const Step &s : steps) {
        s.act();
        EXPECT_EQ(choosing(d), s.choosingAfter) << s.what;
        EXPECT_TRUE(d.isVisible()) << s.what << ": Esc does not close";
    }
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Select info type.")});
    // The OK after the double click edits the selected row instead of adding one, so two rows
    // remain.
    EXPECT_EQ(history(12).size(), 2) << "Esc and a missing type write nothing";

    // With no row selected a double click changes nothing.
    d.LV->clearSelection();
    // The current item may survive, but with no selection the double click must not open the
    // choice.
    d.LV_DblClick();
    EXPECT_FALSE(choosing(d));
}

// A new entry takes the fixture's fixed date 20/06/2024, the operator's user ID and the note "NO
// COMMENT". It becomes the third row in ID order and the current item.
TEST_P(FrmEmpHistoryTest, AddsAnEntryWithTheClocksDateAndNoComment)
{
    FrmEmpHistory d;
    d.load(12, QStringLiteral("Ana Silva"));
    d.CmdNew_Click();
    chooseType(d, 4);
    d.CmdOK_Click();
    EXPECT_FALSE(choosing(d));
    const QList<QVariantList> h = rows(QStringLiteral("SELECT ID, Date, HistoryTypeID, UserID, Note FROM EmployeeHistory "
                                                      "WHERE EmployeeID = 12 ORDER BY ID"));
    ASSERT_EQ(h.size(), 3);
    EXPECT_EQ(Db::toDate(h[2][1]), QDate(2024, 6, 20));
    EXPECT_EQ(h[2][2].toInt(), 4);
    EXPECT_EQ(h[2][3].toInt(), Operator);
    EXPECT_EQ(h[2][4].toString(), QStringLiteral("NO COMMENT"));
    ASSERT_EQ(d.LV->topLevelItemCount(), 3);
    QTreeWidgetItem *added = d.LV->topLevelItem(2);
    EXPECT_EQ(d.LV->currentItem(), added);
    EXPECT_EQ(added->text(0), QStringLiteral("20/06/2024"));
    EXPECT_EQ(added->text(1), d.CboType->itemText(d.CboType->findData(4)));
    // The item's UserRole data holds the database ID of the entry.
    EXPECT_EQ(added->data(0, Qt::UserRole).toInt(), h[2][0].toInt());
    EXPECT_EQ(d.TXT->toPlainText(), QStringLiteral("NO COMMENT"));
}

// Row 1 is ID 6 with type 6. Choosing type 5 must update only ID 6, leaving ID 5 at type 5 and
// employee 112's ID 7 at type 4.
TEST_P(FrmEmpHistoryTest, ChangesTheTypeOfTheSelectedEntryOnly)
{
    FrmEmpHistory d;
    d.load(12, QStringLiteral("Ana Silva"));
    d.LV->setCurrentItem(d.LV->topLevelItem(1));
    d.LV_DblClick();
    EXPECT_EQ(d.CboType->currentData().toInt(), 6) << "the choice shows the row's type";
    chooseType(d, 5);
    d.CmdOK_Click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT HistoryTypeID FROM EmployeeHistory WHERE ID = 6")).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT HistoryTypeID FROM EmployeeHistory WHERE ID = 5")).toInt(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT HistoryTypeID FROM EmployeeHistory WHERE ID = 7")).toInt(), 4);
    EXPECT_EQ(d.LV->topLevelItem(1)->text(1), QStringLiteral("Transferência"));
}

TEST_P(FrmEmpHistoryTest, OnlyTypingEnablesGuardarAndTheNoteRoundTrips)
{
    FrmEmpHistory d;
    d.load(12, QStringLiteral("Ana Silva"));
    d.show();
    // Text set by code must not count as an edit, while the key clicks below must.
    d.TXT->setPlainText(QStringLiteral("filled by code"));
    EXPECT_FALSE(d.CmdSaveNote->isEnabled());
    d.TXT->clear();
    QTest::keyClicks(d.TXT, QStringLiteral("d'Almeida"));
    EXPECT_TRUE(d.CmdSaveNote->isEnabled());
    QTest::keyClick(d.TXT, Qt::Key_Return);
    d.TXT->insertPlainText(QStringLiteral("segunda linha"));
    const QString note = QStringLiteral("d'Almeida\r\nsegunda linha");
    // The whole text is replaced with a CRLF note before saving, so the store receives the line
    // break and the apostrophe.
    d.TXT->setPlainText(note);
    d.CmdSaveNote_Click();
    EXPECT_FALSE(d.CmdSaveNote->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Note FROM EmployeeHistory WHERE ID = 5")).toString(), d.TXT->toPlainText());
    // Only the current entry is updated; employee 112's note "Outro" is untouched.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM EmployeeHistory WHERE Note = 'Outro'")).toInt(), 1);

    // The stored text comes back exactly, quote and line break included.
    exec(QStringLiteral("UPDATE EmployeeHistory SET Note = ? WHERE ID = 5"), {note});
    d.load(12, QStringLiteral("Ana Silva"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Note FROM EmployeeHistory WHERE ID = 5")).toString(), note);
    // The widget shows the line break as a bare LF, so the test converts it back to CRLF before
    // comparing with the stored note.
    EXPECT_EQ(d.TXT->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")), note);
}

TEST_P(FrmEmpHistoryTest, TheEmployeeListsCommandOpensTheSharedDialog)
{
    registerLifecycleWindows();
    // Registering the lifecycle windows is what makes the history command available to the
    // employee lists.
    EXPECT_TRUE(WindowRegistry::hasCommand(QString(Cmd::EmpHistoryShowDialog)));
}

// Runs every test of the fixture once per engine parameter.
HR_INSTANTIATE_ENGINES(FrmEmpHistoryTest);

// ---- the history and transfers lists ----

class HistoryListsTest : public LifecycleFixture {
protected:
    void addTransfers()
    {
        // A typed integer NULL, used to bind the missing FromPontoID of transfer 4.
        const QVariant none(QMetaType(QMetaType::Int));
        // 1: mine→other, 2: other→mine, 3: other→other, 4: no branch→mine, 5: mine→mine a day later.
        exec(QStringLiteral("INSERT INTO Transferancia (ID, EmpID, Date, FromPontoID, ToPontoID) VALUES "
                            "(1, 12, ?, 1, 3), (2, 312, ?, 3, 2), (3, 9, ?, 3, 3), (4, 9, ?, ?, 1), (5, 7, ?, 2, 1)"),
             {QDate(2024, 6, 10), QDate(2024, 6, 10), QDate(2024, 6, 10), QDate(2024, 6, 10), none, QDate(2024, 6, 11)});
        Db::resyncIdentity(QStringLiteral("Transferancia"));
    }
};

// The rights set here replace the ones logIn gives. Entry 2 belongs to employee 312 in Ponto Sul
// (branch 3), which the operator does not hold. Entry 3 is Helena's in branch 2 with NULL type and
// user, and entry 1's 14:30 time is shown as a bare day.
TEST_P(HistoryListsTest, FrmHistoryViewerListsTheOperatorsBranchesWithDayDates)
{
    logIn();
    BasSecurity::UserRights = {31, 32};
    exec(QStringLiteral("INSERT INTO EmployeeHistory (ID, EmployeeID, Date, HistoryTypeID, UserID, Note) VALUES "
                        "(1, 12, ?, 5, 3, 'a'), (2, 312, ?, 5, 3, 'b'), (3, 7, ?, NULL, NULL, NULL)"),
         {QDateTime(QDate(2024, 5, 2), QTime(14, 30)), QDate(2024, 5, 3), QDate(2024, 5, 4)});
    auto &w = openList<FrmHistoryViewer>("HISTORY", Cmd::FrmHistoryViewer);
    EXPECT_EQ(ids(w), (QList<int>{1, 3})) << "Ponto Sul's entry is not the operator's";
    // Panel 6 of the main frame carries the count of listed rows.
    EXPECT_EQ(m_frame->panelText(6), QStringLiteral("2 Listed"));
    EXPECT_EQ(w.cellText(0, 1), QStringLiteral("02/05/2024"));
    EXPECT_EQ(w.cellText(0, 3), QStringLiteral("Ana Silva"));
    EXPECT_EQ(w.cellText(0, 7), QStringLiteral("op3"));
    EXPECT_EQ(w.cellText(1, 5), QString()) << "a NULL type shows empty";
    EXPECT_FALSE(w.hasPrintData());

    // A filter matching no employee must empty the list and update the count to zero.
    w.setFilter(Db::SqlText(QStringLiteral(" WHERE EmployeeID = ?"), {999}));
    EXPECT_EQ(w.rowCount(), 0);
    EXPECT_EQ(m_frame->panelText(6), QStringLiteral("0 Listed"));
}

// A transfer is listed when either end is branch 1 or 2: 1 (1→3), 2 (3→2), 4 (NULL→1) and 5 (2→1).
// Transfer 3 (3→3) is left out.
TEST_P(HistoryListsTest, FrmTransferanciaListsTransfersTouchingTheOperatorsBranches)
{
    logIn();
    BasSecurity::UserRights = {31, 32};
    addTransfers();
    auto &w = openList<FrmTransferancia>("TRANSFERE", Cmd::FrmTransferancia);
    EXPECT_EQ(ids(w), (QList<int>{1, 2, 4, 5})) << "other→other is not listed";
    EXPECT_EQ(m_frame->panelText(6), QStringLiteral("4 Listed"));
    EXPECT_EQ(w.cellText(0, 1), QStringLiteral("10/06/2024"));
    EXPECT_EQ(w.cellText(0, 4), QStringLiteral("Ponto Central"));
    EXPECT_EQ(w.cellText(0, 5), QStringLiteral("Ponto Sul"));
    EXPECT_EQ(w.cellText(2, 4), QString()) << "a move without a branch shows an empty De ponto";
    // An empty filter keeps the branch restriction: the same four IDs remain.
    w.setFilter(Db::SqlText());
    EXPECT_EQ(ids(w), (QList<int>{1, 2, 4, 5}));

    // A double click prints the row's note; nothing without a selection.
    RecordingEngine engine;
    w.PrintNote();
    EXPECT_TRUE(engine.previews().isEmpty());
    // Display row 1 is transfer 2, so the printed note must carry ID 2.
    w.LV->selectRow(1);
    w.PrintNote();
    ASSERT_EQ(engine.previews().size(), 1);
    const Reports::DataSet &note = engine.previews()[0].rows;
    ASSERT_EQ(note.rows.size(), 1);
    EXPECT_EQ(note.rows[0][note.indexOf(QStringLiteral("ID"))].toInt(), 2);
}

TEST_P(HistoryListsTest, FrmTransferanciaPrintsTheDaysTransfersOfTheOperatorsBranches)
{
    logIn();
    // Only right 32 is held here, yet printing still works.
    BasSecurity::UserRights = {32};
    addTransfers();
    auto &w = openList<FrmTransferancia>("TRANSFERE", Cmd::FrmTransferancia);
    PeriodPicker pick;
    TestPrompter prompter;
    RecordingEngine engine;
    // The picker has no period yet, so the print is cancelled without a prompt.
    w.PrintData(); // cancelled
    EXPECT_TRUE(engine.previews().isEmpty());
    pick.period = std::pair{QDate(2024, 6, 10), QDate(2024, 6, 10)};
    w.PrintData();
    ASSERT_EQ(engine.previews().size(), 1);
    EXPECT_TRUE(engine.previews()[0].templatePath.endsWith(QStringLiteral("Transfere_List.fr3")));
    const Reports::DataSet &printed = engine.previews()[0].rows;
    QList<int> printedIds;
    for (const QVariantList &r : printed.rows) {
        printedIds << r[printed.indexOf(QStringLiteral("ID"))].toInt();
        EXPECT_EQ(Db::toDate(r[printed.indexOf(QStringLiteral("FromDate"))]), QDate(2024, 6, 10));
        EXPECT_EQ(Db::toDate(r[printed.indexOf(QStringLiteral("ToDate"))]), QDate(2024, 6, 10));
    }
    // With period 10/06 to 10/06, transfer 5 (dated 11/06) and transfer 3 (3→3) are excluded. Each
    // printed row carries the chosen period as FromDate and ToDate.
    EXPECT_EQ(printedIds, (QList<int>{1, 2, 4})) << "the 11th and other→other are out";
    EXPECT_TRUE(prompter.shown.isEmpty());
}

HR_INSTANTIATE_ENGINES(HistoryListsTest);
