// The salary browser's keys and amounts, the export's file name, the branch sales bonus and the
// bonus period, without a database (the statements' rows: SalaryStatementsTest.cpp).
#include "BonusPremio.h"
#include "PontoSaleLogic.h"
#include "SalaryBrowserLogic.h"
#include "SalaryExport.h"

#include <gtest/gtest.h>

using namespace Db;

namespace {

TEST(SalaryBrowserLogic, KeysAndMoney)
{
    using namespace SalaryBrowserLogic;
    EXPECT_EQ(categoryKey(12, branchKey(105)), QStringLiteral("C12P105"));
    const NodeFilter c = nodeFilter(QStringLiteral("C12P105"));
    EXPECT_EQ(c.category, 12);
    EXPECT_EQ(c.branch, 105);
    const NodeFilter p = nodeFilter(QStringLiteral("P3"));
    EXPECT_EQ(p.branch, 3);
    EXPECT_FALSE(p.category);
    EXPECT_FALSE(nodeFilter(QStringLiteral("ROOT")).branch);
    EXPECT_EQ(money(QVariant()), QStringLiteral(".00"));
    EXPECT_EQ(money(0), QStringLiteral(".00"));
    EXPECT_EQ(money(1234.5), QStringLiteral("1,234.50"));
    EXPECT_EQ(money(-1234.5), QStringLiteral("-1,234.50"));
    EXPECT_EQ(money(QStringLiteral("1234567890.12")), QStringLiteral("1,234,567,890.12"));
}

TEST(SalaryExportFileName, ExcelNamesEndInXlsxExactly)
{
    const struct {
        const char *chosen, *file;
    } cases[] = {
        {"maio", "maio.xlsx"},
        {"maio.xlsx", "maio.xlsx"},
        {"MAIO.XLSX", "MAIO.XLSX.xlsx"},
        {"maio.xls", "maio.xls.xlsx"},
        {"/tmp/salarios.2024/maio", "/tmp/salarios.2024/maio.xlsx"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SalaryExport::excelFileName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.file)) << c.chosen;
}

TEST(PontoSaleLogic, BonusAmountAndFoundText)
{
    using namespace PontoSaleLogic;
    EXPECT_EQ(bonusAmount(Money::fromUnits(750000), Decimal::fromParts(25, 1)), Money::fromUnits(18750));
    // Half to even on the cent: 12.5 % of 1 kwanza is 0.125, of 3 kwanza 0.375.
    EXPECT_EQ(bonusAmount(Money::fromUnits(1), Decimal::fromParts(125, 1)), Money::fromCents(12));
    EXPECT_EQ(bonusAmount(Money::fromUnits(3), Decimal::fromParts(125, 1)), Money::fromCents(38));
    EXPECT_EQ(foundText(3, QStringLiteral("maria")), QStringLiteral("3 entry found for maria"));
}

TEST(IsBonusActive, ComparesYearAndMonthTogetherWithBothEndsIncluded)
{
    struct Case {
        int fromMonth, fromYear, toMonth, toYear;
        QDate work;
        bool active;
    };
    const QList<Case> cases{
        {11, 2024, 2, 2025, QDate(2024, 12, 1), true},   // across the year end: December
        {11, 2024, 2, 2025, QDate(2025, 1, 31), true},   // and January
        {11, 2024, 2, 2025, QDate(2025, 3, 1), false},   // not March
        {11, 2024, 2, 2025, QDate(2024, 10, 31), false}, // nor the month before
        {11, 2024, 2, 2025, QDate(2024, 11, 1), true},   // first month included
        {11, 2024, 2, 2025, QDate(2025, 2, 28), true},   // last month included
        {6, 2024, 6, 2024, QDate(2024, 6, 15), true},    // a single month
        {6, 2024, 6, 2024, QDate(2024, 7, 1), false},
        {8, 2024, 3, 2024, QDate(2024, 5, 1), false}, // an end before the start is never active
        {8, 2024, 3, 2024, QDate(2024, 8, 1), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BonusPremio::IsBonusActive(c.fromMonth, c.fromYear, c.toMonth, c.toYear, c.work), c.active)
            << c.fromMonth << "/" << c.fromYear << "-" << c.toMonth << "/" << c.toYear << " at "
            << qPrintable(c.work.toString(Qt::ISODate));
}

} // namespace
