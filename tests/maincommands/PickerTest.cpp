/*
 * GUI tests for the month/year, date, branch and category picker dialogs and for PickerLists,
 * repeated for each database engine. Each test queues its clicks with whileShown before entering
 * the dialog's modal call, so the clicks run inside that loop. TestPrompter captures the messages
 * the dialogs raise. The fixture logs in operator 2 as a non-admin with no rights and stores that
 * user, so branch grants can be seeded against it.
 */
#include "CommandFixture.h"
#include "Edition.h"
#include "FixedClock.h"
#include "FrmMonthYear.h"
#include "FrmSelectDate.h"
#include "FrmSelectList.h"
#include "PickerLists.h"
#include "TestPrompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs the steps on the dialog once its modal loop has started; a dialog still open afterwards
// is closed by its close box, so a failing step never hangs the test.
void whileShown(QDialog &dialog, std::function<void()> steps)
{
    // A zero timer parented to the dialog fires only once the modal loop spins. The steps are
    // captured by value because the caller's frame is still on the stack only by reference.
    QTimer::singleShot(0, &dialog, [&dialog, steps] {
        ASSERT_TRUE(dialog.isVisible());
        steps();
        // Without this close, a step that leaves the dialog open would keep ShowDialog from
        // returning.
        if (dialog.isVisible())
            dialog.close();
    });
}

QStringList listTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

class PickerTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // If the base setup failed or skipped the engine, there is no database to seed.
        if (HasFatalFailure() || IsSkipped())
            return;
        setEdition(Edition::Pelmora);
        logIn(2, {});
        Seed::user(2);
    }
    void TearDown() override
    {
        // Login state and edition are restored because a test may switch the edition.
        BasSecurity::ResetLoginState();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }
    TestPrompter m_prompter;
};

TEST_P(PickerTest, MonthYearAsksAgainWhenOnlyTheMonthIsChosen)
{
    FrmMonthYear d;
    bool stayed = false;
    whileShown(d, [&] {
        // Index 5 is the sixth month, hence MonthID 6 below. This first OK has no year and must
        // keep the dialog open with one prompt.
        d.CboMonth->setCurrentIndex(5);
        d.CmdOK->click();
        stayed = d.isVisible();
        d.CboYear->setCurrentIndex(d.CboYear->findData(2024));
        d.CmdOK->click();
    });
    d.ShowDialog();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_prompter.texts(), QStringList{QStringLiteral("Please verify your selection.")});
    EXPECT_EQ(m_prompter.shown.value(0).icon, MsgIcon::Information);
    EXPECT_EQ(d.MonthID(), 6);
    EXPECT_EQ(d.YearID(), 2024);
}

TEST_P(PickerTest, MonthYearListsEachRowOnceInKeyOrderAtEveryUse)
{
    FrmMonthYear d;
    for (int use = 0; use < 2; ++use) {
        QStringList months, years;
        int selected = 0;
        whileShown(d, [&] {
            for (int i = 0; i < d.CboMonth->count(); ++i)
                months << d.CboMonth->itemText(i);
            for (int i = 0; i < d.CboYear->count(); ++i)
                years << d.CboYear->itemText(i);
            // Both combos unselected give -1 + -1 = -2. The second pass checks that reopening
            // neither duplicates rows nor keeps a selection.
            selected = d.CboMonth->currentIndex() + d.CboYear->currentIndex();
            d.CmdCancel->click();
        });
        d.ShowDialog();
        EXPECT_EQ(months.size(), 12);
        EXPECT_EQ(months.value(0), QStringLiteral("Janeiro"));
        EXPECT_EQ(years.size(), 51);
        EXPECT_EQ(years.value(0), QStringLiteral("2000"));
        EXPECT_EQ(years.value(50), QStringLiteral("2050"));
        EXPECT_EQ(selected, -2) << "nothing is selected at first";
    }
}

