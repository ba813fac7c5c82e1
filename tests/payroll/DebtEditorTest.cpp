// The loan editor: its checks, its save in one transaction and the window over them.
#include "FrmDevidaEditor.h"
#include "LoanFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using LoanPlan::PlanRow;
using LoanStore::DebtForm;

namespace {

class DebtEditorTest : public LoanFixture {};

DebtForm newDebt()
{
    DebtForm f;
    f.isNew = true;
    f.employeeId = 7;
    f.typeId = 1;
    f.typeName = QStringLiteral("Empréstimo");
    f.amountText = QStringLiteral("900000");
    f.date = QDate(2024, 3, 10);
    f.note = QStringLiteral("frigorífico");
    f.noterText = QStringLiteral("3");
    f.periodsText = QStringLiteral("3");
    f.startMonthId = 3;
    f.plan = {{QStringLiteral("Março"), "2024", "300000"},
              {QStringLiteral("Abril"), "2024", "300000"},
              {QStringLiteral("Maio"), "2024", "300000"}};
    return f;
}

TEST(DebtEditorChecks, ValidateDebtTakesTheFourChecksInOrder)
{
    const PlanRow paid{"Janeiro", "2024", "500000", true, 1};
    const struct {
        const char *what;
        int type;
        const char *amount;
        const char *noter;
        QList<PlanRow> plan;
        int failed;
    } cases[] = {
        {"all good", 1, "900000", "3", {paid}, 0},
        {"no type before anything", 0, "0", "", {}, 1},
        {"amount 0", 2, "0", "3", {}, 2},
        {"amount not a number", 2, "abc", "3", {}, 2},
        {"nobody authorised", 3, "900000", "", {}, 3},
        {"paid above the amount", 1, "400000", "3", {paid}, 4},
        {"negative amount: the fourth check", 1, "-100", "3", {}, 4},
        {"paid equal to the amount passes", 1, "500000", "3", {paid}, 0},
        {"amount with a decimal comma", 1, "1.234,56", "3", {}, 2},
    };
    for (const auto &c : cases) {
        DebtForm f;
        f.typeId = c.type;
        f.amountText = QString::fromUtf8(c.amount);
        f.noterText = QString::fromUtf8(c.noter);
        f.plan = c.plan;
        EXPECT_EQ(LoanStore::ValidateDebt(f), c.failed) << c.what;
    }
    DebtForm f = newDebt();
    f.periodsText = QStringLiteral("2,5");
    EXPECT_EQ(LoanStore::ValidateDebt(f), 5);
}

// Periods that the plan cannot be built with would save a debt that is never deducted; no periods
// at all save a debt without instalments, as they always have.
TEST(DebtEditorChecks, PeriodsThatBuildNoPlanAreRefused)
{
    const struct {
        const char *periods;
        int failed;
    } cases[] = {
        {"3", 0},    {"", 0},    {"0", 0},     {"abc", 0},  {"2.5", 0},    {" 12 ", 0},
        {"1200", 0}, {"-3", 5},  {"-0.5", 5},  {"1201", 5}, {"1200.5", 5}, {"٣", 5},
        {"３", 5},   {"1e3", 5}, {"12abc", 5}, {"2,5", 5},  {"+", 5},      {"99999999999999999999", 5},
    };
    for (const auto &c : cases) {
        DebtForm f = newDebt();
        f.periodsText = QString::fromUtf8(c.periods);
        EXPECT_EQ(LoanStore::ValidateDebt(f), c.failed) << c.periods;
    }
}

TEST_P(DebtEditorTest, ANewDebtIsSavedWithItsInstalmentsAndHistoryNamingItsNumber)
{
    DebtForm f = newDebt();
    QString error;
    ASSERT_TRUE(LoanStore::SaveDebt(f, &error)) << qPrintable(error);
    EXPECT_GT(f.faltaId, 40);
    Db::Recordset rs;
    ASSERT_TRUE(Db::query(Db::SqlText("SELECT EmployeeID, FaltaTypeID, Valor, Date, Note, UserID, NoterID, Periodo, "
                                      "DiscountStartMonthID FROM Falta WHERE ID = ?",
                                      {f.faltaId}),
                          rs, nullptr, Db::Numbers::Exact));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.value(0, "EmployeeID").toInt(), 7);
    EXPECT_EQ(Money::fromDb(rs.value(0, "Valor")), Money::fromUnits(900000));
    EXPECT_EQ(rs.value(0, "Date").toDate(), QDate(2024, 3, 10));
    EXPECT_EQ(rs.value(0, "Note").toString(), QStringLiteral("frigorífico"));
    EXPECT_EQ(rs.value(0, "NoterID").toInt(), 3);
    EXPECT_EQ(rs.value(0, "Periodo").toDouble(), 3.0);
    EXPECT_EQ(rs.value(0, "DiscountStartMonthID").toInt(), 3);
    const QStringList rows = instalments(f.faltaId);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral(":1:3/2024:300000:0")));
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral(":3:5/2024:300000:0")));
    EXPECT_EQ(history(), QStringList{QStringLiteral("7:11:nova lancamento%1").arg(f.faltaId)});
}

