// The loan editor's instalment plan: how it is rebuilt from the typed amount and periods, the start
// month, the debt's date and the paid rows. How a plan falls due and shares its amount is the
// payroll rules' one table (tests/domain/payroll/PayrollRulesTest.cpp); here only what the editor
// adds to it: the texts it reads, the month names, the debt's year and the paid rows.
#include "LoanPlan.h"
#include "TypedNumber.h"

#include <gtest/gtest.h>

#include <algorithm>

using LoanPlan::PlanRow;

namespace {

QString monthName(int m)
{
    static const char *names[] = {"",      "Janeiro", "Fevereiro", "Março",   "Abril",    "Maio",    "Junho",
                                  "Julho", "Agosto",  "Setembro",  "Outubro", "Novembro", "Dezembro"};
    return m >= 1 && m <= 12 ? QString::fromUtf8(names[m]) : QString();
}

// "Mar 2011" style rows: month number and year of each plan row, with the amount.
QStringList describe(const QList<PlanRow> &rows)
{
    QStringList out;
    for (const PlanRow &r : rows)
        out << QStringLiteral("%1 %2 %3%4").arg(r.month, r.year, r.amount, r.paid ? QStringLiteral(" paid") : QString());
    return out;
}

struct PlanCase {
    const char *what;
    const char *amount;
    const char *periods;
    int startMonth;
    QDate debtDate;
    QList<PlanRow> current;
    int rows;          // rows expected in all
    const char *first; // first row expected (empty: none checked)
    const char *last;  // last row expected
};

TEST(InstalmentPlanTest, RebuildsTheUnpaidRowsFromAmountPeriodsStartMonthAndDebtYear)
{
    const PlanRow paid1{QStringLiteral("Janeiro"), QStringLiteral("2024"), QStringLiteral("150000"), true, 71};
    const PlanRow paid2{QStringLiteral("Fevereiro"), QStringLiteral("2024"), QStringLiteral("150000"), true, 72};
    const PlanRow unpaid{QStringLiteral("Março"), QStringLiteral("2024"), QStringLiteral("99"), false, 73};
    const QList<PlanCase> cases = {
        {"start 12 of a 2010 debt: January next year",
         "300000",
         "3",
         12,
         {2010, 5, 3},
         {},
         3,
         "Janeiro 2011 100000",
         "Março 2011 100000"},
        {"start March on a September debt", "300000", "3", 3, {2018, 9, 20}, {}, 3, "Março 2018 100000", "Maio 2018 100000"},
        {"3.5 periods: 4 rows", "700000", "3.5", 5, {2020, 5, 1}, {}, 4, "Maio 2020 175000", "Agosto 2020 175000"},
        {"0 periods keeps only paid",
         "900000",
         "0",
         3,
         {2024, 1, 5},
         {paid1, unpaid, paid2},
         2,
         "Janeiro 2024 150000 paid",
         "Fevereiro 2024 150000 paid"},
        {"empty periods", "900000", "", 3, {2024, 1, 5}, {unpaid}, 0, "", ""},
        {"paid rows kept first, rest spread",
         "900000",
         "3",
         3,
         {2024, 1, 5},
         {paid1, unpaid, paid2},
         5,
         "Janeiro 2024 150000 paid",
         "Maio 2024 200000"},
        {"paid above the amount: negative",
         "200000",
         "2",
         3,
         {2024, 1, 5},
         {paid1, paid2},
         4,
         "Janeiro 2024 150000 paid",
         "Abril 2024 -50000"},
        {"leading number of typed text",
         " 1500000.50 kz",
         "3 meses",
         2,
         {2024, 1, 5},
         {},
         3,
         "Fevereiro 2024 500000.17",
         "Abril 2024 500000.16"},
        {"periods beyond the limit build nothing", "100", "5000", 1, {2024, 1, 5}, {}, 0, "", ""},
    };
    for (const PlanCase &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<PlanRow> rows = LoanPlan::BuildInstalmentPlan(QString::fromUtf8(c.amount), QString::fromUtf8(c.periods),
                                                                  c.startMonth, c.debtDate, c.current, monthName);
        const QStringList d = describe(rows);
        ASSERT_EQ(rows.size(), c.rows) << qPrintable(d.join(u'|'));
        if (c.rows > 0) {
            EXPECT_EQ(d.first(), QString::fromUtf8(c.first));
            EXPECT_EQ(d.last(), QString::fromUtf8(c.last));
        }
        // Once unpaid rows are built, the rows add up to the amount.
        if (std::any_of(rows.begin(), rows.end(), [](const PlanRow &r) { return !r.paid; })) {
            EXPECT_EQ(LoanPlan::totalSum(rows), TypedNumber::amount(QString::fromUtf8(c.amount)));
        }
        for (const PlanRow &r : rows) {
            EXPECT_NE(r.month, QStringLiteral("Dezembro"));
            if (!r.paid) {
                EXPECT_EQ(r.recordId, 0);
            }
        }
    }
}

} // namespace
