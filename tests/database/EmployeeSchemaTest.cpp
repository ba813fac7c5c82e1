// The employee and attendance tables, their views and the analysis work tables on both engines.
#include "Db.h"
#include "DialectCatalog.h"
#include "Scratch.h"
#include "TestDatabase.h"
#include "WallClock.h"

#include <QThread>

using namespace Db;

// Fixture on the migrated schema: it seeds the lookup rows, two employees and two Maquina rows
// that the attendance tests and views join to.
class EmployeeSchemaTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two Ponto rows, so Ponto names can be told apart in the views.
        ASSERT_TRUE(exec("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Norte', 0)").ok);
        ASSERT_TRUE(exec("INSERT INTO Category (ID, Name) VALUES (1, 'Operador')").ok);
        ASSERT_TRUE(exec("INSERT INTO Department (ID, Name) VALUES (1, 'Vendas')").ok);
        // group is a reserved word and must be quoted to be used as a table name.
        ASSERT_TRUE(exec("INSERT INTO \"group\" (ID, Name) VALUES (1, 'Normal')").ok);
        // Employee 40000 has no category, department or group, so views must keep employees whose
        // lookups are NULL.
        ASSERT_TRUE(exec("INSERT INTO Employee (ID, Name, PontoID, CategoryID, DepartmentID, GroupID) VALUES "
                         "(12, 'ANA', 1, 1, 1, 1), (40000, 'MARIANA', 2, NULL, NULL, NULL)")
                        .ok);
        // Maquina 8 has an empty Note, which the attendance view replaces with its IP.
        ASSERT_TRUE(
            exec("INSERT INTO Maquina (ID, PontoID, IP, Note) VALUES (7, 1, '10.0.0.7', 'Entrada'), (8, 2, '10.0.0.8', '')").ok);
    }

    // Every record is written by operator 1; a null maquina binds as a NULL MaquinaID, the typed
    // record the tests tell apart from a Maquina's.
    Result addSign(int employee, const QVariant &maquina, const QDateTime &when)
    {
        return exec(SqlText("INSERT INTO Attendance (EmployeeID, MaquinaID, Time, UserID) VALUES (?, ?, ?, 1)",
                            {employee, maquina, when}));
    }
};
HR_INSTANTIATE_ENGINES(EmployeeSchemaTest);

TEST_P(EmployeeSchemaTest, ARecordAtTheLastMinuteOfTheLastDayIsInsideTheRange)
{
    // A null Int variant, so the column is bound as NULL with a type.
    const QVariant typed = QVariant(QMetaType(QMetaType::Int));
    ASSERT_TRUE(addSign(12, 7, QDateTime(QDate(2024, 1, 1), QTime(0, 0))).ok);
    ASSERT_TRUE(addSign(12, 7, QDateTime(QDate(2024, 2, 29), QTime(23, 59))).ok);
    ASSERT_TRUE(addSign(12, typed, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))).ok);
    ASSERT_TRUE(addSign(12, 7, QDateTime(QDate(2024, 3, 1), QTime(0, 0))).ok);
    ASSERT_TRUE(addSign(12, 7, QDateTime(QDate(2023, 12, 31), QTime(23, 59))).ok);

    // January 1st to February 29th: the day after the last day is the bound.
    const SqlText range("SELECT COUNT(*) FROM VwAttendance WHERE EmployeeID IN (12) AND Time >= ? AND Time < ?",
                        {QDate(2024, 1, 1), QDate(2024, 2, 29).addDays(1)});
    // Of the five records, 2024-01-01 00:00, 2024-02-29 23:59 and 23:59:59 fall in the range;
    // 2024-03-01 00:00 equals the upper bound and is excluded by <, and 2023-12-31 is before it,
    // giving 3.
    EXPECT_EQ(scalar(range).toInt(), 3);
    // A one-day range holds that day's records from midnight to its last second.
    EXPECT_EQ(
        scalar(SqlText("SELECT COUNT(*) FROM Attendance WHERE Time >= ? AND Time < ?", {QDate(2024, 2, 29), QDate(2024, 3, 1)}))
            .toInt(),
        2);
    // The stored text keeps its seconds and no "T" on SQLite.
    const QVariant last = scalar("SELECT MAX(Time) FROM Attendance WHERE MaquinaID IS NULL");
    // toDateTime reads the engine's stored form back; comparing with 23:59:59 shows the seconds
    // were kept, so a value cut to minutes would fail here.
    EXPECT_EQ(toDateTime(last), WallClock::at(QDate(2024, 2, 29), QTime(23, 59, 59)));
}

