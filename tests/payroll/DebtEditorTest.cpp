// The loan editor's window over its checks and its save (LoanStore).
#include "FrmDevidaEditor.h"
#include "LoanFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

// The tests rely on the fixture's work date of 10 March 2024 and its debt 40 of employee 12, which
// has four instalments and an amount of 1200000.
class DebtEditorTest : public LoanFixture {};

// The window: a new debt with no start month chosen, the plan rebuilt only by the operator's edits.
TEST_P(DebtEditorTest, TheWindowSavesANewDebtFromWhatTheOperatorTyped)
{
    TestPrompter prompts;
    FrmDevidaEditor w;
    // IsNew and EmployeeID must be set before Prepare loads the window.
    w.IsNew = true;
    w.EmployeeID = 7;
    ASSERT_TRUE(w.Prepare());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Loan - Discount manager"));
    EXPECT_EQ(w.CboMonth->currentData().toInt(), 3); // the work date's month
    EXPECT_EQ(w.TxtDate->date(), QDate(2024, 3, 10));
    EXPECT_EQ(w.LV->topLevelItemCount(), 0);
    // Clearing the month leaves no start month chosen.
    w.CboMonth->setCurrentIndex(-1);

    // With no type chosen, the type check is the first refusal.
    w.CmdSave_Click();
    EXPECT_EQ(prompts.texts(), QStringList{"Please verify the discount type."});
    w.CboFaltaType->setCurrentIndex(0);
    w.show();
    w.TxtValor->setFocus();
    // Key clicks are used because the plan is rebuilt only on the operator's edits. Setting text
    // in code leaves it as it is.
    QTest::keyClicks(w.TxtValor, QStringLiteral("1200000"));
    QTest::keyClicks(w.TxtPeriode, QStringLiteral("4"));
    // 1200000 over 4 periods gives 300000 each. With no month chosen, the first instalment is
    // January.
    ASSERT_EQ(w.LV->topLevelItemCount(), 4); // no month chosen: the first, January
    EXPECT_EQ(w.LV->topLevelItem(0)->text(0), QStringLiteral("Janeiro"));
    EXPECT_EQ(w.LV->topLevelItem(0)->text(2), QStringLiteral("300000"));

    // A hand-changed instalment follows into the amount, and a later amount change discards it.
    prompts.answerInput(QStringLiteral("400000"));
    w.LV->setCurrentItem(w.LV->topLevelItem(1));
    w.LV_DblClick();
    EXPECT_EQ(w.LV->topLevelItem(1)->text(2), QStringLiteral("400000"));
    // The hand-typed 400000 replaces one 300000, so the amount becomes 3 × 300000 + 400000 =
    // 1300000.
    EXPECT_EQ(w.TxtValor->text(), QStringLiteral("1300000"));
    QTest::keyClick(w.TxtValor, Qt::Key_Backspace);
    QTest::keyClicks(w.TxtValor, QStringLiteral("0"));
    // Backspace and "0" are an edit that keeps the text at 1300000. The plan is shared again at
    // 1300000 / 4 = 325000, discarding the hand-typed value.
    EXPECT_EQ(w.LV->topLevelItem(1)->text(2), QStringLiteral("325000"));

    prompts.clear();
    w.CmdSave_Click();
    // The next check asks who authenticated the operation.
    EXPECT_EQ(prompts.texts(), QStringList{"Please verify who authenticated this operation."});
    w.OBjEmp_SelectComplete(3, QStringLiteral("Chefe Bento"));
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/FrmDevidaEditor.png"));
    QSignalSpy saved(&w, &FrmDevidaEditor::SaveComplete);
    prompts.clear();
    w.CmdSave_Click();
    EXPECT_TRUE(prompts.texts().isEmpty()) << qPrintable(prompts.texts().join(u'|'));
    ASSERT_EQ(saved.size(), 1);
    // The arguments are the new debt's ID, the amount, the number of periods, and true for a new
    // debt.
    EXPECT_EQ(saved[0][0].toInt(), w.FaltaID);
    EXPECT_EQ(saved[0][2].value<Money>(), Money::fromUnits(1300000));
    EXPECT_EQ(saved[0][4].toInt(), 4);
    EXPECT_TRUE(saved[0][5].toBool());
    // The start month is stored as 1, January.
    EXPECT_EQ(count(QStringLiteral("SELECT DiscountStartMonthID FROM Falta WHERE ID = %1").arg(w.FaltaID)), 1);
    EXPECT_EQ(instalments(w.FaltaID).size(), 4);
}

