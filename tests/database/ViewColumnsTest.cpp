// Every column that the windows and reports read from the attendance, terminal, schedule, branch
// and transfer views, selected from the demonstration data on both engines.
#include "Db.h"
#include "Demo.h"
#include "Scratch.h"
#include "TestDatabase.h"

using namespace Db;

// Empty fixture: the engine and database set-up come from DbTest, and HR_INSTANTIATE_ENGINES runs
// each TEST_P below once for every engine it names.
class ViewColumnsTest : public DbTest {};
HR_INSTANTIATE_ENGINES(ViewColumnsTest);

TEST_P(ViewColumnsTest, EveryViewGivesTheColumnsItsReadersNameFromTheDemonstrationData)
{
    // Forty employees with a fixed seed and a fixed today give the demonstration data this test
    // reads every view from.
    Demo::Options o;
    o.employees = 40;
    o.seed = 11;
    o.today = QDate(2024, 6, 12);
    o.operatorPassword = QStringLiteral("demo-operators");
    QString error;
    ASSERT_TRUE(Demo::generate(o, &error)) << qPrintable(error);

    // The analysis result is this connection's own; one analysed day stands in for a run.
    Transaction tx;
    // Clearing TmpRecord first leaves the row inserted below as its only content, so VwTmp's
    // columns are judged on that one row.
    ASSERT_TRUE(Scratch::clear(QStringLiteral("TmpRecord"), &error)) << qPrintable(error);
    // MIN(ID) ties the row to an existing employee. The three dates bind in order to Date, D1 and
    // D2, and TimeDiff -0.03 is DoneTime 7.97 less RequiredHours 8. Note is NULL, which is why
    // Note of VwTmp is exempt below.
    ASSERT_TRUE(
        exec(SqlText("INSERT INTO TmpRecord (EmployeeID, Date, Periodo, RequiredHours, Note, In1, Out1, In2, Out2, D1, D2, "
                     "DoneTime, TimeDiff) SELECT MIN(ID), ?, 2, 8, NULL, '08:02', '12:00', '14:00', '18:00', ?, ?, 7.97, -0.03 "
                     "FROM Employee",
                     {QDate(2024, 6, 3), QDate(2024, 6, 1), QDate(2024, 6, 11)}))
            .ok);

    struct ViewCase {
        const char *view;
        const char *columns;
    };
    // Each list serves twice: pasted into the SELECT, and split on ", " for the filled-column
    // check. An entry must therefore keep exactly that separator.
    const ViewCase cases[] = {
        {"VwAttendance", "ID, EmployeeID, Name, Ponto, Category, MaquinaID, UserName, Note, Time, PontoID, CategoryID"},
        {"VwMaquina", "ID, IP, PontoName, Note, PontoID"},
        {"VwSchedule", "ID, GroupID, DayID, Periodo, In1, Out1, In2, Out2, Day, GroupName, WorkingTimes"},
        {"VwPontoDetail", "ID, Ponto, CategoryID, Category, MaxAllowed, ActualMembers, diff"},
        {"VwTransferancia", "ID, TransDate, EmpID, Name, FromPontoID, FromPontoName, ToPontoID, ToPontoName"},
        {"VwAbsencePerMonth", "EmployeeID, Name, PontoID, Ponto, CategoryID, Category, MonthID, MonthName, YearID, Valor"},
        {"VwTmp", "EmployeeID, Name, Ponto, PontoID, Category, Date, Periodo, RequiredHours, Note, In1, Out1, In2, Out2, D1, D2, "
                  "DoneTime, TimeDiff"},
    };
    for (const ViewCase &c : cases) {
        Recordset rs;
        const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(c.columns), QString::fromLatin1(c.view));
        // The query fails if any named column is missing from the view. EXPECT rather than ASSERT
        // lets the remaining views still be checked.
        EXPECT_TRUE(query(sql, rs, &error)) << c.view << ": " << qPrintable(error);
        EXPECT_GT(rs.rowCount(), 0) << c.view;
        // Every column named is filled somewhere in the demonstration data (Note of VwTmp aside).
        for (const QString &col : QString::fromLatin1(c.columns).split(QStringLiteral(", "))) {
            if (QLatin1String(c.view) == QLatin1String("VwTmp") && col == QLatin1String("Note"))
                continue;
            bool filled = false;
            // The scan stops at the first non-NULL value of the column.
            for (int r = 0; r < rs.rowCount() && !filled; ++r)
                filled = !rs.value(r, col).isNull();
            EXPECT_TRUE(filled) << c.view << "." << qPrintable(col);
        }
    }
    ASSERT_TRUE(tx.commit());
}