TEST_P(EmployeeSchemaTest, AttendanceViewNamesTheEmployeeTerminalAndOperator)
{
    ASSERT_TRUE(addSign(12, 7, QDateTime(QDate(2024, 5, 2), QTime(8, 1))).ok);
    ASSERT_TRUE(addSign(40000, 8, QDateTime(QDate(2024, 5, 2), QTime(8, 2))).ok);
    ASSERT_TRUE(addSign(12, QVariant(QMetaType(QMetaType::Int)), QDateTime(QDate(2024, 5, 2), QTime(17, 0))).ok);
    ASSERT_TRUE(addSign(12, 99, QDateTime(QDate(2024, 5, 2), QTime(17, 5))).ok); // a terminal since renumbered
    Recordset rs;
    QString error;
    // Ordered by Name then Time, ANA's three records (8:01, 17:00, 17:05) come before MARIANA's:
    // row 0 is Maquina 7, row 1 the typed record, row 2 the missing Maquina 99, row 3 MARIANA.
    ASSERT_TRUE(query("SELECT ID, EmployeeID, Name, Ponto, Category, MaquinaID, UserName, Note, Time FROM VwAttendance "
                      "ORDER BY Name, Time",
                      rs, &error))
        << qPrintable(error);
    // The record on Maquina 99, which has no row, still appears, so the view must not drop records
    // whose Maquina is gone.
    ASSERT_EQ(rs.rowCount(), 4);
    EXPECT_EQ(rs.value(0, "Name").toString(), QStringLiteral("ANA"));
    EXPECT_EQ(rs.value(0, "Ponto").toString(), QStringLiteral("Sede"));
    EXPECT_EQ(rs.value(0, "Category").toString(), QStringLiteral("Operador"));
    EXPECT_EQ(rs.value(0, "Note").toString(), QStringLiteral("Entrada"));
    // The operator's name comes from user 1, who wrote every record.
    EXPECT_EQ(rs.value(0, "UserName").toString(), QStringLiteral("admin"));
    // For a typed record both MaquinaID and Note are NULL.
    EXPECT_TRUE(rs.value(1, "MaquinaID").isNull());
    EXPECT_TRUE(rs.value(1, "Note").isNull());
    // For a MaquinaID with no Maquina row the view builds the Note from the number.
    EXPECT_EQ(rs.value(2, "Note").toString(), QStringLiteral("Maquina 99"));
    EXPECT_EQ(rs.value(3, "Name").toString(), QStringLiteral("MARIANA"));
    EXPECT_TRUE(rs.value(3, "Category").isNull());
    EXPECT_EQ(rs.value(3, "Note").toString(), QStringLiteral("10.0.0.8")); // no description: the address
    EXPECT_EQ(toDateTime(rs.value(3, "Time")), WallClock::at(QDate(2024, 5, 2), QTime(8, 2)));
}

