// The loan editor's checks and its save in one transaction, without a window (LoanStore).
#include "LoanFixture.h"

using LoanPlan::PlanRow;
using LoanStore::DebtForm;

namespace {

// The TEST_P cases below run through this fixture and are instantiated at the end of the file.
class LoanStoreTest : public LoanFixture {};

// A valid new debt of employee 7: 900000 over 3 periods from March 2024, as three unpaid rows of
// 300000 that add up to the amount. Each test changes only the fields it needs.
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
    // failed is the number of the first check that fails, or 0 when all pass. "No type" fails at 1
    // even though its amount and noter are also bad, which shows the order. A paid row of 500000
    // against an amount of 400000 fails check 4, while an equal amount passes.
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
    // The periods are a fifth check after the four: a decimal comma fails it.
    f.periodsText = QStringLiteral("2,5");
    EXPECT_EQ(LoanStore::ValidateDebt(f), 5);
}

// Periods that the plan cannot be built with would save a debt that is never deducted; no periods
// at all save a debt without instalments, as they always have.
TEST(DebtEditorChecks, PeriodsThatBuildNoPlanAreRefused)
{
    // Empty, zero, non-numeric "abc", fractional and space-padded values up to 1200 are accepted.
    // Negative values, anything above 1200, non-ASCII digits, exponents, trailing letters, a
    // comma, a lone sign and a number too long to hold are refused with 5.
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

TEST_P(LoanStoreTest, ANewDebtIsSavedWithItsInstalmentsAndHistoryNamingItsNumber)
{
    DebtForm f = newDebt();
    QString error;
    // A successful save writes the new debt's ID back into f.faltaId.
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
    // Seq starts at 1 and each row's month follows the plan in order, from 3/2024 to 5/2024.
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral(":1:3/2024:300000:0")));
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral(":3:5/2024:300000:0")));
    // A new debt of type 1 writes history type 11, with the note followed by the debt's ID.
    EXPECT_EQ(history(), QStringList{QStringLiteral("7:11:nova lancamento%1").arg(f.faltaId)});
}

TEST_P(LoanStoreTest, AnEditKeepsPaidRowsAndTheirIDsAndReplacesTheUnpaidCountingPaidRowsInSeq)
{
    DebtForm f = newDebt();
    f.isNew = false;
    f.faltaId = 40;
    f.employeeId = 12;
    f.typeId = 2;
    f.amountText = QStringLiteral("1500000");
    // 401 and 403 are paid and keep their IDs. 402 and 404 are unpaid and are to be replaced, and
    // the row with ID 0 is new. The five rows add up to the new amount of 1500000.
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
    // Rows are in Seq order, so row i has Seq i + 1. The paid rows keep their positions, so the
    // new unpaid rows take Seq 2, 4 and 5.
    for (int i : {1, 3, 4}) {
        EXPECT_FALSE(rows[i].startsWith(QStringLiteral("402:")) || rows[i].startsWith(QStringLiteral("404:")))
            << qPrintable(rows[i]);
        EXPECT_TRUE(rows[i].contains(QStringLiteral(":%1:").arg(i + 1))) << qPrintable(rows[i]);
    }
    EXPECT_EQ(count("SELECT SalaryID FROM FaltaDetails WHERE ID = 401"), 900);
    // An edit updates debt 40 in place and adds no second header.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Falta"), 1);
    EXPECT_EQ(history(), QStringList{QStringLiteral("12:9:Editar40")});
}

TEST_P(LoanStoreTest, HistoryTypeFollowsTheDebtTypeAndAnEmptyPlanWritesTheHeaderOnly)
{
    // Type 4 has no history mapping, unlike types 1, 2 and 3, which write 11, 9 and 10.
    run("INSERT INTO FaltaType (ID, Name) VALUES (4, 'Adiantamento')");
    const struct {
        int type;
        const char *history;
    } cases[] = {{1, "11"}, {2, "9"}, {3, "10"}, {4, nullptr}};
    for (const auto &c : cases) {
        run("DELETE FROM EmployeeHistory");
        DebtForm f = newDebt();
        f.typeId = c.type;
        // An empty plan with periods "0" passes the checks, so the save writes the Falta header
        // alone.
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

TEST_P(LoanStoreTest, AFailureAtTheThirdInstalmentChangesNothingAndASecondSaveCreatesOneDebt)
{
    const int faltaBefore = count("SELECT COUNT(*) FROM Falta");
    const int detailsBefore = count("SELECT COUNT(*) FROM FaltaDetails");
    // The hook is called before each instalment with its Seq. Returning false at Seq 3 fails the
    // save after two instalments were reached, and the unchanged counts show that none of them
    // remain.
    LoanStore::setBeforeInstalment([](int seq) { return seq != 3; });
    DebtForm f = newDebt();
    QString error;
    EXPECT_FALSE(LoanStore::SaveDebt(f, &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed new save leaves faltaId at 0, so saving f again inserts a new debt.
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
    // The hook still refuses Seq 3 here. After the failure the old amount of 1200000 and the four
    // old instalments remain.
    EXPECT_FALSE(LoanStore::SaveDebt(edit, &error));
    EXPECT_EQ(edit.faltaId, 40);
    EXPECT_EQ(count("SELECT Valor FROM Falta WHERE ID = 40"), 1200000);
    EXPECT_EQ(instalments(40).size(), 4);

    LoanStore::setBeforeInstalment({});
    // With the hook cleared, the same form saves once, and exactly one debt with three instalments
    // is added.
    ASSERT_TRUE(LoanStore::SaveDebt(f, &error)) << qPrintable(error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Falta"), faltaBefore + 1);
    EXPECT_EQ(instalments(f.faltaId).size(), 3);
}

HR_INSTANTIATE_ENGINES(LoanStoreTest);

} // namespace
