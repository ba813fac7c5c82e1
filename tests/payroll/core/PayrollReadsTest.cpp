// What the payroll windows read for their lists, their forms and their printouts, on both engines:
// the rows each read selects and their order.
#include "ColumnTexts.h"
#include "Db.h"
#include "LoanStore.h"
#include "Money.h"
#include "PayrollQueries.h"
#include "PontoSaleLogic.h"
#include "SalaryBrowserLogic.h"
#include "SalaryPrintouts.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace Db;

namespace {

class PayrollReads : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (3, 'Sede', 1), (105, 'Armazém', 0), (7, 'Lobito', 0)");
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (5, 'Gerente', 240000), (12, 'Caixa', 150000), "
            "(9, NULL, 100000), (20, 'Motorista', 120000)");
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID, Despedido, Active) VALUES (1, 'Zeca', 3, 5, 0, 1), "
            "(2, 'Ana', 3, 12, 0, 1), (3, 'Maria', 105, 12, 0, 1), (4, 'Rui', 3, 9, 1, 0), (6, 'Teresa', 7, 20, 0, 1)");
        // March 2024 in Sede and Armazém; Motorista (20) of Lobito only in February.
        run("INSERT INTO Salary (ID, EmployeeID, MonthID, YearID, PontoID, CategoryID, NetUSD) VALUES "
            "(40, 2, 3, 2024, 3, 12, 150000.25), (41, 1, 3, 2024, 3, 5, 257660.42), (42, 3, 3, 2024, 105, 12, 150000), "
            "(43, 4, 3, 2024, 3, 9, 100000), (44, 6, 2, 2024, 7, 20, 120000)");
        run("INSERT INTO Sales (PontoID, YearID, MonthID, Value, Percentage) VALUES (3, 2024, 3, 750000, 2.5), "
            "(3, 2024, 2, 10, 1)");
        // Debt 40 of employee 1 in four instalments (stored out of plan order), debt 41 of employee 2.
        run("INSERT INTO Falta (ID, EmployeeID, FaltaTypeID, Valor, Date, Periodo, DiscountStartMonthID) VALUES "
            "(40, 1, 1, 1200000, '2024-01-05', 4, 1), (41, 2, 3, 5000, '2024-02-01', 1, 2), "
            "(42, 1, 2, 700, '2024-02-09', 0, 2)");
        run("INSERT INTO FaltaDetails (ID, FaltaID, Seq, DueMonthID, DueYearID, Paid, Valor) VALUES "
            "(404, 40, 1, 1, 2024, 1, 300000), (403, 40, 2, 2, 2024, 0, 300000), (402, 40, 3, 3, 2024, 0, 300000), "
            "(401, 40, 4, 4, 2024, 0, 300000), (405, 41, 1, 2, 2024, 0, 5000)");
    }

    static void run(const char *sql)
    {
        const Result r = exec(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    // A printout's rows as the report runner reads them: select list, " FROM ", source, condition.
    static SqlText printout(const BasReport::ReportQuery &q)
    {
        return SqlText(q.selectList + QStringLiteral(" FROM ") + q.source + QStringLiteral(" ")) + q.where;
    }
};
HR_INSTANTIATE_ENGINES(PayrollReads);

TEST_P(PayrollReads, PeriodAndDebtTypeListsComeInNumberOrder)
{
    const QStringList months = columnTexts(PayrollQueries::months(), "Name");
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months.first(), QStringLiteral("Janeiro"));
    EXPECT_EQ(columnTexts(PayrollQueries::months()),
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    const QStringList years = columnTexts(PayrollQueries::years());
    ASSERT_FALSE(years.isEmpty());
    EXPECT_TRUE(years.contains(QStringLiteral("2024")));
    for (qsizetype i = 1; i < years.size(); ++i)
        EXPECT_LT(years[i - 1].toInt(), years[i].toInt());
    EXPECT_EQ(columnTexts(PayrollQueries::debtTypes()), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(columnTexts(PayrollQueries::debtTypes(), "Name").first(), QStringLiteral("Empréstimo"));
}

TEST_P(PayrollReads, TheSalaryWindowsListBranchesCategoriesAndEmployees)
{
    // The run's window: every branch by number, or by name in Corlanth.
    EXPECT_EQ(columnTexts(SalaryPrintouts::branchesQuery(false)), (QStringList{"3", "7", "105"}));
    EXPECT_EQ(columnTexts(SalaryPrintouts::branchesQuery(true)), (QStringList{"105", "7", "3"}));
    // The employees of the ticked branches by name, a dismissed one too; none of another branch.
    EXPECT_EQ(columnTexts(SalaryPrintouts::employeesQuery({3, 7}), "Name"), (QStringList{"Ana", "Rui", "Teresa", "Zeca"}));
    EXPECT_EQ(columnTexts(SalaryPrintouts::employeesQuery({105})), (QStringList{"3"}));
    // The browser's tree: branches by name, and under each the named categories it has salaries
    // of in any month.
    EXPECT_EQ(columnTexts(SalaryBrowserLogic::branchesQuery()), (QStringList{"105", "7", "3"}));
    EXPECT_EQ(columnTexts(SalaryBrowserLogic::categoriesQuery(3)), (QStringList{"5", "12"}));
    EXPECT_EQ(columnTexts(SalaryBrowserLogic::categoriesQuery(7)), (QStringList{"20"}));
    EXPECT_TRUE(columnTexts(SalaryBrowserLogic::categoriesQuery(999)).isEmpty());
    // The three printouts read the month's rows of the ticked branches from VwSalary (the payslips
    // are handed the map's own query).
    using namespace SalaryPrintouts;
    const BasReport::ReportQuery map = mapReport({3}, 3, 2024, Payment::All);
    const SqlText salaries(QStringLiteral("SELECT * FROM VwSalary"));
    EXPECT_EQ(columnTexts(printout(map), "ID"), columnTexts(salaries + mapCondition({3}, 3, 2024, Payment::All), "ID"));
    EXPECT_EQ(columnTexts(printout(bankListReport({3}, 3, 2024, true)), "ID"),
              columnTexts(salaries + bankListCondition({3}, 3, 2024, true), "ID"));
    QStringList mapIds = columnTexts(printout(map), "ID");
    mapIds.sort();
    EXPECT_EQ(mapIds, (QStringList{"40", "41", "43"}));
}

TEST_P(PayrollReads, DebtReadsKeepToTheirEmployeeAndDebt)
{
    EXPECT_EQ(columnTexts(LoanStore::debtsQuery(1)), (QStringList{"40", "42"}));
    EXPECT_EQ(columnTexts(LoanStore::debtsQuery(2)), (QStringList{"41"}));
    EXPECT_TRUE(columnTexts(LoanStore::debtsQuery(3)).isEmpty());
    Recordset debt;
    ASSERT_TRUE(query(LoanStore::debtQuery(40), debt, nullptr, Numbers::Exact));
    ASSERT_EQ(debt.rowCount(), 1);
    EXPECT_EQ(Money::fromDb(debt.value(0, QStringLiteral("Valor"))), Money::fromUnits(1200000));
    EXPECT_EQ(debt.value(0, QStringLiteral("FaltaTypeID")).toInt(), 1);
    // The editor lists the instalments by number, the debit note in plan order.
    EXPECT_EQ(columnTexts(LoanStore::instalmentsQuery(40)), (QStringList{"401", "402", "403", "404"}));
    EXPECT_EQ(columnTexts(printout(LoanStore::debitNoteReport(40)), "ID"), (QStringList{"404", "403", "402", "401"}));
    EXPECT_EQ(columnTexts(LoanStore::instalmentsQuery(41)), (QStringList{"405"}));
}

TEST_P(PayrollReads, TheBranchSaleReadsItsBranchAndMonthOnly)
{
    // A list's tag names one of three tables; any other name reads nothing.
    for (const char *table : {"Ponto", "Month", "Year"}) {
        const std::optional<SqlText> lookup = PontoSaleLogic::lookupQuery(QString::fromLatin1(table));
        ASSERT_TRUE(lookup) << table;
        EXPECT_FALSE(columnTexts(*lookup, "Name").isEmpty()) << table;
    }
    for (const char *other : {"Employee", "ponto", "Ponto; DELETE FROM Salary", ""})
        EXPECT_FALSE(PontoSaleLogic::lookupQuery(QString::fromLatin1(other))) << other;

    Recordset rs;
    ASSERT_TRUE(query(PontoSaleLogic::totalSalaryQuery(3, 2024, 3), rs, nullptr, Numbers::Exact));
    EXPECT_EQ(Money::fromDb(rs.value(0, QStringLiteral("Total"))), Money::fromCents(50766067));
    ASSERT_TRUE(query(PontoSaleLogic::saleQuery(3, 2024, 3), rs, nullptr, Numbers::Exact));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(Money::fromDb(rs.value(0, QStringLiteral("Value"))), Money::fromUnits(750000));
    ASSERT_TRUE(query(PontoSaleLogic::saleQuery(105, 2024, 3), rs));
    EXPECT_EQ(rs.rowCount(), 0);
    // The printout reads the rows the list shows, in the same order.
    const QStringList listed = columnTexts(PontoSaleLogic::bonusRows(3, 2024, 3), "ID");
    EXPECT_EQ(listed, (QStringList{"40", "41", "43"}));
    EXPECT_EQ(columnTexts(printout(PontoSaleLogic::bonusReport(3, 2024, 3)), "ID"), listed);
}

} // namespace
