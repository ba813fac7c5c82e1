/*
 * Tests the Family control, which lists an employee's children from the Filhos table and writes
 * each change straight to the database. It covers adding and renaming through the input prompt,
 * the per-child flags, birth date and note, and the lock on a dismissed employee. The control only
 * acts once setEmployeeID gives it an employee; while it holds 0, an insert shows a message and
 * stores nothing. Each test answers prompts through TestPrompter and then compares the shown list
 * with the stored rows. The editor tests also check that FrmEmpEdit passes its record number to
 * its Family1 control.
 */
#include "EditorFixture.h"
#include "Family.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>

class FamilyControlTest : public EditorFixture {
protected:
    // Gives the list texts in display order, to compare what the control shows with what is
    // stored.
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
    // A fresh control holds employee 0, which counts as no employee: insert shows the message,
    // asks for no name and stores nothing.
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
    // A fixed work date gives the date box a known value while the employee has no children.
    BasMain::WorkDate = QDate(2024, 6, 3);
    logIn({2}); // the right to edit the employee
    TestPrompter p;
    Family f;
    f.setEmployeeID(12);
    EXPECT_TRUE(names(f).isEmpty());
    EXPECT_EQ(f.Dt->date(), QDate(2024, 6, 3)); // no child: the work date

    // Traced through the inserts: "ana d'souza" is stored upper-cased as ANA D'SOUZA. "Ana
    // D'Souza" upper-cases to the same name and is refused. " ANA D'SOUZA" keeps its leading blank
    // on insert, so it differs and is stored.
    p.answerInput(QStringLiteral("ana d'souza"));
    f.CmdInsert_Click();
    EXPECT_EQ(p.inputPrompts, QStringList{"Enter the name:"});
    p.answerInput(QStringLiteral("Ana D'Souza"));
    f.CmdInsert_Click();
    EXPECT_EQ(p.texts(), QStringList{"This member already exists"});
    p.answerInput(QStringLiteral(" ANA D'SOUZA"));
    f.CmdInsert_Click();
    // A name made only of blanks adds no row, so the list still holds two names.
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
    // Renaming item 0 to "ana d'souza" upper-cases to its current name, which does not count as a
    // clash with itself.
    p.answerInput(QStringLiteral("ana d'souza"));
    f.LV_DblClick(f.LV->item(0));
    EXPECT_TRUE(p.texts().isEmpty());
    // Trimmed, "  ana d'souza " becomes ANA D'SOUZA, which item 0 holds, so the rename is refused.
    // "  beto  " becomes BETO, which also drops the leading blank item 1 had.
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
    // The seeded child has Studying and Beneficiary set, so clicking Beneficiary must store 0 and
    // clicking Sick must store 1, while Studying stays 1.
    exec(QStringLiteral("INSERT INTO Filhos (EmployeeID, Name, BirthDate, Sick, Studying, Working, Beneficiary, Note) "
                        "VALUES (12, 'CARLA', ?, 0, 1, 0, 1, 'asma')"),
         {QDate(2015, 2, 1)});
    logIn({2});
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
    // The date and note write only in their LostFocus handlers. The test calls them directly
    // because no real focus change happens here.
    f.Dt_LostFocus();
    f.TxtNote->setPlainText(QStringLiteral("asma; óculos"));
    f.TxtNote_LostFocus();
    // Reads one column of CARLA's stored row. The column name is put into the SQL text, so only
    // literal names from this test are passed.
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
    // Working stays 0 and the note keeps its earlier text, and no message is shown for the
    // attempts.
    EXPECT_EQ(row("Working").toInt(), 0);
    EXPECT_EQ(row("Note").toString(), QStringLiteral("asma; óculos"));
    EXPECT_TRUE(p.shown.isEmpty());

    // The editor hands an existing employee's number to its family control.
    logIn({2});
    auto ed = editor(false, 12);
    // An existing employee's control is already loaded with that employee's child when the editor
    // opens.
    EXPECT_EQ(ed->Family1->EmployeeID(), 12);
    EXPECT_EQ(names(*ed->Family1), QStringList{"CARLA"});
}

// Daniel Sousa (312) is dismissed. His children change only for an operator who may edit a
// dismissed employee (right 36): otherwise every change is refused with the editor's own message
// and nothing is stored, whether the control is on its own or in the editor reached with ">|".
class DismissalRights : public FamilyControlTest {};
HR_INSTANTIATE_ENGINES(DismissalRights);