// The plan shares the amount exactly; a periods text or an instalment typed with a decimal comma
// changes nothing and is refused rather than read cut short.
TEST_P(DebtEditorTest, ThePlanAddsUpAndTextsCutShortAreRefused)
{
    TestPrompter prompts;
    FrmDevidaEditor w;
    w.IsNew = true;
    w.EmployeeID = 7;
    ASSERT_TRUE(w.Prepare());
    w.CboFaltaType->setCurrentIndex(0);
    w.OBjEmp_SelectComplete(3, QStringLiteral("Chefe Bento"));
    w.show();
    w.TxtValor->setFocus();
    QTest::keyClicks(w.TxtValor, QStringLiteral("1000.00"));
    w.TxtPeriode->setFocus();
    QTest::keyClicks(w.TxtPeriode, QStringLiteral("3"));
    auto amounts = [&] {
        QStringList out;
        for (int i = 0; i < w.LV->topLevelItemCount(); ++i)
            out << w.LV->topLevelItem(i)->text(2);
        return out;
    };
    // 1000.00 / 3 gives 333.33 with one cent over, which goes to the first instalment: 333.34 +
    // 333.33 + 333.33 = 1000.00.
    EXPECT_EQ(amounts(), (QStringList{"333.34", "333.33", "333.33"}));

    // "3,5" is cut short at the comma, so the plan is not rebuilt and Save refuses with the
    // periods message.
    QTest::keyClicks(w.TxtPeriode, QStringLiteral(",5")); // "3,5": the plan stays
    EXPECT_EQ(amounts(), (QStringList{"333.34", "333.33", "333.33"}));
    w.CmdSave_Click();
    EXPECT_EQ(prompts.texts(), QStringList{"Please confirme the periods."});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Falta WHERE EmployeeID = 7")), 0);

    prompts.clear();
    // An instalment of "12,50" is refused. The plan and the amount stay as they were.
    prompts.answerInput(QStringLiteral("12,50"));
    w.LV->setCurrentItem(w.LV->topLevelItem(1));
    w.LV_DblClick();
    EXPECT_EQ(prompts.texts(), QStringList{"Invalid input."});
    EXPECT_EQ(amounts(), (QStringList{"333.34", "333.33", "333.33"}));
    EXPECT_EQ(w.TxtValor->text(), QStringLiteral("1000.00"));

    prompts.clear();
    // setText is no edit, so the plan stays. Save still reads "1.000,00", finds it cut short at
    // the comma, and refuses the amount.
    w.TxtValor->setText(QStringLiteral("1.000,00"));
    w.CmdSave_Click();
    EXPECT_EQ(prompts.texts(), QStringList{"Please confirme the amount."});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Falta WHERE EmployeeID = 7")), 0);
}

// Periods negative, of another script or above the most instalments: the editor asks for the
// periods again and stores nothing (never a debt without instalments).
TEST_P(DebtEditorTest, PeriodsWithoutAPlanAreRefusedAndNothingIsStored)
{
    // Each edition gets the same three periods: a negative number, a digit of another script that
    // reads as no number, and a count above the limit. Each is refused with an information
    // message, and nothing is stored, emitted or written to history.
    for (Edition e : {Edition::Pelmora, Edition::Corlanth}) {
        setEdition(e);
        for (const char *periods : {"-3", "٣", "1201"}) {
            SCOPED_TRACE(periods);
            TestPrompter prompts;
            FrmDevidaEditor w;
            w.IsNew = true;
            w.EmployeeID = 7;
            ASSERT_TRUE(w.Prepare());
            w.CboFaltaType->setCurrentIndex(0);
            w.OBjEmp_SelectComplete(3, QStringLiteral("Chefe Bento"));
            w.TxtValor->setText(QStringLiteral("100"));
            w.TxtPeriode->setText(QString::fromUtf8(periods));
            QSignalSpy saved(&w, &FrmDevidaEditor::SaveComplete);
            w.CmdSave_Click();
            EXPECT_EQ(prompts.texts(), QStringList{e == Edition::Corlanth ? QStringLiteral("Por favor, confirme o período.")
                                                                          : QStringLiteral("Please confirme the periods.")});
            EXPECT_EQ(prompts.shown.value(0).icon, MsgIcon::Information);
            EXPECT_EQ(saved.size(), 0);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Falta WHERE EmployeeID = 7")), 0);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM EmployeeHistory")), 0);
        }
    }
}

TEST_P(DebtEditorTest, AnOpenedDebtShowsPaidRowsRedAndBoldAndRefusesToEditThem)
{
    // Debt 40 is opened in the other edition, with its amount, noter, type and four instalments
    // loaded.
    setEdition(Edition::Corlanth);
    TestPrompter prompts;
    FrmDevidaEditor w;
    w.IsNew = false;
    w.EmployeeID = 12;
    w.FaltaID = 40;
    ASSERT_TRUE(w.Prepare());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Empréstimos -Gerente de Desconto"));
    EXPECT_EQ(w.TxtValor->text(), QStringLiteral("1200000"));
    EXPECT_EQ(w.TxtNoter->text(), QStringLiteral("Chefe Bento"));
    EXPECT_EQ(w.noterID(), QStringLiteral("3"));
    EXPECT_EQ(w.CboFaltaType->currentData().toInt(), 1);
    ASSERT_EQ(w.LV->topLevelItemCount(), 4);
    // The first row is drawn in red and its amount column in bold. The second row is not bold.
    EXPECT_EQ(w.LV->topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_TRUE(w.LV->topLevelItem(0)->font(2).bold());
    EXPECT_FALSE(w.LV->topLevelItem(1)->font(2).bold());
    w.LV->setCurrentItem(w.LV->topLevelItem(2));
    w.LV_DblClick();
    // A double-click on the third row is refused with a message.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Não é possível editar este registro!")});
    prompts.answerInput(QStringLiteral("0"));
    w.LV->setCurrentItem(w.LV->topLevelItem(1));
    w.LV_DblClick();
    // An answer of 0 leaves the second instalment at 300000.
    EXPECT_EQ(w.LV->topLevelItem(1)->text(2), QStringLiteral("300000"));
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        w.show();
        w.grab().save(dir + QStringLiteral("/FrmDevidaEditor-corlanth.png"));
    }
}

// Runs the parameterised DebtEditorTest over the engines.
HR_INSTANTIATE_ENGINES(DebtEditorTest);

} // namespace
