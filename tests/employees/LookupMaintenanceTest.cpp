#include "EditorFixture.h"

#include <QTest>

class LookupMaintenanceTest : public EditorFixture {
protected:
    static QStringList items(const QComboBox *c)
    {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            t << c->itemText(i);
        return t;
    }
};
HR_INSTANTIATE_ENGINES(LookupMaintenanceTest);

TEST_P(LookupMaintenanceTest, F11AsksFirstThenChecksRight39)
{
    logIn({1, 2});
    TestPrompter p;
    auto ed = editor(false, 12);
    QTest::keyClick(ed->CboNationality, Qt::Key_F11);
    EXPECT_EQ(p.texts(), (QStringList{"Insert new entry ?", "Access denied."}));
    EXPECT_EQ(p.shown.value(0).icon, MsgIcon::Exclamation);
    EXPECT_EQ(p.shown.value(1).icon, MsgIcon::Critical);
    EXPECT_TRUE(p.inputPrompts.isEmpty());
    // No at the question: nothing more.
    p.clear();
    p.answer(MsgAnswer::No);
    QTest::keyClick(ed->CboNationality, Qt::Key_F12);
    EXPECT_TRUE(p.texts().isEmpty()); // nothing selected: F12 does nothing
    ed->CboNationality->setCurrentIndex(0);
    QTest::keyClick(ed->CboNationality, Qt::Key_F12);
    EXPECT_EQ(p.texts(), QStringList{"Edit entry ?"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Nationality")), 2);
}

TEST_P(LookupMaintenanceTest, F11StoresUpperCaseAndListsAsTypedF12RenamesBound)
{
    logIn({1, 2, 39});
    TestPrompter p;
    auto ed = editor(false, 12);
    p.answerInput(QStringLiteral("o'neil"));
    QTest::keyClick(ed->CboNationality, Qt::Key_F11);
    EXPECT_EQ(p.inputPrompts, QStringList{"Type the new entry:"});
    const int id = value(QStringLiteral("SELECT ID FROM Nationality WHERE Name = ?"), {QStringLiteral("O'NEIL")}).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(ed->CboNationality->currentText(), QStringLiteral("o'neil"));
    EXPECT_EQ(ed->CboNationality->currentData().toInt(), id);

    // The same name in another case is refused by the table; the box is not changed.
    p.clear();
    p.answerInput(QStringLiteral("Angolana"));
    QTest::keyClick(ed->CboNationality, Qt::Key_F11);
    EXPECT_EQ(p.texts(), (QStringList{"Insert new entry ?", "Can not insert dupplicate value."}));
    EXPECT_EQ(ed->CboNationality->count(), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Nationality")), 3);

    // F12 on the selected entry: the corrected text, upper-cased, apostrophe and all.
    p.clear();
    select(ed->CboNationality, QStringLiteral("PORTUGUESA"));
    p.answerInput(QStringLiteral("são tomé d'ouro"));
    QTest::keyClick(ed->CboNationality, Qt::Key_F12);
    EXPECT_EQ(p.inputPrompts, QStringList{"Type the correct entry:"});
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM Nationality WHERE ID = 2")).toString(), QStringLiteral("SÃO TOMÉ D'OURO"));
    EXPECT_EQ(ed->CboNationality->currentText(), QStringLiteral("SÃO TOMÉ D'OURO"));

    // A rename onto another entry's name fails in the table: the box keeps its text.
    p.clear();
    p.answerInput(QStringLiteral("angolana"));
    QTest::keyClick(ed->CboNationality, Qt::Key_F12);
    EXPECT_EQ(p.texts().last(), QStringLiteral("Edit operation failed."));
    EXPECT_EQ(ed->CboNationality->currentText(), QStringLiteral("SÃO TOMÉ D'OURO"));

    // Showing the editor again lists the stored, upper-case names in order.
    auto again = editor(false, 12);
    EXPECT_TRUE(items(again->CboNationality).contains(QStringLiteral("O'NEIL")));

    // The boxes without maintenance ignore the keys; the locked category box takes them.
    p.clear();
    QTest::keyClick(ed->CboGender, Qt::Key_F11);
    EXPECT_TRUE(p.texts().isEmpty());
    p.answerInput(QStringLiteral("Auditor"));
    QTest::keyClick(ed->CboCategory, Qt::Key_F11);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Category WHERE Name = 'AUDITOR'")), 1);
}

TEST_P(LookupMaintenanceTest, CorlanthAsksInPortuguese)
{
    setEdition(Edition::Corlanth);
    logIn({1, 2});
    TestPrompter p;
    auto ed = editor(false, 12);
    QTest::keyClick(ed->CboVillage, Qt::Key_F11);
    EXPECT_EQ(p.texts(), (QStringList{"Insira nova entrada ?", "Acesso negado."}));
}