TEST_P(EmployeeSchemaTest, KeysTheProgramsRelyOnAreUnique)
{
    // Employee and terminal numbers are typed, unique and 32-bit.
    EXPECT_FALSE(exec("INSERT INTO Employee (ID, Name) VALUES (12, 'Duplicate')").ok);
    // Without an ID the insert fails, so Employee keys are never generated and must be given.
    EXPECT_FALSE(exec("INSERT INTO Employee (Name) VALUES ('No number')").ok);
    // The same holds for Maquina.
    EXPECT_FALSE(exec("INSERT INTO Maquina (PontoID, IP) VALUES (1, '10.0.0.10')").ok);
    // Zero is refused as an employee number.
    EXPECT_FALSE(exec("INSERT INTO Employee (ID, Name) VALUES (0, 'Zero')").ok);
    // One above the largest 32-bit value is refused; the largest itself is accepted on the next
    // line.
    EXPECT_FALSE(exec("INSERT INTO Employee (ID, Name) VALUES (2147483648, 'Too large')").ok);
    EXPECT_TRUE(exec("INSERT INTO Employee (ID, Name) VALUES (2147483647, 'Largest')").ok);
    // Maquina 7 exists already, so its number cannot be reused.
    EXPECT_FALSE(exec("INSERT INTO Maquina (ID, PontoID, IP) VALUES (7, 2, '10.0.0.9')").ok);
    // No Ponto has ID 99, so the reference is refused.
    EXPECT_FALSE(exec("INSERT INTO Employee (ID, Name, PontoID) VALUES (13, 'Nowhere', 99)").ok);

    // One absence value per employee and month.
    EXPECT_TRUE(exec("INSERT INTO Absence (EmployeeID, MonthID, YearID, Valor) VALUES (12, 1, 2024, -2.5)").ok);
    // A value of zero, like the negative one before, is accepted; only the second row for month 1
    // of 2024 is refused.
    EXPECT_TRUE(exec("INSERT INTO Absence (EmployeeID, MonthID, YearID, Valor) VALUES (12, 2, 2024, 0)").ok);
    EXPECT_FALSE(exec("INSERT INTO Absence (EmployeeID, MonthID, YearID, Valor) VALUES (12, 1, 2024, 1)").ok);

    // The same terminal record is stored once; typed records are not held to it.
    const QDateTime t(QDate(2024, 1, 2), QTime(8, 0));
    EXPECT_TRUE(addSign(12, 7, t).ok);
    // The same employee, time and Maquina again is refused.
    EXPECT_FALSE(addSign(12, 7, t).ok);
    // A different Maquina at the same time is a different record.
    EXPECT_TRUE(addSign(12, 8, t).ok);
    // Both typed records are stored, since a NULL MaquinaID never equals another NULL in a unique
    // index.
    EXPECT_TRUE(addSign(12, QVariant(QMetaType(QMetaType::Int)), t).ok);
    EXPECT_TRUE(addSign(12, QVariant(QMetaType(QMetaType::Int)), t).ok);

    // Lookup entries and branches are unique by name, whatever the letter case.
    EXPECT_FALSE(exec("INSERT INTO Department (ID, Name) VALUES (2, 'VENDAS')").ok);
    // Only names that fold to the same text clash; COMPRAS is new.
    EXPECT_TRUE(exec("INSERT INTO Department (ID, Name) VALUES (3, 'COMPRAS')").ok);
    // sede folds to the existing Sede.
    EXPECT_FALSE(exec("INSERT INTO Ponto (ID, Name) VALUES (3, 'sede')").ok);
    // Two NULL names are accepted together, as NULLs do not clash in a unique index.
    EXPECT_TRUE(exec("INSERT INTO Category (ID, Name) VALUES (2, NULL), (3, NULL)").ok);

    // One maximum per branch and category; one schedule row per group and day.
    EXPECT_TRUE(exec("INSERT INTO Ponto_Category (PontoID, CategoryID, MaxAllowed) VALUES (1, 1, 4)").ok);
    // A second maximum for Ponto 1 and category 1 is refused.
    EXPECT_FALSE(exec("INSERT INTO Ponto_Category (PontoID, CategoryID, MaxAllowed) VALUES (1, 1, 5)").ok);
    EXPECT_TRUE(exec("INSERT INTO Schedule (GroupID, DayID, Periodo) VALUES (1, 1, 0)").ok);
    // A second schedule row for group 1 and day 1 is refused.
    EXPECT_FALSE(exec("INSERT INTO Schedule (GroupID, DayID, Periodo) VALUES (1, 1, 0)").ok);
}

