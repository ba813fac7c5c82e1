// The employee editor open while another operation changes the employee: its save puts back
// nothing the other changed.
#include "EditorFixture.h"
#include "EmployeeActionsLogic.h"

namespace {

class LifecycleRaces : public EditorFixture {};
HR_INSTANTIATE_ENGINES(LifecycleRaces);

// Take action > Move to group and Change politine in another process while the editor shows the
// employee; the operator changes his telephone and saves: the group and the date stay as the
// other operation left them.
TEST_P(LifecycleRaces, TheEditorsSaveDoesNotUndoAGroupMoveOrAPolitineDateMadeMeanwhile)
{
    exec(QStringLiteral("INSERT INTO {q:Group} (ID, Name) VALUES (2, 'Turno B'), (3, 'Turno C')"));
    exec(QStringLiteral("UPDATE Employee SET GroupID = 1, Politine = ? WHERE ID = 12"), {QDate(2024, 1, 10)});
    logIn({2});
    auto ed = editor(false, 12);
    ASSERT_EQ(ed->CboGroup->currentText(), QStringLiteral("Turno A"));

    for (const Db::SqlText &s :
         {Db::SqlText(QStringLiteral("UPDATE Employee SET GroupID = ? WHERE ID = ?"), {2, 12}),
          EmployeeActionsLogic::politineStatement({12}, QDate(2024, 9, 1))})
        ASSERT_TRUE(Db::exec(s).ok);

    TestPrompter p;
    p.answer(MsgAnswer::Yes);
    ed->TxtTel1->setText(QStringLiteral("923000222"));
    ed->CmdSave_Click();
    EXPECT_EQ(p.texts().size(), 1) << qPrintable(p.texts().join(QLatin1Char('|')));
    EXPECT_EQ(column(12, "Tel1").toString(), QStringLiteral("923000222"));
    EXPECT_EQ(column(12, "GroupID").toInt(), 2);
    EXPECT_EQ(Db::toDate(column(12, "Politine")), QDate(2024, 9, 1));

    // A second save from the same editor, a group now chosen by the operator: that is stored.
    TestPrompter again;
    again.answer(MsgAnswer::Yes);
    select(ed->CboGroup, QStringLiteral("Turno C"));
    ed->CmdSave_Click();
    EXPECT_EQ(column(12, "GroupID").toInt(), 3);
    EXPECT_EQ(Db::toDate(column(12, "Politine")), QDate(2024, 9, 1));
}

} // namespace