TEST_P(DebtEditorTest, AnEditKeepsPaidRowsAndTheirIDsAndReplacesTheUnpaidCountingPaidRowsInSeq)
{
    DebtForm f = newDebt();
    f.isNew = false;
    f.faltaId = 40;
    f.employeeId = 12;
    f.typeId = 2;
    f.amountText = QStringLiteral("1500000");
    f.plan = {{"Janeiro", "2024", "300000", true, 401},
              {"Fevereiro", "2024", "300000", false, 402},
              {"Março", "2024", "300000", true, 403},
              {"Abril", "2024", "300000", false, 404},
              {"Maio", "2024", "300000", false, 0}};
    QString error;
    ASSERT_TRUE(LoanStore::SaveDebt(f, &error)) << qPrintable(error);
    EXPECT_EQ(f.faltaId, 40);
    const QStringList rows = instalments(40);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], QStringLiteral("401:1:1/2024:300000:1"));
    EXPECT_EQ(rows[2], QStringLiteral("403:3:3/2024:300000:1"));
    for (int i : {1, 3, 4}) {
        EXPECT_FALSE(rows[i].startsWith(QStringLiteral("402:")) || rows[i].startsWith(QStringLiteral("404:")))
            << qPrintable(rows[i]);
        EXPECT_TRUE(rows[i].contains(QStringLiteral(":%1:").arg(i + 1))) << qPrintable(rows[i]);
    }
    EXPECT_EQ(count("SELECT SalaryID FROM FaltaDetails WHERE ID = 401"), 900);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Falta"), 1);
    EXPECT_EQ(history(), QStringList{QStringLiteral("12:9:Editar40")});
}

TEST_P(DebtEditorTest, HistoryTypeFollowsTheDebtTypeAndAnEmptyPlanWritesTheHeaderOnly)
{
    run("INSERT INTO FaltaType (ID, Name) VALUES (4, 'Adiantamento')");
    const struct {
        int type;
        const char *history;
    } cases[] = {{1, "11"}, {2, "9"}, {3, "10"}, {4, nullptr}};
    for (const auto &c : cases) {
        run("DELETE FROM EmployeeHistory");
        DebtForm f = newDebt();
        f.typeId = c.type;
        f.plan.clear();
        f.periodsText = QStringLiteral("0");
        QString error;
        ASSERT_TRUE(LoanStore::SaveDebt(f, &error)) << qPrintable(error);
        EXPECT_TRUE(instalments(f.faltaId).isEmpty());
        const QStringList h = history();
        if (c.history)
            EXPECT_EQ(h,
                      QStringList{QStringLiteral("7:%1:nova lancamento%2").arg(QString::fromLatin1(c.history)).arg(f.faltaId)});
        else
            EXPECT_TRUE(h.isEmpty()) << c.type;
    }
}