// Cancel, the close box and Esc all answer "no choice", even after an earlier OK.
TEST_P(PickerTest, MonthYearCancelCloseBoxAndEscGiveZeros)
{
    const std::function<void(FrmMonthYear &)> closers[] = {
        [](FrmMonthYear &d) { d.CmdCancel->click(); },
        [](FrmMonthYear &d) { d.close(); },
        [](FrmMonthYear &d) { QTest::keyClick(&d, Qt::Key_Escape); },
    };
    FrmMonthYear d;
    for (const auto &close : closers) {
        whileShown(d, [&] {
            // Index 2 gives MonthID 3. The assertion proves a choice was stored, so the zeros
            // below show that closing discards it.
            d.CboMonth->setCurrentIndex(2);
            d.CboYear->setCurrentIndex(3);
            d.CmdOK->click();
        });
        d.ShowDialog();
        ASSERT_EQ(d.MonthID(), 3);
        whileShown(d, [&] { close(d); });
        d.ShowDialog();
        EXPECT_EQ(d.MonthID(), 0);
        EXPECT_EQ(d.YearID(), 0);
    }
}

TEST_P(PickerTest, DatesStartAtTodayAndComeBackAsTheyStand)
{
    // Pins today at 2024-06-20, making both the initial dates and the cancel result predictable.
    FixedClock clock(QDateTime(QDate(2024, 6, 20), QTime(10, 0)));
    FrmSelectDate d;
    QDate shown1, shown2;
    whileShown(d, [&] {
        shown1 = d.Dt1->date();
        shown2 = d.Dt2->date();
        d.Dt1->setDate(QDate(2024, 6, 30));
        d.Dt2->setDate(QDate(2024, 6, 1));
        d.CmdOK->click();
    });
    QDate from, to;
    bool cancel = true;
    // GetDates runs the dialog itself, so the steps queued above fire inside it.
    d.GetDates(from, to, cancel);
    EXPECT_EQ(shown1, QDate(2024, 6, 20));
    EXPECT_EQ(shown2, QDate(2024, 6, 20));
    EXPECT_FALSE(cancel);
    EXPECT_EQ(from, QDate(2024, 6, 30)) << "an end before the start is returned as it is";
    EXPECT_EQ(to, QDate(2024, 6, 1));
}

TEST_P(PickerTest, DatesCancelAndCloseBoxGiveTodayTwice)
{
    FixedClock clock(QDateTime(QDate(2024, 6, 20), QTime(10, 0)));
    FrmSelectDate d;
    // Each closer runs after the January dates are set, and both must still return today twice
    // with cancel set.
    const std::function<void()> closers[] = {[&] { d.CmdCancel->click(); }, [&] { d.close(); }};
    for (const auto &close : closers) {
        whileShown(d, [&] {
            d.Dt1->setDate(QDate(2024, 1, 1));
            d.Dt2->setDate(QDate(2024, 1, 31));
            close();
        });
        QDate from, to;
        bool cancel = false;
        d.GetDates(from, to, cancel);
        EXPECT_TRUE(cancel);
        EXPECT_EQ(from, QDate(2024, 6, 20));
        EXPECT_EQ(to, QDate(2024, 6, 20));
    }
}

