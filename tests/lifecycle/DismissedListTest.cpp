/*
 * Tests FrmDespedidosViewer, the list of dismissed employees: which rows it lists for the
 * operator's branches, its bound search, returning an employee to work, printing for
 * administrators over a chosen period, and the procedure that fills the print table.
 * ScriptedPickers answers the period and branch questions and registers itself through setPickers
 * for as long as it lives. ids() reads the listed row ids in order, and the fixture's select()
 * picks a row by its id.
 */
#include "ChildListWindow.h"
#include "DismissedData.h"
#include "FrmDespedidosViewer.h"
#include "LifecycleFixture.h"
#include "LifecycleWindows.h"
#include "Pickers.h"
#include "ShellCommands.h"

#include <QLineEdit>
#include <QTableView>

namespace {

// Answers the period and branch questions from the test.
class ScriptedPickers : public Pickers {
public:
    // Registering on construction and unregistering on destruction keeps the scripted answers
    // within the scope of one test.
    ScriptedPickers() { setPickers(this); }
    ~ScriptedPickers() override { setPickers(nullptr); }
    // Returns chosenBranches whatever the flag is; an empty list is how a test cancels the branch
    // question.
    QList<int> branches(bool) override { return chosenBranches; }
    QList<int> categories() override { return {}; }
    // The month and year question is always cancelled.
    bool monthYear(int &, int &) override { return false; }
    bool dates(QDate &from, QDate &to) override
    {
        // With no period set, the date question counts as cancelled and leaves from and to
        // untouched.
        if (!period)
            return false;
        from = period->first;
        to = period->second;
        return true;
    }
    std::optional<std::pair<QDate, QDate>> period;
    QList<int> chosenBranches;
};

QList<int> ids(const ChildListWindow &w)
{
    QList<int> out;
    for (int r = 0; r < w.rowCount(); ++r)
        out << w.rowId(r);
    return out;
}

} // namespace

class FrmDespedidosViewerTest : public LifecycleFixture {
protected:
    // Calls selectRow on each row whose id matches; an id that is not listed selects nothing.
    static void select(FrmDespedidosViewer &w, int id)
    {
        for (int r = 0; r < w.rowCount(); ++r)
            if (w.rowId(r) == id)
                w.LV->selectRow(r);
    }
};

TEST_P(FrmDespedidosViewerTest, ListsTheOperatorsBranchesOnlyAndSearchesBound)
{
    logIn();
    FrmDespedidosViewer &w = openDismissed();
    EXPECT_EQ(ids(w), (QList<int>{1, 3, 4})) << "Ponto Sul's dismissal is not the operator's";
    EXPECT_EQ(m_frame->panelText(6), QStringLiteral("3 Listed"));
    EXPECT_EQ(w.cellText(0, 1), QStringLiteral("01/03/2024"));
    EXPECT_EQ(w.cellText(0, 3), QStringLiteral("Carla Neto"));
    EXPECT_EQ(w.cellText(1, 7), QString()) << "a NULL note shows empty";
    // listRect keeps a 100-pixel margin on each side: 3000x2000 gives 2800x1800 at 100,100, and
    // 150x100, smaller than the margins, gives an empty rectangle rather than a negative one.
    EXPECT_EQ(ChildListWindow::listRect({3000, 2000}), QRect(100, 100, 2800, 1800));
    EXPECT_EQ(ChildListWindow::listRect({150, 100}), QRect(100, 100, 0, 0));

    // The quoted injection text matches nothing, which shows that the search text is bound as a
    // value and not spliced into the SQL.
    m_frame->TXT->setText(QStringLiteral("x' OR 1=1 --"));
    emit m_frame->TXT->returnPressed();
    EXPECT_EQ(w.rowCount(), 0);
    // The lowercase "neto" still finds rows 1 and 4, Carla Neto's among them.
    m_frame->TXT->setText(QStringLiteral("neto"));
    emit m_frame->TXT->returnPressed();
    EXPECT_EQ(ids(w), (QList<int>{1, 4}));
}

