#include "EditorFixture.h"
#include "FrmSelectEmp.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

// Ana Silva (12) is married to Bruno Costa (112), who works here. The editor must store a spouse
// picked with "#" as that employee, and must never lose a stored link on a path that did not
// clear it.
class SpouseLink : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        exec(QStringLiteral("UPDATE Employee SET EstadoCivilID = 2, RelationShipID = 112, RelationshipName = 'Bruno Costa' "
                            "WHERE ID = 12"));
    }

    // Clicks "#" and picks the employee of that name in the picker.
    static void pick(FrmEmpEdit &ed, const QString &name)
    {
        whileModal(
            [&](QWidget *modal) {
                auto *picker = qobject_cast<FrmSelectEmp *>(modal);
                ASSERT_NE(picker, nullptr);
                for (int i = 0; i < picker->LV->topLevelItemCount(); ++i)
                    if (picker->LV->topLevelItem(i)->text(0) == name)
                        picker->LV->setCurrentItem(picker->LV->topLevelItem(i));
                picker->CmdOK->click();
            },
            [&] { ed.CmdPartner->click(); });
    }
    static void chooseState(FrmEmpEdit &ed, const char *state)
    {
        select(ed.CboEstadoCivil, QString::fromUtf8(state));
        ed.CboEstadoCivil_Click(); // what a choice by the operator runs
    }
    // The stored spouse as "number|name", NULL spelled out.
    std::string spouse(int id)
    {
        const auto text = [](const QVariant &v) { return v.isNull() ? QStringLiteral("NULL") : v.toString(); };
        return (text(column(id, "RelationShipID")) + QLatin1Char('|') + text(column(id, "RelationshipName"))).toStdString();
    }
    static std::string link(int id, const char *name) { return std::to_string(id) + '|' + name; }
};
HR_INSTANTIATE_ENGINES(SpouseLink);

// The clerk changes the state away and back, then picks the spouse with "#": ticking the check box
// first or not at all, in both editions, the picked employee is stored.
TEST_P(SpouseLink, APickedSpouseIsStoredAsThatEmployeeInEitherOrder)
{
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth})
        for (const bool tickFirst : {true, false}) {
            SCOPED_TRACE(::testing::Message() << (e == Edition::Corlanth ? "Corlanth" : "Pelmora")
                                              << (tickFirst ? ", tick then pick" : ", pick without the tick"));
            setEdition(e);
            logIn({2});
            TestPrompter p;
            auto ed = editor(false, 12);
            ASSERT_TRUE(ed->ChkPartner->isChecked());
            chooseState(*ed, "Solteiro(a)");
            chooseState(*ed, "Casado(a)");
            EXPECT_FALSE(ed->ChkPartner->isChecked());
            EXPECT_TRUE(ed->CmdPartner->isEnabled());
            if (tickFirst)
                ed->ChkPartner->click();
            pick(*ed, QStringLiteral("Eva Lopes"));
            EXPECT_TRUE(ed->ChkPartner->isChecked()) << "a picked spouse is an employee";
            EXPECT_TRUE(ed->TxtPartner->isReadOnly());
            EXPECT_EQ(ed->TxtPartner->text(), QStringLiteral("Eva Lopes"));
            ed->CmdSave_Click();
            EXPECT_EQ(spouse(12), link(21, "Eva Lopes")) << qPrintable(p.texts().join(QLatin1Char('|')));

            // Picking again replaces the spouse; clearing the check box afterwards means a typed name.
            pick(*ed, QStringLiteral("Bruno Costa"));
            ed->CmdSave_Click();
            EXPECT_EQ(spouse(12), link(112, "Bruno Costa"));
            ed->ChkPartner->click();
            ed->TxtPartner->setText(QStringLiteral("Rui Lima"));
            ed->CmdSave_Click();
            EXPECT_EQ(spouse(12), "NULL|Rui Lima");
            exec(QStringLiteral("UPDATE Employee SET RelationShipID = 112, RelationshipName = 'Bruno Costa' WHERE ID = 12"));
        }
}

// Saving without touching the spouse, choosing the state the box already shows, moving along the
// list and back, a move to a row that is gone, and a state box without the married entry: none of
// them clears the stored link.
TEST_P(SpouseLink, AStoredLinkSurvivesEveryPathThatDidNotClearIt)
{
    logIn({2});
    TestPrompter p;
    FrmEmployee &list = openList();
    ASSERT_TRUE(list.selectEmployee(12));
    auto ed = std::make_unique<FrmEmpEdit>(&list);
    ed->setIsNew(false);
    ed->setRecordID(12);
    ed->Prepare();
    EXPECT_EQ(ed->TxtPartner->text(), QStringLiteral("Bruno Costa"));

    ed->CmdSave_Click();
    EXPECT_EQ(spouse(12), link(112, "Bruno Costa")) << "a plain save";

    chooseState(*ed, "Casado(a)");
    EXPECT_TRUE(ed->ChkPartner->isChecked());
    EXPECT_EQ(ed->TxtPartner->text(), QStringLiteral("Bruno Costa"));
    ed->CmdSave_Click();
    EXPECT_EQ(spouse(12), link(112, "Bruno Costa")) << "the state chosen again";

    ed->CmdNext_Click();
    ASSERT_EQ(ed->RecordID(), 21);
    ed->CmdPrevious_Click();
    ASSERT_EQ(ed->RecordID(), 12);
    ed->CmdSave_Click();
    EXPECT_EQ(spouse(12), link(112, "Bruno Costa")) << "moved away and back";

    // Another workstation removed the next row: the editor passes over it to the next employee
    // and back to Ana, and a save writes her.
    exec(QStringLiteral("DELETE FROM Falta WHERE EmployeeID = 21"));
    exec(QStringLiteral("DELETE FROM Employee WHERE ID = 21"));
    ed->CmdNext_Click();
    EXPECT_EQ(ed->RecordID(), 112);
    EXPECT_EQ(ed->TxtName->text(), QStringLiteral("Bruno Costa"));
    EXPECT_EQ(list.SelectedEmp(), QList<int>{112});
    ed->CmdPrevious_Click();
    EXPECT_EQ(ed->RecordID(), 12);
    EXPECT_EQ(ed->TxtName->text(), QStringLiteral("Ana Silva"));
    EXPECT_EQ(list.SelectedEmp(), QList<int>{12});
    ed->CmdSave_Click();
    EXPECT_EQ(spouse(12), link(112, "Bruno Costa")) << "a move past a row that could not be read";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ID = 21")), 0);

    // The married entry cannot be listed (it has lost its name): the spouse was not shown, and
    // stays as stored.
    exec(QStringLiteral("UPDATE EstadoCivil SET Name = NULL WHERE ID = 2"));
    auto again = editor(false, 12);
    EXPECT_LT(again->CboEstadoCivil->currentIndex(), 0);
    again->CmdSave_Click();
    EXPECT_EQ(spouse(12), link(112, "Bruno Costa")) << "no state shown";
    EXPECT_EQ(column(12, "EstadoCivilID").toInt(), 2);
}