TEST_P(PickerTest, BranchPickerGivesTheMarkedBranchesInListOrder)
{
    // Five branches of the operator, one he does not hold.
    QList<int> ids;
    // All five branches are granted to operator 2. Namibe is not, so it must stay off the list.
    for (const char *name : {"Benguela", "Cabinda", "Huambo", "Lobito", "Luanda Sul"}) {
        ids << Seed::ponto(QString::fromLatin1(name));
        Seed::grantBranch(2, ids.last());
    }
    Seed::ponto(QStringLiteral("Namibe"));
    FrmSelectPonto d;
    QStringList listed;
    whileShown(d, [&] {
        listed = listTexts(d.Lst);
        d.Lst->item(1)->setCheckState(Qt::Checked);
        d.Lst->item(3)->setCheckState(Qt::Checked);
        d.CmdOK->click();
    });
    // Checking items 1 and 3 selects Cabinda and Lobito, formatted as "(id,id)" in list order.
    EXPECT_EQ(d.PontoIDs(), QStringLiteral("(%1,%2)").arg(ids[1]).arg(ids[3]));
    EXPECT_EQ(d.chosenIds(), (QList<int>{ids[1], ids[3]}));
    EXPECT_EQ(listed, (QStringList{"Benguela", "Cabinda", "Huambo", "Lobito", "Luanda Sul"}));

    // The next use lists each row once again, nothing marked.
    whileShown(d, [&] {
        listed = listTexts(d.Lst);
        for (int i = 0; i < d.Lst->count(); ++i)
            EXPECT_EQ(d.Lst->item(i)->checkState(), Qt::Unchecked);
        // Cancel leaves PontoIDs empty even after the earlier successful choice.
        d.CmdCamcel->click();
    });
    EXPECT_EQ(d.PontoIDs(), QString());
    EXPECT_EQ(listed.size(), 5);
}

TEST_P(PickerTest, BranchPickerRefusesAnEmptyChoiceAndCancelsWithEsc)
{
    Seed::grantBranch(2, Seed::ponto(QStringLiteral("Benguela")));
    FrmSelectPonto d;
    bool stayed = false;
    whileShown(d, [&] {
        // OK with nothing checked keeps the dialog open. Escape after checking an item still
        // yields no choice.
        d.CmdOK->click();
        stayed = d.isVisible();
        d.Lst->item(0)->setCheckState(Qt::Checked);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(d.PontoIDs(), QString());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_prompter.texts(), QStringList{QStringLiteral("Select at least one branch.")});
}

TEST_P(PickerTest, OperatorWithoutBranchRightsGetsAnEmptyList)
{
    Seed::ponto(QStringLiteral("Benguela"));
    // The branch exists, but with no grant to user 2 nothing is listed.
    EXPECT_TRUE(PickerLists::branchesOf(2).isEmpty());
}

TEST_P(PickerTest, CategoryPickerListsEveryCategoryAndSaysItsOwnRefusal)
{
    const int a = Seed::category(QStringLiteral("Vendedor"), Money::fromUnits(180000));
    const int b = Seed::category(QStringLiteral("Contabilista"), Money::fromUnits(450000));
    // The refusal text depends on the edition. The prompter is cleared each round, so only that
    // edition's message is counted.
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        m_prompter.clear();
        FrmSelectCategory d;
        QStringList listed;
        whileShown(d, [&] {
            listed = listTexts(d.Lst);
            d.CmdOK->click();
            for (int i = 0; i < d.Lst->count(); ++i)
                d.Lst->item(i)->setCheckState(Qt::Checked);
            d.CmdOK->click();
        });
        // The list shows Contabilista before Vendedor although it was inserted second, so the ids
        // come out b then a.
        EXPECT_EQ(d.CategoryIDs(), QStringLiteral("(%1,%2)").arg(b).arg(a));
        EXPECT_EQ(listed, (QStringList{"Contabilista", "Vendedor"}));
        EXPECT_EQ(m_prompter.texts(), QStringList{e == Edition::Pelmora ? QStringLiteral("Select at least one category.")
                                                                        : QStringLiteral("Selecione pelo menos uma Categoria.")});
    }
}

// The TEST_P cases above run only for the parameters this instantiation supplies.
HR_INSTANTIATE_ENGINES(PickerTest);

TEST(PickerListText, JoinsIdsInOrderWithoutBlanks)
{
    // An empty list gives an empty string, not "()".
    EXPECT_EQ(PickerLists::idListText({3, 7, 12}), QStringLiteral("(3,7,12)"));
    EXPECT_EQ(PickerLists::idListText({}), QString());
}
