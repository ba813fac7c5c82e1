/*
 * Drives ChangeCategoryDialog as an operator would and checks what a save leaves in the database:
 * the ModarCategoria row, the employee's CategoryID and one history entry. The fixture's change()
 * loads an employee, picks a category by the start of its item text, fills the date and note, may
 * name who ordered the change, presses OK and reads the new id from SaveComplete. One test saves
 * three cases whose branch, former category and orderer may be NULL. The other covers a failed
 * load, the refusals of both editions and an insert refused by a trigger, and checks that none of
 * them moves the category.
 */
#include "ChangeCategoryDialog.h"
#include "LifecycleFixture.h"
#include "LifecycleLogic.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

class FrmChangeCategoryTest : public LifecycleFixture {
protected:
    // Opens the dialog on the employee, picks the category whose item starts with `category`.
    int change(ChangeCategoryDialog &d, int employee, const QString &category, int ownerId)
    {
        EXPECT_TRUE(d.load(employee));
        // Clearing the selection first means an empty or unmatched prefix leaves no item chosen,
        // so the dialog sees no destination; this is how the refusal test reaches "Please select
        // the destination category."
        d.CboCategory->setCurrentIndex(-1);
        // Each matching item overrides the one before, so the last item starting with the prefix
        // wins; an empty prefix matches nothing on purpose.
        for (int i = 0; i < d.CboCategory->count(); ++i)
            if (!category.isEmpty() && d.CboCategory->itemText(i).startsWith(category))
                d.CboCategory->setCurrentIndex(i);
        d.DtDate->setDate(QDate(2024, 6, 19));
        d.TxtNote->setPlainText(QStringLiteral("Promovido"));
        // An owner id of 0 skips the picker and leaves nobody ordering the change: Corlanth
        // refuses that, while Pelmora saves OrderOf as NULL.
        if (ownerId)
            d.OBjOwner_SelectComplete(ownerId, QStringLiteral("Bruno Costa"));
        // The spy is read straight after the click, so only an emission during CmdOK_Click counts;
        // its first argument is the new row's id, and no emission gives 0.
        QSignalSpy saved(&d, &FrmChangeCategory::SaveComplete);
        d.CmdOK_Click();
        return saved.isEmpty() ? 0 : saved[0][0].toInt();
    }
};