TEST_P(DismissalRights, TheFamilyOfADismissedEmployeeFollowsTheEditorsRule)
{
    exec(QStringLiteral("INSERT INTO Filhos (EmployeeID, Name, BirthDate, Sick, Studying, Working, Beneficiary, Note) "
                        "VALUES (312, 'RUTE', ?, 0, 0, 0, 0, 'nota')"),
         {QDate(2016, 5, 4)});
    const QString refused = QStringLiteral("O funcionario selecionado esta dimitido e noa pode ser editado.");
    // Takes the first stored row for 312, plus a window COUNT(*) so that an added child also
    // changes the result. It is empty when no rows exist. Comparing it before and after proves
    // nothing was written.
    const auto stored = [] {
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT Name, Sick, BirthDate, Note, COUNT(*) OVER () FROM Filhos "
                                                         "WHERE EmployeeID = 312")),
                              rs));
        QStringList row;
        for (int c = 0; c < 5 && rs.rowCount() > 0; ++c)
            row << rs.value(0, c).toString();
        return row;
    };
    const auto before = stored();
    // The same refusal text is expected in both editions.
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        SCOPED_TRACE(e == Edition::Corlanth ? "Corlanth" : "Pelmora");
        setEdition(e);
        logIn({2}); // may edit employees, not dismissed ones
        TestPrompter p;
        FrmEmployee &list = openList();
        // The editor opens on 120 from the list and then steps forward to 312, so the dismissed
        // employee is reached by navigating rather than by opening it directly.
        ASSERT_TRUE(list.selectEmployee(120));
        auto ed = std::make_unique<FrmEmpEdit>(&list);
        ed->setIsNew(false);
        ed->setRecordID(120);
        ed->Prepare();
        ed->CmdNext_Click(); // to the dismissed 312
        ASSERT_EQ(ed->RecordID(), 312);
        Family &f = *ed->Family1;
        ASSERT_EQ(names(f), QStringList{"RUTE"});
        // Both boxes are already read-only when shown, yet the test still drives their LostFocus
        // handlers to prove they write nothing.
        EXPECT_TRUE(f.Dt->isReadOnly());
        EXPECT_TRUE(f.TxtNote->isReadOnly());

        // Five attempts follow: insert, sick flag, date, note and rename. Each shows the refusal
        // once, which is the list of five texts checked afterwards.
        p.answerInput(QStringLiteral("Tito"));
        f.CmdInsert_Click();
        EXPECT_TRUE(p.inputPrompts.isEmpty()) << "refused before the name is asked";
        f.ChkSick->click();
        EXPECT_FALSE(f.ChkSick->isChecked()) << "the box shows the stored flag again";
        f.Dt->setDate(QDate(2016, 6, 1));
        f.Dt_LostFocus();
        EXPECT_EQ(f.Dt->date(), QDate(2016, 5, 4));
        f.TxtNote->setPlainText(QStringLiteral("outra"));
        f.TxtNote_LostFocus();
        EXPECT_EQ(f.TxtNote->toPlainText(), QStringLiteral("nota"));
        f.LV_DblClick(f.LV->item(0));
        EXPECT_EQ(p.texts(), QStringList(5, refused));
        EXPECT_TRUE(p.inputPrompts.isEmpty());
        EXPECT_EQ(stored(), before);

        // With right 36 the same control changes him; an employee who is not dismissed was never locked.
        logIn({2, 36});
        f.ShowData();
        EXPECT_FALSE(f.TxtNote->isReadOnly());
        p.clear();
        f.ChkSick->click();
        EXPECT_TRUE(p.texts().isEmpty());
        EXPECT_EQ(value(QStringLiteral("SELECT Sick FROM Filhos WHERE Name = 'RUTE'")).toInt(), 1);
        exec(QStringLiteral("UPDATE Filhos SET Sick = 0 WHERE Name = 'RUTE'"));
        // With right 2 alone, a separate control on employee 12, who is not dismissed, accepts an
        // insert. The row is then deleted so the loop's second pass starts with no children for
        // 12.
        logIn({2});
        Family other;
        other.setEmployeeID(12);
        p.answerInput(QStringLiteral("Tito"));
        other.CmdInsert_Click();
        EXPECT_EQ(names(other), QStringList{"TITO"});
        exec(QStringLiteral("DELETE FROM Filhos WHERE EmployeeID = 12"));
    }
}
