// The rows that the salary browser's, printouts' and export's statements and conditions select,
// on both engines.
#include "Db.h"
#include "SalaryBrowserLogic.h"
#include "SalaryExport.h"
#include "SalaryPrintouts.h"
#include "TestDatabase.h"

#include <algorithm>

namespace {

using SalaryPrintouts::Payment;

class SalaryStatementsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Armazém', 0), (3, 'Lobito', 0)");
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Gerente', 240000), (2, 'Caixa', 150000)");
        run("INSERT INTO Banco (ID, Name) VALUES (1, 'BFA'), (2, ''), (3, 'BAI')");
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID) VALUES (12, 'Zeca', 1, 1), (7, 'Ana', 1, 2), "
            "(30, 'Maria', 1, 2), (31, 'Nuno', 1, 2), (5, 'Bruno', 2, 2), (8, 'Carla', 3, 1)");
        // March 2024 at the head office: Zeca at BFA, Ana in cash, Maria at a bank without a name,
        // Nuno at BAI; Bruno in the warehouse at BFA. Zeca also has February, Carla only February.
        run("INSERT INTO Salary (EmployeeID, MonthID, YearID, PontoID, CategoryID, BancoID, Base, NetUSD) VALUES "
            "(12, 3, 2024, 1, 1, 1, 240000, 257660.42), (7, 3, 2024, 1, 2, NULL, 150000, 131250), "
            "(30, 3, 2024, 1, 2, 2, 150000, 131250), (31, 3, 2024, 1, 2, 3, 150000, 1234567.5), "
            "(5, 3, 2024, 2, 2, 1, 150000, 131250), (12, 2, 2024, 1, 1, 1, 240000, 250000), "
            "(8, 2, 2024, 3, 1, 1, 240000, 200000)");
    }

    static void run(const char *sql)
    {
        const Db::Result r = Db::exec(Db::SqlText(QString::fromUtf8(sql)));
        ASSERT_TRUE(r.ok) << qPrintable(r.error) << "\n" << sql;
    }

    // The employees of the rows a statement reads, in its order.
    static QList<int> employees(const Db::SqlText &sql)
    {
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(sql, rs)) << qPrintable(sql.text);
        QList<int> out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.value(r, QStringLiteral("EmployeeID")).toInt();
        return out;
    }

    // The employees of the VwSalary rows a printout's condition chooses, by number.
    static QList<int> chosen(const Db::SqlText &condition)
    {
        QList<int> ids = employees(Db::SqlText(QStringLiteral("SELECT EmployeeID FROM VwSalary")) + condition);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_P(SalaryStatementsTest, TheExportReadsTheMonthOfTheBranchesByBranchAndName)
{
    EXPECT_EQ(employees(SalaryExport::statement({1, 2}, 3, 2024)), (QList<int>{5, 7, 30, 31, 12}));
    EXPECT_EQ(employees(SalaryExport::statement({3}, 2, 2024)), QList<int>{8});
    EXPECT_TRUE(employees(SalaryExport::statement({3}, 3, 2024)).isEmpty());
}

TEST_P(SalaryStatementsTest, ThePrintoutsChooseTheMonthTheBranchesAndThePayment)
{
    using namespace SalaryPrintouts;
    EXPECT_EQ(Db::scalar(countQuery({1, 4}, 3, 2024)).toInt(), 4);
    EXPECT_EQ(Db::scalar(countQuery({1, 2}, 2, 2024)).toInt(), 1);
    EXPECT_EQ(Db::scalar(countQuery({2}, 2, 2023)).toInt(), 0);

    const struct {
        QList<int> branches;
        int month;
        Payment payment;
        QList<int> employees;
    } cases[] = {
        {{1, 4}, 3, Payment::All, {7, 12, 30, 31}},   // a branch without rows adds none
        {{1, 4}, 3, Payment::Cash, {7}},              // no bank
        {{1, 4}, 3, Payment::Banco, {12, 30, 31}},    // a bank, with or without a name
        {{1, 2}, 3, Payment::Banco, {5, 12, 30, 31}}, // two branches
        {{1, 2, 3}, 2, Payment::All, {8, 12}},        // another month
    };
    for (const auto &c : cases)
        EXPECT_EQ(chosen(mapCondition(c.branches, c.month, 2024, c.payment)), c.employees) << c.month << " " << int(c.payment);

    // The bank list: rows whose bank has a name; Corlanth's by bank, then name.
    EXPECT_EQ(chosen(bankListCondition({1, 2}, 3, 2024, false)), (QList<int>{5, 12, 31}));
    EXPECT_EQ(
        employees(Db::SqlText(QStringLiteral("SELECT EmployeeID FROM VwSalary")) + bankListCondition({1, 2}, 3, 2024, true)),
        (QList<int>{31, 5, 12}));
}

TEST_P(SalaryStatementsTest, TheBrowserReadsTheRowsOfItsNodeAsTheRunWroteThem)
{
    using SalaryBrowserLogic::rowsQuery;
    EXPECT_EQ(employees(rowsQuery(QStringLiteral("ROOT"), 3, 2024)), (QList<int>{12, 7, 30, 31, 5}));
    EXPECT_EQ(employees(rowsQuery(QStringLiteral("P1"), 3, 2024)), (QList<int>{12, 7, 30, 31}));
    EXPECT_EQ(employees(rowsQuery(QStringLiteral("C2P1"), 3, 2024)), (QList<int>{7, 30, 31}));
    EXPECT_EQ(employees(rowsQuery(QStringLiteral("C1P3"), 2, 2024)), QList<int>{8});
    EXPECT_TRUE(employees(rowsQuery(QStringLiteral("C1P3"), 3, 2024)).isEmpty());
}

HR_INSTANTIATE_ENGINES(SalaryStatementsTest);

} // namespace