TEST_P(DebtEditorTest, AFailureAtTheThirdInstalmentChangesNothingAndASecondSaveCreatesOneDebt)
{
    const int faltaBefore = count("SELECT COUNT(*) FROM Falta");
    const int detailsBefore = count("SELECT COUNT(*) FROM FaltaDetails");
    LoanStore::setBeforeInstalment([](int seq) { return seq != 3; });
    DebtForm f = newDebt();
    QString error;
    EXPECT_FALSE(LoanStore::SaveDebt(f, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(f.faltaId, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Falta"), faltaBefore);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FaltaDetails"), detailsBefore);
    EXPECT_TRUE(history().isEmpty());

    // An edit that fails keeps the old instalments and header.
    DebtForm edit = newDebt();
    edit.isNew = false;
    edit.faltaId = 40;
    edit.employeeId = 12;
    edit.amountText = QStringLiteral("50");
    EXPECT_FALSE(LoanStore::SaveDebt(edit, &error));
    EXPECT_EQ(edit.faltaId, 40);
    EXPECT_EQ(count("SELECT Valor FROM Falta WHERE ID = 40"), 1200000);
    EXPECT_EQ(instalments(40).size(), 4);

    LoanStore::setBeforeInstalment({});
    ASSERT_TRUE(LoanStore::SaveDebt(f, &error)) << qPrintable(error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Falta"), faltaBefore + 1);
    EXPECT_EQ(instalments(f.faltaId).size(), 3);
}

// The window: a new debt with no start month chosen, the plan rebuilt only by the operator's edits.
TEST_P(DebtEditorTest, TheWindowSavesANewDebtFromWhatTheOperatorTyped)
{
    TestPrompter prompts;
    FrmDevidaEditor w;
    w.IsNew = true;
    w.EmployeeID = 7;
    ASSERT_TRUE(w.Prepare());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Loan - Discount manager"));
    EXPECT_EQ(w.CboMonth->currentData().toInt(), 3); // the work date's month
    EXPECT_EQ(w.TxtDate->date(), QDate(2024, 3, 10));
    EXPECT_EQ(w.LV->topLevelItemCount(), 0);
    w.CboMonth->setCurrentIndex(-1);

    w.CmdSave_Click();
    EXPECT_EQ(prompts.texts(), QStringList{"Please verify the discount type."});
    w.CboFaltaType->setCurrentIndex(0);
    w.show();
    w.TxtValor->setFocus();
    QTest::keyClicks(w.TxtValor, QStringLiteral("1200000"));
    QTest::keyClicks(w.TxtPeriode, QStringLiteral("4"));
    ASSERT_EQ(w.LV->topLevelItemCount(), 4); // no month chosen: the first, January
    EXPECT_EQ(w.LV->topLevelItem(0)->text(0), QStringLiteral("Janeiro"));
    EXPECT_EQ(w.LV->topLevelItem(0)->text(2), QStringLiteral("300000"));

    // A hand-changed instalment follows into the amount, and a later amount change discards it.
    prompts.answerInput(QStringLiteral("400000"));
    w.LV->setCurrentItem(w.LV->topLevelItem(1));
    w.LV_DblClick();
    EXPECT_EQ(w.LV->topLevelItem(1)->text(2), QStringLiteral("400000"));
    EXPECT_EQ(w.TxtValor->text(), QStringLiteral("1300000"));
    QTest::keyClick(w.TxtValor, Qt::Key_Backspace);
    QTest::keyClicks(w.TxtValor, QStringLiteral("0"));
    EXPECT_EQ(w.LV->topLevelItem(1)->text(2), QStringLiteral("325000"));

    prompts.clear();
    w.CmdSave_Click();
    EXPECT_EQ(prompts.texts(), QStringList{"Please verify who authenticated this operation."});
    w.OBjEmp_SelectComplete(3, QStringLiteral("Chefe Bento"));
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/FrmDevidaEditor.png"));
    QSignalSpy saved(&w, &FrmDevidaEditor::SaveComplete);
    prompts.clear();
    w.CmdSave_Click();
    EXPECT_TRUE(prompts.texts().isEmpty()) << qPrintable(prompts.texts().join(u'|'));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0][0].toInt(), w.FaltaID);
    EXPECT_EQ(saved[0][2].value<Money>(), Money::fromUnits(1300000));
    EXPECT_EQ(saved[0][4].toInt(), 4);
    EXPECT_TRUE(saved[0][5].toBool());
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
    EXPECT_EQ(amounts(), (QStringList{"333.34", "333.33", "333.33"}));

    QTest::keyClicks(w.TxtPeriode, QStringLiteral(",5")); // "3,5": the plan stays
    EXPECT_EQ(amounts(), (QStringList{"333.34", "333.33", "333.33"}));
    w.CmdSave_Click();
    EXPECT_EQ(prompts.texts(), QStringList{"Please confirme the periods."});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Falta WHERE EmployeeID = 7")), 0);

    prompts.clear();
    prompts.answerInput(QStringLiteral("12,50"));
    w.LV->setCurrentItem(w.LV->topLevelItem(1));
    w.LV_DblClick();
    EXPECT_EQ(prompts.texts(), QStringList{"Invalid input."});
    EXPECT_EQ(amounts(), (QStringList{"333.34", "333.33", "333.33"}));
    EXPECT_EQ(w.TxtValor->text(), QStringLiteral("1000.00"));

    prompts.clear();
    w.TxtValor->setText(QStringLiteral("1.000,00"));
    w.CmdSave_Click();
    EXPECT_EQ(prompts.texts(), QStringList{"Please confirme the amount."});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Falta WHERE EmployeeID = 7")), 0);
}

// Periods negative, of another script or above the most instalments: the editor says so in the
// Part's words and stores nothing, where it used to save a debt without instalments.
TEST_P(DebtEditorTest, PeriodsWithoutAPlanAreRefusedAndNothingIsStored)
{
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
    EXPECT_EQ(w.LV->topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_TRUE(w.LV->topLevelItem(0)->font(2).bold());
    EXPECT_FALSE(w.LV->topLevelItem(1)->font(2).bold());
    w.LV->setCurrentItem(w.LV->topLevelItem(2));
    w.LV_DblClick();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Não é possível editar este registro!")});
    prompts.answerInput(QStringLiteral("0"));
    w.LV->setCurrentItem(w.LV->topLevelItem(1));
    w.LV_DblClick();
    EXPECT_EQ(w.LV->topLevelItem(1)->text(2), QStringLiteral("300000"));
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        w.show();
        w.grab().save(dir + QStringLiteral("/FrmDevidaEditor-corlanth.png"));
    }
}

HR_INSTANTIATE_ENGINES(DebtEditorTest);

} // namespace
