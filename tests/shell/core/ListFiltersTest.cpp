/*
 * Checks the ListFilters queries against seeded branches and employees for three operators with
 * different branch sets, one of them with none. ids() runs a query and collects its first column
 * as ints, failing the test with the SQL and the engine's error when the query does not run.
 */
#include "ListFilters.h"
#include "BasSecurity.h"
#include "Db.h"
#include "TestDatabase.h"
#include "TestLogin.h"

class ListFiltersTest : public DbTest {
protected:
    void TearDown() override
    {
        BasSecurity::ResetLoginState();
        DbTest::TearDown();
    }
    static QList<int> ids(const Db::SqlText &sql)
    {
        Db::Recordset rs;
        QString error;
        EXPECT_TRUE(Db::query(sql, rs, &error)) << qPrintable(sql.text) << ": " << qPrintable(error);
        QList<int> out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.value(r, 0).toInt();
        return out;
    }
};
HR_INSTANTIATE_ENGINES(ListFiltersTest);

// Each operator sees his own branches and no other, whether a list asks for all of them, for the
// rows of the logged-in operator, or whether one branch is his.
TEST_P(ListFiltersTest, AnOperatorSeesOnlyHisOwnBranches)
{
    // Employee 40 has no branch, so no operator's filter includes it.
    ASSERT_TRUE(Db::exec(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (1, 'Sede'), (2, 'Lobito'), (3, 'Huambo')")).ok);
    ASSERT_TRUE(Db::exec(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID) VALUES (10, 'Ana', 1), (20, 'Rui', 2), "
                                        "(30, 'Sara', 3), (40, 'Tiago', NULL)"))
                    .ok);
    struct Case {
        int user;
        QList<int> branches;
        QList<int> employees;
    };
    // Operator 2 holds branches 1 and 3 and so sees employees 10 and 30; operator 4 holds none, so
    // every list comes back empty.
    for (const Case &c : {Case{2, {1, 3}, {10, 30}}, Case{3, {2}, {20}}, Case{4, {}, {}}}) {
        SCOPED_TRACE(c.user);
        ASSERT_TRUE(TestLogin::logInAs({.id = c.user, .branches = c.branches}));
        EXPECT_EQ(ids(QStringLiteral("SELECT ID FROM Ponto WHERE ID IN ") + ListFilters::UserSites(c.user) +
                      QStringLiteral(" ORDER BY ID")),
                  c.branches);
        EXPECT_EQ(ids(ListFilters::UserBranchesQuery(c.user)), c.branches);
        EXPECT_EQ(
            ids(QStringLiteral("SELECT ID FROM Employee") + ListFilters::UserSitesFilter() + QStringLiteral(" ORDER BY ID")),
            c.employees);
        // Branch 9 does not exist, so the check gives 0 for every operator.
        for (int branch : {1, 2, 3, 9})
            EXPECT_EQ(Db::scalar(ListFilters::UserHasSiteQuery(c.user, branch)).toInt(), c.branches.contains(branch) ? 1 : 0)
                << "branch " << branch;
    }
    // The operator's number travels as a bound value.
    EXPECT_EQ(ListFilters::UserSites(2).params, (QVariantList{2}));
    // The branch is bound first and the operator second.
    EXPECT_EQ(ListFilters::UserHasSiteQuery(2, 3).params, (QVariantList{3, 2}));
}