TEST_P(EmployeeSchemaTest, LookupsSetUpWithTheDatabaseAreThere)
{
    // The lookup rows come with the migrated database; no test inserts them.
    EXPECT_EQ(scalar("SELECT Name FROM EstadoCivil WHERE ID = 2").toString(), QStringLiteral("Casado(a)"));
    EXPECT_GE(scalar("SELECT COUNT(*) FROM Gender").toInt(), 2);
    EXPECT_GE(scalar("SELECT COUNT(*) FROM Status").toInt(), 1);
    EXPECT_GE(scalar("SELECT COUNT(*) FROM ParentCompany").toInt(), 1);
    // Rows the programs add later get fresh keys after the seeded ones.
    const Result r = insert(SqlText("INSERT INTO Status (Name) VALUES (?)", {QStringLiteral("Novo")}));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    // The identity stands past the seeded keys, so the new Status row gets a key above 4 instead
    // of clashing with a seeded one.
    EXPECT_GT(r.newId.toInt(), 4);
}

TEST_P(EmployeeSchemaTest, ViewsGiveTheColumnsTheirReadersName)
{
    // Day 1 has no times and day 2 has two pairs, so the schedule view has one row of each kind.
    ASSERT_TRUE(exec("INSERT INTO Schedule (GroupID, DayID, In1, Out1, In2, Out2, Periodo, WorkingTimes) VALUES "
                     "(1, 1, NULL, NULL, NULL, NULL, 0, 0), (1, 2, '08:00', '12:00', '14:00', '18:00', 2, 8)")
                    .ok);
    // A transfer of employee 40000 from Ponto 1 to Ponto 2.
    ASSERT_TRUE(exec(SqlText("INSERT INTO Transferancia (EmpID, Date, FromPontoID, ToPontoID) VALUES (40000, ?, 1, 2)",
                             {QDate(2024, 3, 4)}))
                    .ok);
    ASSERT_TRUE(exec("INSERT INTO Absence (EmployeeID, MonthID, YearID, Valor) VALUES (12, 3, 2024, -4)").ok);
    struct ViewCase {
        const char *view;
        const char *columns;
        int rows;
    };
    // Each query names its columns, so a missing or renamed view column fails the query; row
    // counts follow the setup, e.g. two Maquina rows and no attendance records.
    const ViewCase cases[] = {
        {"VwMaquina", "ID, IP, PontoName, Note, PontoID", 2},
        {"VwSchedule", "ID, GroupID, DayID, Periodo, In1, Out1, In2, Out2, Day, GroupName, WorkingTimes", 2},
        {"VwPontoDetail", "ID, Ponto, CategoryID, Category, MaxAllowed, ActualMembers, diff", 2},
        {"VwTransferancia", "ID, TransDate, EmpID, Name, FromPontoID, FromPontoName, ToPontoID, ToPontoName", 1},
        {"VwAbsencePerMonth", "EmployeeID, Name, PontoID, Ponto, Category, MonthID, MonthName, YearID, Valor", 1},
        {"VwAttendance", "ID, EmployeeID, Name, Ponto, Category, MaquinaID, UserName, Note, Time, PontoID", 0},
    };
    for (const ViewCase &c : cases) {
        Recordset rs;
        QString error;
        EXPECT_TRUE(query(QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(c.columns), QString::fromLatin1(c.view)),
                          rs, &error))
            << c.view << ": " << qPrintable(error);
        EXPECT_EQ(rs.rowCount(), c.rows) << c.view;
    }
    // Day 1 is named Sunday by the view.
    EXPECT_EQ(scalar("SELECT Day FROM VwSchedule WHERE DayID = 1").toString(), QStringLiteral("Sunday"));
    // FromPontoID 1 is Sede from the setup.
    EXPECT_EQ(scalar("SELECT FromPontoName FROM VwTransferancia").toString(), QStringLiteral("Sede"));
    // The transfer date reads back as the date written, on both engines.
    EXPECT_EQ(toDate(scalar("SELECT TransDate FROM VwTransferancia")), QDate(2024, 3, 4));
}