TEST_P(FrmDespedidosViewerTest, SendBackDeletesEveryDismissalOfTheEmployee)
{
    logIn();
    FrmDespedidosViewer &w = openDismissed();
    FrmDespedidosViewer::setOwnerPicker([] { return std::make_optional(std::pair{7, QStringLiteral("Helena Dias")}); });
    {
        // No at the first question, then no owner chosen: nothing happens.
        TestPrompter prompter;
        // Only one answer is queued: No stops at the first question, so exactly one message is
        // shown and nothing changes.
        prompter.answer(MsgAnswer::No);
        select(w, 1);
        w.SendBack();
        EXPECT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].text,
                  QStringLiteral("ten certesa que vais metter o funcionario despedido 'Carla Neto' a trabalhar novamente ?"));
    }
    {
        // A failing write changes nothing.
        refuseDismissalFlag();
        TestPrompter prompter;
        prompter.answer(MsgAnswer::Yes);
        prompter.answer(MsgAnswer::Yes);
        // No row is selected again here, so the selection of row 1 from the block above still
        // holds.
        w.SendBack();
        // The questions, then the list's own text alone: the engine's is only in the log.
        const QStringList texts = prompter.texts();
        ASSERT_EQ(texts.size(), 3) << qPrintable(texts.join(QLatin1Char('|')));
        EXPECT_EQ(texts[2], QStringLiteral("Operation failed."));
        EXPECT_EQ(prompter.shown.last().icon, MsgIcon::Critical);
        // Both of employee 120's dismissals survive, there is no history, and the list keeps its
        // three rows.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Despedidos WHERE EmployeeID = 120")).toInt(), 2);
        EXPECT_TRUE(history(120).isEmpty());
        EXPECT_EQ(w.rowCount(), 3);
        // The refusing trigger is on Employee; PostgreSQL's DROP TRIGGER needs the table name,
        // while the other engine takes the trigger name alone.
        exec(QStringLiteral("DROP TRIGGER refuse") +
             (engine() == Db::Engine::PostgreSQL ? QStringLiteral(" ON Employee") : QString()));
    }
    TestPrompter prompter;
    prompter.answer(MsgAnswer::Yes);
    prompter.answer(MsgAnswer::Yes);
    select(w, 1);
    w.SendBack();
    // A successful return asks two questions, the second being the final confirmation.
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("ten certesa que vais metter o funcionario despedido 'Carla Neto' a "
                                                            "trabalhar novamente ?"),
                                             QStringLiteral("Decisao final ?")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Despedidos WHERE EmployeeID = 120")).toInt(), 0);
    const auto flags = rows(QStringLiteral("SELECT Despedido, Active FROM Employee WHERE ID = 120"));
    // Both flags end at 0: returning to work clears Despedido but does not make the employee
    // Active again.
    EXPECT_EQ(flags[0][0].toInt(), 0);
    EXPECT_EQ(flags[0][1].toInt(), 0);
    const auto h = history(120);
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h[0][0].toInt(), 21);
    // The history text takes its name from the owner picker, which answers with Helena Dias.
    EXPECT_EQ(h[0][1].toString(), QStringLiteral("Voltar para trabalhar com ordrem de Sr.Helena Dias"));
    EXPECT_EQ(ids(w), (QList<int>{3, 4})) << "the row goes; the other dismissal of 120 stays until the next load";
    FrmDespedidosViewer::setOwnerPicker({});
}

TEST_P(FrmDespedidosViewerTest, PrintDataForAdministratorsOverThePeriod)
{
    // After logIn(false) the first PrintData is refused with "Permission denied" and prints
    // nothing; setting CurrentUserIsAdmin then lets it through.
    logIn(false);
    FrmDespedidosViewer &w = openDismissed();
    ScriptedPickers pick;
    pick.period = std::pair{QDate(2024, 3, 1), QDate(2024, 3, 31)};
    pick.chosenBranches = {1, 2};
    {
        TestPrompter prompter;
        RecordingEngine engine;
        w.PrintData();
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Permission denied")});
        EXPECT_TRUE(engine.previews().isEmpty());
    }
    BasSecurity::CurrentUserIsAdmin = true;
    // Another branch's dismissal in the period, one of the list's branches just after it.
    exec(QStringLiteral("INSERT INTO Despedidos (EmployeeID, Date, ByAdminID, Law) VALUES (12, ?, 7, 'x')"),
         {QDate(2024, 3, 20)});
    exec(QStringLiteral("UPDATE Employee SET PontoID = 3 WHERE ID = 12"));
    TestPrompter prompter;
    RecordingEngine engine;
    w.PrintData();
    EXPECT_TRUE(prompter.shown.isEmpty());
    ASSERT_EQ(engine.previews().size(), 1);
    const Reports::DataSet &printed = engine.previews()[0].rows;
    QList<int> printedIds;
    for (const QVariantList &r : printed.rows) {
        printedIds << r[printed.indexOf(QStringLiteral("ID"))].toInt();
        // Each printed row carries the chosen period as its FromDate and ToDate.
        EXPECT_EQ(Db::toDate(r[printed.indexOf(QStringLiteral("FromDate"))]), QDate(2024, 3, 1));
        EXPECT_EQ(Db::toDate(r[printed.indexOf(QStringLiteral("ToDate"))]), QDate(2024, 3, 31));
    }
    // The ids are sorted because only which rows print is checked, not their order.
    std::sort(printedIds.begin(), printedIds.end());
    EXPECT_EQ(printedIds, (QList<int>{1, 3})) << "the 31st is in, April and Ponto Sul are out";

    // Cancelled questions print nothing and say nothing.
    pick.chosenBranches.clear();
    // The first call cancels at the empty branch list; for the second, the branches are still
    // empty and the period is cleared too. The preview count stays at 1.
    w.PrintData();
    pick.period.reset();
    w.PrintData();
    EXPECT_EQ(engine.previews().size(), 1);
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST_P(FrmDespedidosViewerTest, ProcedureRowsAreTheConnectionsOwn)
{
    QString error;
    // The procedure is called directly, with no window, for branches 1 and 2 over March 2024.
    ASSERT_TRUE(Db::Procedures::UP_Fill_Dismissed_Data({1, 2}, QDate(2024, 3, 1), QDate(2024, 3, 31), &error))
        << qPrintable(error);
    // Read back on the same connection and ordered by Seq, the rows are ids 1 and 3.
    const auto got = rows(QStringLiteral("SELECT Seq, ID, Ponto FROM Tmp_Demitidos_Data ORDER BY Seq"));
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0][1].toInt(), 1);
    EXPECT_EQ(got[1][1].toInt(), 3);
    ASSERT_TRUE(Db::Procedures::UP_Fill_Dismissed_Data({3}, QDate(2024, 3, 1), QDate(2024, 3, 31), &error));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM Tmp_Demitidos_Data")).size(), 1) << "a refill replaces the rows";
}

HR_INSTANTIATE_ENGINES(FrmDespedidosViewerTest);
