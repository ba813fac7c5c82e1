#include "EditorFixture.h"
#include "Family.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>

class FamilyControlTest : public EditorFixture {
protected:
    static QStringList names(const Family &f)
    {
        QStringList t;
        for (int i = 0; i < f.LV->count(); ++i)
            t << f.LV->item(i)->text();
        return t;
    }
};
HR_INSTANTIATE_ENGINES(FamilyControlTest);

TEST_P(FamilyControlTest, WithoutAnEmployeeNothingIsAdded)
{
    TestPrompter p;
    Family f;
    EXPECT_EQ(f.EmployeeID(), 0);
    f.CmdInsert_Click();
    EXPECT_EQ(p.texts(), QStringList{"You have to verify the emloyee first!"});
    EXPECT_TRUE(p.inputPrompts.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Filhos")), 0);

    // A new employee in the editor hands no number to its family control.
    logIn({1});
    auto ed = editor(true);
    EXPECT_EQ(ed->Family1->EmployeeID(), 0);
}

TEST_P(FamilyControlTest, NamesAreUpperCasedDuplicatesRefusedAndRenamesTrimmed)
{
    BasMain::WorkDate = QDate(2024, 6, 3);
    TestPrompter p;
    Family f;
    f.setEmployeeID(12);
    EXPECT_TRUE(names(f).isEmpty());
    EXPECT_EQ(f.Dt->date(), QDate(2024, 6, 3)); // no child: the work date

    p.answerInput(QStringLiteral("ana d'souza"));
    f.CmdInsert_Click();
    EXPECT_EQ(p.inputPrompts, QStringList{"Enter the name:"});
    p.answerInput(QStringLiteral("Ana D'Souza"));
    f.CmdInsert_Click();
    EXPECT_EQ(p.texts(), QStringList{"This member already exists"});
    p.answerInput(QStringLiteral(" ANA D'SOUZA"));
    f.CmdInsert_Click();
    p.answerInput(QStringLiteral("   "));
    f.CmdInsert_Click();
    EXPECT_EQ(names(f), (QStringList{"ANA D'SOUZA", " ANA D'SOUZA"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Filhos WHERE EmployeeID = 12")), 2);
    // The new child is the current one and was born on the clock's day.
    EXPECT_EQ(f.currentChild(),
              value(QStringLiteral("SELECT ID FROM Filhos WHERE Name = ?"), {QStringLiteral(" ANA D'SOUZA")}).toInt());
    EXPECT_EQ(Db::toDate(value(QStringLiteral("SELECT BirthDate FROM Filhos WHERE Name = ?"), {QStringLiteral(" ANA D'SOUZA")})),
              Today);

    // Renames: its own name again is allowed; blanks are trimmed, and then it clashes.
    p.clear();
    p.answerInput(QStringLiteral("ana d'souza"));
    f.LV_DblClick(f.LV->item(0));
    EXPECT_TRUE(p.texts().isEmpty());
    p.answerInput(QStringLiteral("  ana d'souza "));
    f.LV_DblClick(f.LV->item(1));
    EXPECT_EQ(p.texts(), QStringList{"This member already exists"});
    p.answerInput(QStringLiteral("  beto  "));
    f.LV_DblClick(f.LV->item(1));
    EXPECT_EQ(names(f), (QStringList{"ANA D'SOUZA", "BETO"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Filhos WHERE Name = 'BETO'")), 1);

    // Reloading shows what is stored.
    f.ShowData();
    EXPECT_EQ(names(f), (QStringList{"ANA D'SOUZA", "BETO"}));
}

TEST_P(FamilyControlTest, FlagsBirthDateAndNoteAreWrittenForTheSelectedChildOnly)
{
    exec(QStringLiteral("INSERT INTO Filhos (EmployeeID, Name, BirthDate, Sick, Studying, Working, Beneficiary, Note) "
                        "VALUES (12, 'CARLA', ?, 0, 1, 0, 1, 'asma')"),
         {QDate(2015, 2, 1)});
    TestPrompter p;
    Family f;
    f.setEmployeeID(12);
    ASSERT_EQ(f.LV->count(), 1);
    EXPECT_EQ(f.Dt->date(), QDate(2015, 2, 1));
    EXPECT_TRUE(f.ChkStudy->isChecked());
    EXPECT_TRUE(f.ChkBenifit->isChecked());
    EXPECT_EQ(f.TxtNote->toPlainText(), QStringLiteral("asma"));

    f.ChkSick->click();
    f.ChkBenifit->click();
    f.Dt->setDate(QDate(2015, 3, 9));
    f.Dt_LostFocus();
    f.TxtNote->setPlainText(QStringLiteral("asma; óculos"));
    f.TxtNote_LostFocus();
    const auto row = [this](const char *col) {
        return value(QStringLiteral("SELECT %1 FROM Filhos WHERE Name = 'CARLA'").arg(QLatin1String(col)));
    };
    EXPECT_EQ(row("Sick").toInt(), 1);
    EXPECT_EQ(row("Beneficiary").toInt(), 0);
    EXPECT_EQ(row("Studying").toInt(), 1);
    EXPECT_EQ(Db::toDate(row("BirthDate")), QDate(2015, 3, 9));
    EXPECT_EQ(row("Note").toString(), QStringLiteral("asma; óculos"));

    // With no child selected a click writes nothing.
    f.LV->clearSelection();
    f.ChkWork->click();
    f.TxtNote->setPlainText(QStringLiteral("outra"));
    f.TxtNote_LostFocus();
    EXPECT_EQ(row("Working").toInt(), 0);
    EXPECT_EQ(row("Note").toString(), QStringLiteral("asma; óculos"));
    EXPECT_TRUE(p.shown.isEmpty());

    // The editor hands an existing employee's number to its family control.
    logIn({2});
    auto ed = editor(false, 12);
    EXPECT_EQ(ed->Family1->EmployeeID(), 12);
    EXPECT_EQ(names(*ed->Family1), QStringList{"CARLA"});
}