TEST_P(EmployeeSchemaTest, AnalysisWorkTablesBelongToTheirConnection)
{
    QString error;
    // clear and prepare set up this connection's work tables; both report failure through error.
    ASSERT_TRUE(Scratch::clear(QStringLiteral("TblIDs"), &error)) << qPrintable(error);
    ASSERT_TRUE(Scratch::clear(QStringLiteral("TmpRecord"), &error)) << qPrintable(error);
    ASSERT_TRUE(Scratch::prepare(QStringLiteral("TmpAbsence"), &error)) << qPrintable(error);
    // prepare refuses a shared table such as Employee.
    EXPECT_FALSE(Scratch::prepare(QStringLiteral("Employee"), &error));

    Transaction tx;
    ASSERT_TRUE(exec("INSERT INTO TblIDs SELECT ID FROM Employee WHERE ID IN (12)").ok);
    // One row for ANA, with D1 and D2 giving the month of May 2024 the search covers.
    ASSERT_TRUE(exec(SqlText("INSERT INTO TmpRecord (EmployeeID, Date, Periodo, RequiredHours, In1, Out1, In2, Out2, D1, D2, "
                             "DoneTime, TimeDiff) "
                             "VALUES (12, ?, 2, 8, '08:00', '08:03', '14:00', '18:00', ?, ?, 4.05, -3.95)",
                             {QDate(2024, 5, 2), QDate(2024, 5, 1), QDate(2024, 5, 31)}))
                    .ok);
    // The normalisation's search over VwTmp, with the same functions.
    Recordset rs;
    ASSERT_TRUE(query(SqlText("SELECT * FROM VwTmp WHERE Date BETWEEN ? AND ? AND ((In1 IS NOT NULL AND Out1 IS NOT NULL "
                              "AND FnTimDiff(In1, Out1) BETWEEN 0 AND 5))",
                              {QDate(2024, 5, 1), QDate(2024, 5, 31)}),
                      rs, &error))
        << qPrintable(error);
    // ANA's row is the only one written and the only one expected to pass the search, with her
    // Ponto and group joined in by VwTmp.
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.value(0, "Name").toString(), QStringLiteral("ANA"));
    EXPECT_EQ(rs.value(0, "Ponto").toString(), QStringLiteral("Sede"));
    EXPECT_EQ(rs.value(0, "GroupName").toString(), QStringLiteral("Normal"));
    // The sum is the single row's TimeDiff as written.
    EXPECT_NEAR(scalar("SELECT SUM(TimeDiff) FROM TmpRecord").toDouble(), -3.95, 1e-9);
    ASSERT_TRUE(tx.commit());

    // Another workstation (here: another thread's connection) has its own, empty tables.
    int otherRows = -1;
    // The lambda runs on another thread, which opens its own connection; otherRows stays -1 if
    // prepare fails there.
    QThread *t = QThread::create([&] {
        if (Scratch::prepare(QStringLiteral("TmpRecord")))
            otherRows = scalar("SELECT COUNT(*) FROM VwTmp").toInt();
        // The thread's connection is closed before the thread ends.
        closeAllConnections();
    });
    t->start();
    t->wait();
    delete t;
    // 0, not 1: the other connection sees none of this connection's rows, even after the commit.
    EXPECT_EQ(otherRows, 0);
    // Preparing again keeps this connection's rows; clearing empties them.
    ASSERT_TRUE(Scratch::prepare(QStringLiteral("TmpRecord"), &error));
    // The committed row is still there after prepare runs again.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VwTmp").toInt(), 1);
    ASSERT_TRUE(Scratch::clear(QStringLiteral("TmpRecord"), &error));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VwTmp").toInt(), 0);
    // Nothing of it is part of the shared schema.
    QString catalogError;
    // relationNames gives the shared relations in lower case, which is why the scratch names below
    // are looked up lower case.
    const QStringList shared = Catalog::relationNames(&catalogError);
    ASSERT_TRUE(catalogError.isEmpty()) << qPrintable(catalogError);
    ASSERT_TRUE(shared.contains(QStringLiteral("employee")));
    for (const char *scratch : {"tmprecord", "vwtmp", "tblids"})
        EXPECT_FALSE(shared.contains(QString::fromLatin1(scratch))) << scratch;
}
