// Each branch's sales bonus shared among its salaries of the month so that the shares add up to
// the amount exactly: on a few rows by hand, and over every branch of a demonstration month on
// both engines.
#include "Db.h"
#include "Demo.h"
#include "Migrations.h"
#include "Money.h"
#include "PontoSaleLogic.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace Db;

namespace {

const QStringList kFields{"ID", "EmployeeID", "PontoID", "YearID", "MonthID", "NetUSD", "SaleValue", "Percentage", "Bonus"};

// A row of VwBonusOfSale as read for showing: money as doubles, the view's own Bonus left as -1.
QVariantList row(int id, int employee, int branch, double net, double sale = 1000, double percentage = 10)
{
    return {id, employee, branch, 2024, 9, net, sale, percentage, -1.0};
}

QMap<int, Money> sharesByEmployee(const Recordset &rs)
{
    QMap<int, Money> out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out.insert(rs.value(r, QStringLiteral("EmployeeID")).toInt(), Money::fromDb(rs.value(r, QStringLiteral("Bonus"))));
    return out;
}

} // namespace

TEST(SalesBonusShares, TheOddCentsGoToTheLargestRemaindersThenTheLowerEmployeeNumber)
{
    // 100.00 among three equal nets: 33.33 each and one cent left, which goes to employee 4,
    // the lowest number, wherever his row stands.
    const Recordset equal(kFields, {row(1, 9, 1, 500), row(2, 4, 1, 500), row(3, 7, 1, 500)});
    EXPECT_EQ(sharesByEmployee(PontoSaleLogic::withSharedBonus(equal)),
              (QMap<int, Money>{{4, Money::fromCents(3334)}, {7, Money::fromCents(3333)}, {9, Money::fromCents(3333)}}));
    // 100.00 in proportion to 1, 2 and 4: 14.285.., 28.571.., 57.142..; cut to 14.28, 28.57,
    // 57.14 and the cent left to the largest remainder, 14.285's.
    const Recordset weighted(kFields, {row(1, 1, 1, 100), row(2, 2, 1, 200), row(3, 3, 1, 400)});
    EXPECT_EQ(sharesByEmployee(PontoSaleLogic::withSharedBonus(weighted)),
              (QMap<int, Money>{{1, Money::fromCents(1429)}, {2, Money::fromCents(2857)}, {3, Money::fromCents(5714)}}));
    // A net pay below zero takes nothing; a month whose net pays come to nothing shares nothing;
    // each branch shares its own amount; the other columns and the order stay.
    const Recordset mixed(kFields, {row(1, 1, 1, 300), row(2, 2, 1, -50), row(3, 3, 2, 0), row(4, 4, 1, 100, 1000, 10),
                                    row(5, 5, 3, 250.5, 333.33, 2.5)});
    const Recordset shared = PontoSaleLogic::withSharedBonus(mixed);
    EXPECT_EQ(sharesByEmployee(shared), (QMap<int, Money>{{1, Money::fromUnits(75)},
                                                          {2, Money()},
                                                          {3, Money()},
                                                          {4, Money::fromUnits(25)},
                                                          {5, Money::fromCents(833)}})); // 333.33 × 2.5 % = 8.33325
    EXPECT_EQ(shared.fields(), kFields);
    for (int r = 0; r < mixed.rowCount(); ++r)
        EXPECT_EQ(shared.value(r, 0), mixed.value(r, 0));
}

class SalesBonusDemo : public DbTest {};
HR_INSTANTIATE_ENGINES(SalesBonusDemo);

TEST_P(SalesBonusDemo, EveryBranchOfADemoMonthSharesItsAmountExactly)
{
    QString error;
    ASSERT_TRUE(Db::migrate(&error)) << qPrintable(error);
    Demo::Options demo;
    demo.employees = 400;
    demo.today = QDate(2024, 6, 20); // the salary month: May 2024
    ASSERT_TRUE(Demo::generate(demo, &error)) << qPrintable(error);
    Recordset sales;
    ASSERT_TRUE(query(QStringLiteral("SELECT PontoID, Value, Percentage FROM Sales WHERE YearID = 2024 AND MonthID = 5"), sales,
                      nullptr, Numbers::Exact));
    ASSERT_GT(sales.rowCount(), 2);
    int branches = 0, missedByTheView = 0;
    for (int s = 0; s < sales.rowCount(); ++s) {
        const int branch = sales.value(s, 0).toInt();
        SCOPED_TRACE(branch);
        const Money amount =
            PontoSaleLogic::bonusAmount(Money::fromDb(sales.value(s, 1)), Decimal::fromDouble(sales.value(s, 2).toDouble()));
        Recordset rows;
        ASSERT_TRUE(query(PontoSaleLogic::bonusRows(branch, 2024, 5), rows));
        if (rows.isEmpty())
            continue;
        ++branches;
        Money viewSum, total, net;
        for (int r = 0; r < rows.rowCount(); ++r) {
            viewSum += Money::fromDb(rows.value(r, QStringLiteral("Bonus")));
            net += Money::fromDb(rows.value(r, QStringLiteral("NetUSD")));
        }
        missedByTheView += viewSum != amount;
        const Recordset shared = PontoSaleLogic::withSharedBonus(rows);
        for (int r = 0; r < shared.rowCount(); ++r) {
            const Money share = Money::fromDb(shared.value(r, QStringLiteral("Bonus")));
            total += share;
            // Within a cent of the exact share: |share × net total − amount × net| < net total.
            const Money own = Money::fromDb(shared.value(r, QStringLiteral("NetUSD")));
            const __int128 exact = __int128(amount.cents()) * own.cents();
            const __int128 given = __int128(share.cents()) * net.cents();
            EXPECT_LT(given > exact ? given - exact : exact - given, __int128(net.cents())) << "row " << r;
        }
        EXPECT_EQ(total, amount) << qPrintable(total.toPlain()) << " against " << qPrintable(amount.toPlain());
    }
    EXPECT_GT(branches, 2);
    EXPECT_GT(missedByTheView, 0) << "the view's own shares, each rounded alone, miss some branch's amount";
}
