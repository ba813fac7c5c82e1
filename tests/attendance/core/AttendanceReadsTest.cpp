// What the attendance windows read for their lists and printouts, and the normalisation's delete
// of one record, on both engines.
#include "AttendanceAnalysis.h"
#include "AttendanceViewerLogic.h"
#include "BasSecurity.h"
#include "ColumnTexts.h"
#include "Db.h"
#include "PontoData.h"
#include "TestDatabase.h"
#include "TestLogin.h"

#include <gtest/gtest.h>

using namespace Db;

namespace {

// Seeds two branches, three departments (one with a NULL name), two categories, two active
// employees and three punches, two of them by employee 1 and one at the same minute by employee 2.
class AttendanceReads : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // If the base setup failed or skipped this engine, there is no database to seed.
        if (HasFatalFailure() || IsSkipped())
            return;
        run("INSERT INTO Ponto (ID, Name) VALUES (3, 'Sede'), (1, 'Lobito')");
        run("INSERT INTO Department (ID, Name) VALUES (8, 'Vendas'), (2, 'Armazém'), (5, NULL)");
        run("INSERT INTO Category (ID, Name) VALUES (12, 'Caixa'), (5, 'Gerente')");
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID, Active, Despedido) VALUES (1, 'Zeca', 3, 5, 1, 0), "
            "(2, 'Ana', 1, 12, 1, 0)");
        run("INSERT INTO Attendance (ID, EmployeeID, Time) VALUES (10, 1, '2024-03-04 08:00:00'), "
            "(11, 1, '2024-03-04 08:03:00'), (12, 2, '2024-03-04 08:03:00')");
    }
    // The ASSERT ends only this helper on failure, but gtest still marks the test failed.
    static void run(const char *sql)
    {
        const Result r = exec(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
};
HR_INSTANTIATE_ENGINES(AttendanceReads);

TEST_P(AttendanceReads, ListsAndPrintoutsReadTheirRows)
{
    using AttendanceViewerLogic::Lookup;
    // The ids come back in numeric order: 2, 5, 8 for departments and 5, 12 for categories. A text
    // sort would put 12 before 5.
    EXPECT_EQ(columnTexts(AttendanceViewerLogic::lookupQuery(Lookup::Department)), (QStringList{"2", "5", "8"}));
    // The department whose name is NULL reads as a null QString in its place.
    EXPECT_EQ(columnTexts(AttendanceViewerLogic::lookupQuery(Lookup::Department), "Name"),
              (QStringList{QStringLiteral("Armazém"), QString(), QStringLiteral("Vendas")}));
    EXPECT_EQ(columnTexts(AttendanceViewerLogic::lookupQuery(Lookup::Category)), (QStringList{"5", "12"}));
    // The branch manager's printout: the chosen branches and categories of VwPontoDetail.
    const BasReport::ReportQuery printout = PontoData::printReport({3}, {5, 12}, 4);
    // The report's select list, source and where clause are joined into one statement so it can be
    // run directly.
    const SqlText detail =
        SqlText(printout.selectList + QStringLiteral(" FROM ") + printout.source + QStringLiteral(" ")) + printout.where;
    QStringList rows;
    Recordset rs;
    ASSERT_TRUE(query(detail, rs));
    for (int r = 0; r < rs.rowCount(); ++r)
        rows << QStringLiteral("%1/%2:%3")
                    .arg(rs.value(r, QStringLiteral("ID")).toInt())
                    .arg(rs.value(r, QStringLiteral("CategoryID")).toInt())
                    .arg(rs.value(r, QStringLiteral("ActualMembers")).toInt());
    // The rows are sorted as text, so "3/12:0" comes before "3/5:1". Branch 3 has one member in
    // category 5 (Zeca), and category 12 still appears with 0 because Ana is in branch 1.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"3/12:0", "3/5:1"}));
}

TEST_P(AttendanceReads, TheNormalisationDeletesTheChosenRecordOnly)
{
    // The deletion is made logged in with only the NormaliseAttendance right.
    TestLogin::logIn({.id = 1, .rights = {int(Right::NormaliseAttendance)}});
    QString error;
    ASSERT_TRUE(AttendanceAnalysis::deleteRecord(11, &error)) << qPrintable(error);
    // Resetting the login keeps this operator from carrying into later tests.
    BasSecurity::ResetLoginState();
    // Only record 11 goes. Record 12 shares its minute but belongs to another employee.
    EXPECT_EQ(columnTexts(SqlText(QStringLiteral("SELECT ID FROM Attendance ORDER BY ID"))), (QStringList{"10", "12"}));
}

} // namespace