TEST_P(FrmChangeCategoryTest, SavesTheChangeWithItsRowAndHistory)
{
    logIn();
    struct Case {
        int employee;
        const char *category;
        int owner;
        QVariant ponto, from, orderOf;
        const char *history;
    };
    // A default QVariant stands for an expected SQL NULL: the checks compare isNull() and then
    // toInt(), which is 0 for a null.
    const QVariant none;
    // For employee 12 the expected row has PontoID 1, FromCategoryID 1 and OrderOf 112; the padded
    // texts of the other two cases must match exactly as the history writes them.
    const Case cases[] = {
        {12, "Técnico", 112, 1, 1, 112, "MODAR O CATEGORIA DE Ana Silva : Caixa para Técnico de Recursos Humanos Pr185000.5"},
        // No category before, no branch, nobody ordering: NULLs (Pelmora accepts it).
        {7, "Gerente", 0, 2, none, none, "MODAR O CATEGORIA DE Helena Dias :  para Gerente                       450000"},
        {9, "Caixa", 0, none, 1, none, "MODAR O CATEGORIA DE Ivo Matos : Caixa para Caixa                         180000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.employee);
        TestPrompter prompter;
        ChangeCategoryDialog d(nullptr);
        d.setIsNew(true);
        const int id = change(d, c.employee, QString::fromUtf8(c.category), c.owner);
        // When no id comes back, the prompter's texts are printed to show why.
        ASSERT_GT(id, 0) << prompter.texts().join('|').toStdString();
        const auto row = rows(QStringLiteral("SELECT Date, EmployeeID, PontoID, FromCategoryID, ToCategoryID, OrderOf, Note "
                                             "FROM ModarCategoria WHERE ID = ?"),
                              {id});
        ASSERT_EQ(row.size(), 1);
        EXPECT_EQ(Db::toDate(row[0][0]), QDate(2024, 6, 19));
        EXPECT_EQ(row[0][1].toInt(), c.employee);
        EXPECT_EQ(row[0][2].isNull(), c.ponto.isNull());
        EXPECT_EQ(row[0][2].toInt(), c.ponto.toInt());
        EXPECT_EQ(row[0][3].isNull(), c.from.isNull());
        EXPECT_EQ(row[0][3].toInt(), c.from.toInt());
        EXPECT_EQ(row[0][5].isNull(), c.orderOf.isNull());
        EXPECT_EQ(row[0][6].toString(), QStringLiteral("Promovido"));
        // The new category is read from the saved row and must equal the employee's CategoryID, so
        // the row and the employee are checked against each other rather than against a fixed id.
        const int to = row[0][4].toInt();
        EXPECT_EQ(scalar(QStringLiteral("SELECT CategoryID FROM Employee WHERE ID = ?"), {c.employee}).toInt(), to);
        const auto h = history(c.employee);
        ASSERT_EQ(h.size(), 1);
        // Exactly one history entry per employee, of type 6, whose text must match character for
        // character.
        EXPECT_EQ(h[0][0].toInt(), 6);
        EXPECT_EQ(h[0][1].toString(), QString::fromUtf8(c.history));
    }
}

TEST_P(FrmChangeCategoryTest, RefusalsAndAFailedRowKeepTheOldCategory)
{
    logIn();
    {
        TestPrompter prompter;
        ChangeCategoryDialog d(nullptr);
        // An unknown employee fails to load with one generic message; the same dialog is then
        // reused for the empty-category refusal.
        EXPECT_FALSE(d.load(4040));
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Please try again.")});
        EXPECT_EQ(change(d, 12, QString(), 112), 0);
        EXPECT_EQ(prompter.texts().last(), QStringLiteral("Please select the destination category."));
        EXPECT_EQ(prompter.shown.last().icon, MsgIcon::Information);
    }
    {
        // Corlanth has its own text for a missing owner; the edition is set back to Pelmora
        // straight away so that the next steps run in Pelmora.
        setEdition(Edition::Corlanth);
        TestPrompter prompter;
        ChangeCategoryDialog d(nullptr);
        EXPECT_EQ(change(d, 12, QStringLiteral("Gerente"), 0), 0);
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Selecionar o resonsavel...")});
        setEdition(Edition::Pelmora);
    }
    // The trigger makes every insert into ModarCategoria fail, written for each engine: PostgreSQL
    // needs a trigger function, while the other engine raises the error inside the trigger.
    if (engine() == Db::Engine::PostgreSQL) {
        exec(QStringLiteral("CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "RAISE EXCEPTION 'refused'; END $$"));
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ModarCategoria FOR EACH ROW EXECUTE FUNCTION refuse_row()"));
    } else {
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ModarCategoria BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    for (const Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        // The dialog's own text alone, the same English in both editions; the engine's text is
        // only in the log.
        setEdition(e);
        TestPrompter prompter;
        ChangeCategoryDialog d(nullptr);
        EXPECT_EQ(change(d, 12, QStringLiteral("Gerente"), 112), 0);
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Operation failed.")});
        EXPECT_EQ(prompter.shown.last().icon, MsgIcon::Critical);
    }
    setEdition(Edition::Pelmora);
    // After every refusal and failure employee 12 keeps category 1, no ModarCategoria row exists
    // and there is no history, so a refused insert must not leave the employee's update behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CategoryID FROM Employee WHERE ID = 12")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ModarCategoria")).toInt(), 0);
    EXPECT_TRUE(history(12).isEmpty());
}

HR_INSTANTIATE_ENGINES(FrmChangeCategoryTest);
