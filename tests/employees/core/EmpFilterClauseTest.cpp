/*
 * Checks EmpFilter::buildClause against a table of filter choices, comparing both the SQL text and
 * the list of bound values for each case. The current user ID is set first because every clause
 * with a condition starts with the sites subquery bound to that ID. The login state is reset at
 * the end so the next test does not inherit user 3.
 */
#include "BasSecurity.h"
#include "EmpFilterLogic.h"
#include "Money.h"

#include <gtest/gtest.h>

using EmpFilter::Amount;
using EmpFilter::Choices;

namespace {

// Builds an expected bound amount from Money::fromUnits, wrapped in a QVariant so it compares
// equal with the clause's parameter list.
QVariant units(qint64 n)
{
    return QVariant::fromValue(Money::fromUnits(n));
}

// A switched-on amount choice made from an operator and the text as the user typed it.
Amount amount(const char *op, const char *text)
{
    return Amount{true, QString::fromUtf8(op), QString::fromUtf8(text)};
}

} // namespace

// The clause for a table of choices; the operator's number is the first bound value.
TEST(EmpFilterClauseTest, ChoicesGiveTheClauseWithEveryValueBound)
{
    // This ID is the value expected first in every non-empty params list below.
    BasSecurity::CurrentUserID = 3;
    const QString sites = QStringLiteral(" WHERE PontoID IN ( select pontoid from user_ponto where userid = ? )");
    const QString falta = QStringLiteral("(SELECT COALESCE(SUM(Rest),0) FROM VwFalta f WHERE f.EmployeeID = VwEmp.ID AND "
                                         "f.FaltaTypeID IN (2,3))");
    struct Case {
        const char *label;
        Choices choices;
        QString text;
        QVariantList params;
    };
    Choices example;
    example.pontoIds = {1, 2, 3, 4};
    example.pontoMarked = {1, 3};
    example.salary = amount(">=", "200000");
    example.bonus = amount(">", "0");
    Choices allMarked;
    allMarked.pontoIds = {1, 2};
    // Every listed site is marked, in another order, and no category is marked, so nothing filters
    // and the clause is empty.
    allMarked.pontoMarked = {2, 1};
    allMarked.categoryIds = {4, 5};
    Choices categories;
    categories.categoryIds = {4, 5, 6};
    categories.categoryMarked = {6, 4, 99}; // 99 is no entry of the list
    Choices dates;
    dates.startDate = true;
    dates.startFrom = QDate(2021, 1, 1);
    // The end date is bound as an exclusive bound one day later: 2021-12-31 gives StartDate <
    // 2022-01-01.
    dates.startTo = QDate(2021, 12, 31);
    Choices amounts;
    // Expected parsing: " 1500.50 kz" becomes 150050 cents, "abc" becomes zero, and "-12.5"
    // becomes minus 1250 cents.
    amounts.falta = amount("<>", " 1500.50 kz");
    amounts.premio = amount("<=", "abc");
    amounts.devida = amount("=", "-12.5");
    Choices injected;
    // The expected clause keeps only ">" from the operator text and binds the value, parsed to
    // zero.
    injected.salary = amount("> 0 OR 1=1 --", "0 OR 1=1");
    Choices off = amounts;
    // All amounts are switched off, and a start date is set while startDate stays false, so the
    // clause is expected empty.
    off.falta.on = off.premio.on = off.devida.on = false;
    off.startFrom = QDate(2020, 1, 1); // dates not switched on

    const QList<Case> cases{
        {"example", example, sites + " AND PontoID IN (1,3) AND BaseSalary >= ? AND Bonus > ?", {3, units(200000), units(0)}},
        {"nothing chosen", Choices{}, QString(), {}},
        {"every entry marked", allMarked, QString(), {}},
        {"switched off", off, QString(), {}},
        {"categories", categories, sites + " AND CategoryID IN (4,6)", {3}},
        {"start dates", dates, sites + " AND StartDate >= ? AND StartDate < ?", {3, QDate(2021, 1, 1), QDate(2022, 1, 1)}},
        {"amounts",
         amounts,
         sites + " AND " + falta + " <> ? AND Premio <= ? AND DebitValue = ?",
         {3, Money::fromCents(150050), units(0), -Money::fromCents(1250)}},
        {"injected", injected, sites + " AND BaseSalary > ?", {3, units(0)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const Db::SqlText clause = EmpFilter::buildClause(c.choices);
        EXPECT_EQ(clause.text, c.text);
        EXPECT_EQ(clause.params, c.params);
    }
    BasSecurity::ResetLoginState();
}
