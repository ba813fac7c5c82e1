/*
 * Checks the payroll schema on each engine the test fixture is instantiated for, going only
 * through SQL: views, helper functions and unique constraints. Two tests fill the database from
 * the demonstration generator and check its views and totals as a whole. The other tests build a
 * small company by hand with smallCompany and then check exact numbers worked out from those rows.
 * Every query goes through the shared exec, query and scalar helpers, and run stops a test's setup
 * at the first statement that fails. Config.SvrDate sets the working month that views such as
 * VwEmp use, so the tests change it before they read those views.
 */
#include "Db.h"
#include "Demo.h"
#include "DemoPayroll.h"
#include "Scratch.h"
#include "TestDatabase.h"

#include <QDate>
#include <QDateTime>

using namespace Db;

namespace {

// Every view of the system with every column that a window, a report or a procedure names.
struct ViewColumns {
    // View name as it appears in SQL; it is pasted into the FROM clause as it stands.
    const char *view;
    // Column names separated by exactly a comma and a space, because the test splits on that text
    // to get the names it expects back.
    const char *columns;
    bool filledByDemo; // the demonstration data gives the view at least one row
};

// Views marked false here, the scratch table and the view VwTmp, are checked only for their
// columns, not for rows or filled columns.
const ViewColumns kViews[] = {
    {"VwEmp",
     "ID, Name, PontoID, Ponto, DepartmentID, Department, CategoryID, Category, StatusID, GroupID, GroupName, Bilhete, "
     "Tel1, Tel2, Active, Despedido, NationalityID, Nationality, OriginalStateID, VillageID, Address, GenderID, Gender, "
     "EstadoCivilID, ParentID, Transport, ExtraTime, OtherBonus, BancoID, NoConta, Taxable, BirthDate, ApplicationDate, "
     "StartDate, Politine, EducationStatusID, ProfessionID, Profession, FixedNote, VarNote, English, Frensh, ApresentatorID, "
     "Apresentator, WorkRelationID, WorkRelationName, OutWorkRelationName, EndDate, applyirt, applyss, BaseSalary, Premio, "
     "Bonus, DebitValue",
     true},
    {"vwEmp", "ID, Name, Ponto", true},
    {"Vw_Emp_Pass", "ID, Name, Ponto, Category, Img", true},
    {"VwAttendance", "ID, EmployeeID, Name, Ponto, Category, MaquinaID, UserName, Note, Time", true},
    {"VwMaquina", "ID, IP, PontoName, Note, PontoID", true},
    {"VwSchedule", "ID, GroupID, DayID, Periodo, In1, Out1, In2, Out2, Day, GroupName", true},
    {"VwTmp", "EmployeeID, Name, Ponto, Date, Periodo, In1, Out1, In2, Out2, Note", false},
    {"VwPontoDetail", "ID, CategoryID, diff", true},
    {"VwAbsencePerMonth", "EmployeeID, MonthID, YearID, Valor", true},
    {"VwTransferancia", "ID, TransDate, EmpID, Name, FromPontoID, FromPontoName, ToPontoID, ToPontoName", true},
    {"VwSalary",
     "ID, EmployeeID, Name, PontoID, Ponto, CategoryID, Category, MonthID, YearID, Base, Subido, Bonus, Family, IRT, SS, "
     "FaltaP, FaltaC, Absence, Emprestimo, NETUSD, BancoID, Banco",
     true},
    {"VwSalarySummary", "PontoID, Ponto, MonthID, YearID, NETUSD", true},
    {"VwSalaryPerCategorySummary", "CategoryID, Category, MonthID, YearID, NETUSD", true},
    {"VwEmployeesWithPendingLoan", "ID, Name, Ponto, PendingAmount", true},
    {"VwEmployeesWithPendingLoan_B",
     "ID, Name, Ponto, FaltaTypeID, FaltaTypeName, PortionAmount, CategoryName, Date, DueMonthID, DueYearID", true},
    {"VwFerias", "ID, EmployeeID, Name, PontoID, FeriaTypeID, FeriaType, Note, FromDate, ToDate, Days, Done", true},
    {"VwFalta",
     "ID, EmployeeID, Date, Type, Periodo, Valor, PaidValue, Note, NoterName, NoterID, DiscountStartMonthID, FaltaTypeID", true},
    {"VwFaltaDetail", "FaltaID, ID, Month, DueYearID, Valor, Paid", true},
    {"VwBonusOfSale", "EmployeeID, Name, Category, NetUSD, Bonus, PontoID, YearID, MonthID", true},
    {"VwBonusHistory", "EmployeeID, Date, Value, Note, OwnerID, OwnerName, StartMonthID, StartYearID, EndMonthID, EndYearID",
     true},
    {"VwPremioHistory", "EmployeeID, Date, Value, Active, Note, OwnerID, OwnerName", true},
    {"VwDespedidos", "ID, EmployeeID, Date, ByAdminID, ByAdminName, Law, Note, UserID, Name, Ponto, PontoID, Category", true},
    {"VwEmpHistory", "ID, Date, EmployeeID, Name, Ponto, PontoID, HistoryType, Note, UserName", true},
    {"VwModarCategoria", "ID, EmpID, EmpName, FromCategoryID, FromCategoryName, ToCategoryID, Date, OwnerID, OwnerName, Note",
     true},
    {"Vw_Subsido", "ID, EmpID, MonthID, YearID, Amount, Type, Name, Mes", true},
    {"Tmp_Dismission_Simulation", "Ponto, Pass, Total", false},
};

// Rows are inserted with fixed IDs, so each test starts from the empty database set up by DbTest.
class PayrollSchemaTest : public DbTest {
protected:
    // Runs one statement and fails with the engine's error and the SQL text, so a broken setup
    // statement can be found from the test output.
    static void run(const SqlText &sql)
    {
        const Result r = exec(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error) << "\n" << qPrintable(sql.text);
    }

    // A small company of our own: two branches, two categories, employees 1 to 4.
    void smallCompany()
    {
        // Branch 1 is the head office; the later tests use branch 2 as the branch whose sales and
        // salaries are shared.
        run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Norte', 0)");
        // The base salary 150000.5 has a fraction so that a rounding or integer cast shows up;
        // category 2 has base 0 to tell it apart from no category.
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Caixa', 150000.5), (2, 'Estagiário', 0)");
        // Employee 2 has a NULL category so the views' outer joins can be checked; employee 4 is
        // later named as the one who noted a debt.
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID, Active, Despedido) VALUES "
            "(1, 'Ana', 1, 1, 1, 0), (2, 'Bruno', 1, NULL, 1, 0), (3, 'Carla', 2, 2, 1, 0), (4, 'Dario', 2, 1, 1, 0)");
    }
};
// Each TEST_P below runs once per engine.
HR_INSTANTIATE_ENGINES(PayrollSchemaTest);

} // namespace

// Each view must accept a SELECT of exactly its listed columns, in order, and on demonstration
// data must give rows in which each column is non-NULL at least once.
TEST_P(PayrollSchemaTest, EveryViewOffersEveryColumnItsCallersName)
{
    Demo::Options options;
    // With a fixed seed and a fixed date the generated data is the same on every run, so a failure
    // can be reproduced.
    options.employees = 120;
    options.seed = 11;
    options.today = QDate(2025, 1, 20); // the salaries are those of December
    QString error;
    ASSERT_TRUE(Demo::generate(options, &error)) << qPrintable(error);
    // Prepares the scratch table before the views are queried, because some listed names are
    // scratch objects and not plain views.
    ASSERT_TRUE(Scratch::prepare(QStringLiteral("TmpRecord"), &error)) << qPrintable(error);

    for (const ViewColumns &v : kViews) {
        // For example "ID, Name, Ponto" becomes the three names ID, Name and Ponto, which are then
        // looked up one by one in the result.
        const QStringList wanted = QString::fromLatin1(v.columns).split(QStringLiteral(", "));
        Recordset rs;
        const SqlText sql(QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(v.columns), QString::fromLatin1(v.view)));
        ASSERT_TRUE(query(sql, rs, &error)) << v.view << ": " << qPrintable(error);
        // A count that differs means the engine gave back more or fewer fields than were named,
        // such as a duplicated name.
        ASSERT_EQ(rs.fieldCount(), wanted.size()) << v.view;
        for (const QString &c : wanted)
            EXPECT_GE(rs.indexOf(c), 0) << v.view << "." << qPrintable(c);
        if (v.filledByDemo) {
            EXPECT_GT(rs.rowCount(), 0) << v.view << " has no rows in the demonstration data";
            // A column empty on every row is a join gone wrong, except where the data has none:
            // no photos and no end dates (only Corlanth's editor writes one).
            for (const QString &c : wanted) {
                const QString name = QString::fromLatin1(v.view) + QLatin1Char('.') + c;
                // These two columns are exempt because the demonstration data never fills them.
                if (name == QLatin1String("VwEmp.EndDate") || name == QLatin1String("Vw_Emp_Pass.Img"))
                    continue;
                bool filled = false;
                // Stops at the first non-NULL row, so a column passes as soon as one row has a
                // value.
                for (int r = 0; r < rs.rowCount() && !filled; ++r)
                    filled = !rs.value(r, c).isNull();
                EXPECT_TRUE(filled) << qPrintable(name) << " is empty on every row";
            }
        }
    }
}

TEST_P(PayrollSchemaTest, EmployeeBaseSalaryFunction)
{
    smallCompany();
    // Employee IDs are bound as an int, as text and as a whole real so that the function's
    // parameter conversion is exercised; a typed null QVariant binds SQL NULL.
    struct Case {
        QVariant employee;
        QVariant expected; // invalid: NULL
    } cases[] = {
        {1, 150000.5},                   // the category's base salary
        {QStringLiteral("1"), 150000.5}, // the number given as text
        {4.0, 150000.5},                 // and as a whole real
        {2, 0.0},                        // no category
        {3, 0.0},                        // a category of base 0
        {999, QVariant()},               // no such employee
        {QVariant(QMetaType(QMetaType::Int)), QVariant()},
    };
    for (const Case &c : cases) {
        Recordset rs;
        QString error;
        ASSERT_TRUE(query(SqlText("SELECT fn_Emp_Base_2(?) AS BaseSalary", {c.employee}), rs, &error)) << qPrintable(error);
        const QVariant got = rs.value(0, QStringLiteral("BaseSalary"));
        // An expected value that is invalid means the function must return NULL, which is not the
        // same as 0 for a missing or zero category.
        if (!c.expected.isValid()) {
            EXPECT_TRUE(got.isNull()) << qPrintable(c.employee.toString()) << " gave " << qPrintable(got.toString());
        } else {
            EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble()) << qPrintable(c.employee.toString());
        }
    }
    // It follows the category's salary as the global change rewrites it.
    run("UPDATE Category SET BaseSalary = BaseSalary * 2");
    // The function reads the category at call time, so doubling 150000.5 gives 300001 with no copy
    // to update.
    EXPECT_DOUBLE_EQ(scalar("SELECT fn_Emp_Base_2(1)").toDouble(), 300001.0);
}

TEST_P(PayrollSchemaTest, MonthHelpers)
{
    // fn_MonthStart builds the first day of a month and returns NULL for a month outside 1 to 12
    // or a NULL year.
    struct {
        QVariant year, month;
        QDate expected; // invalid: NULL
    } starts[] = {
        {2024, 2, QDate(2024, 2, 1)},
        {2023, 12, QDate(2023, 12, 1)},
        {2024, 0, QDate()},
        {2024, 13, QDate()},
        {QVariant(QMetaType(QMetaType::Int)), 5, QDate()},
    };
    for (const auto &c : starts) {
        const QVariant got = scalar(SqlText("SELECT fn_MonthStart(?, ?)", {c.year, c.month}));
        EXPECT_EQ(toDate(got), c.expected) << c.year.toInt() << "-" << c.month.toInt();
        // Also checks that NULL really comes back as NULL, since toDate of an empty value would
        // match an invalid date too.
        EXPECT_EQ(got.isNull(), !c.expected.isValid());
    }
    struct {
        QDate date;
        int expected; // 0: NULL
    } indexes[] = {{QDate(2024, 2, 29), 2024 * 12 + 2}, {QDate(2023, 12, 31), 2023 * 12 + 12}, {QDate(), 0}};
    for (const auto &c : indexes) {
        // fn_MonthIndex counts months as year times 12 plus month, so the last day of February
        // gives 2024 * 12 + 2 = 24290 and the end of December 24288; the NULL date is bound with
        // the QDate type.
        const QVariant got = scalar(
            SqlText("SELECT fn_MonthIndex(?)", {c.date.isValid() ? QVariant(c.date) : QVariant(QMetaType(QMetaType::QDate))}));
        // An expected value of 0 stands for NULL here, which works because no real index is 0.
        if (c.expected) {
            EXPECT_EQ(got.toInt(), c.expected) << qPrintable(c.date.toString(Qt::ISODate));
        } else {
            EXPECT_TRUE(got.isNull());
        }
    }
}

TEST_P(PayrollSchemaTest, EmployeeViewShowsCurrentPremiumBonusAndOutstandingDebt)
{
    smallCompany();
    // VwEmp takes its working month from Config.SvrDate, so this puts the views in January.
    run(SqlText("UPDATE Config SET SvrDate = ?", {QDate(2024, 1, 15)}));
    // A bonus from November to February, an active and an inactive premium.
    run("INSERT INTO BonusHistory (EmployeeID, Value, OrderOf, StartMonthID, StartYearID, EndMonthID, EndYearID) "
        "VALUES (1, 500, 4, 11, 2023, 2, 2024), (2, 700, 4, 3, 2023, 12, 2023)");
    // Only a premium with Active 1 counts; employee 2's inactive 250 must give 0, not be added.
    run("INSERT INTO PremioHistory (EmployeeID, Value, Active, OrderOf) VALUES (1, 300, 1, 4), (2, 250, 0, 4)");
    // A debt of 1000 in four instalments of which two are paid, and one with nothing paid.
    run("INSERT INTO Falta (ID, EmployeeID, FaltaTypeID, Valor, Periodo, NoterID) VALUES (1, 1, 1, 1000, 4, 4), (2, 1, 2, 90, 1, "
        "4)");
    // Debt 1 has instalments due November to March, the first two paid (250 + 250 = 500); debt 2
    // is a single unpaid 90 due in February.
    run("INSERT INTO FaltaDetails (FaltaID, Seq, DueMonthID, DueYearID, Paid, Valor) VALUES "
        "(1, 1, 11, 2023, 1, 250), (1, 2, 1, 2024, 1, 250), (1, 3, 2, 2024, 0, 250), (1, 4, 3, 2024, 0, 250), "
        "(2, 1, 2, 2024, 0, 90)");

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function and the
    // lambda returns the recordset.
    auto row = [](int id) {
        Recordset rs;
        EXPECT_TRUE(query(SqlText("SELECT Premio, Bonus, DebitValue, BaseSalary, Category FROM VwEmp WHERE ID = ?", {id}), rs));
        return rs;
    };
    Recordset ana = row(1);
    ASSERT_EQ(ana.rowCount(), 1);
    EXPECT_DOUBLE_EQ(ana.value(0, "Premio").toDouble(), 300);
    EXPECT_DOUBLE_EQ(ana.value(0, "Bonus").toDouble(), 500);      // January lies in November..February
    EXPECT_DOUBLE_EQ(ana.value(0, "DebitValue").toDouble(), 590); // 1000 + 90 less 500 paid
    EXPECT_DOUBLE_EQ(ana.value(0, "BaseSalary").toDouble(), 150000.5);
    Recordset bruno = row(2);
    // The three zeros that follow show that a missing premium, bonus, debt or category gives 0
    // rather than NULL in VwEmp.
    EXPECT_DOUBLE_EQ(bruno.value(0, "Premio").toDouble(), 0); // inactive premium
    EXPECT_DOUBLE_EQ(bruno.value(0, "Bonus").toDouble(), 0);  // period ended in December
    EXPECT_DOUBLE_EQ(bruno.value(0, "DebitValue").toDouble(), 0);
    EXPECT_DOUBLE_EQ(bruno.value(0, "BaseSalary").toDouble(), 0); // no category
    EXPECT_TRUE(bruno.value(0, "Category").isNull());

    // The bonus follows the work month: February is the last month of its period, March is out.
    run(SqlText("UPDATE Config SET SvrDate = ?", {QDate(2024, 2, 29)}));
    // The bonus period is matched on whole months, so the last day of its last month still counts
    // and the first day of the next month does not.
    EXPECT_DOUBLE_EQ(row(1).value(0, "Bonus").toDouble(), 500);
    run(SqlText("UPDATE Config SET SvrDate = ?", {QDate(2024, 3, 1)}));
    EXPECT_DOUBLE_EQ(row(1).value(0, "Bonus").toDouble(), 0);

    // The debts list: what was paid, nothing (NULL) for a debt without paid instalments.
    Recordset debts;
    // Rest is the debt less what is paid: 1000 - 500 = 500 for debt 1.
    ASSERT_TRUE(query("SELECT ID, Type, PaidValue, Rest, NoterName FROM VwFalta WHERE EmployeeID = 1 ORDER BY ID", debts));
    ASSERT_EQ(debts.rowCount(), 2);
    EXPECT_DOUBLE_EQ(debts.value(0, "PaidValue").toDouble(), 500);
    EXPECT_DOUBLE_EQ(debts.value(0, "Rest").toDouble(), 500);
    EXPECT_EQ(debts.value(0, "NoterName").toString(), QStringLiteral("Dario"));
    // A debt with no paid instalment gives NULL in PaidValue, not 0, while its type name still
    // comes from the joined type table.
    EXPECT_TRUE(debts.value(1, "PaidValue").isNull());
    EXPECT_EQ(debts.value(1, "Type").toString(), QStringLiteral("Falta de produto"));

    // Pending instalments are dated on the first day of their month; a range ending on the
    // last day of February holds the two February ones.
    EXPECT_EQ(scalar(SqlText("SELECT COUNT(*) FROM VwEmployeesWithPendingLoan_B WHERE Date >= ? AND Date < ?",
                             {QDate(2024, 2, 1), QDate(2024, 3, 1)}))
                  .toInt(),
              2);
    // Only employee 1 has unpaid instalments, so the view gives one row per employee.
    Recordset pending;
    ASSERT_TRUE(query("SELECT ID, PendingAmount, PendingPortions FROM VwEmployeesWithPendingLoan", pending));
    ASSERT_EQ(pending.rowCount(), 1);
    EXPECT_DOUBLE_EQ(pending.value(0, "PendingAmount").toDouble(), 590);
    // The three portions are debt 1's two unpaid instalments plus debt 2's one, summing to 250 +
    // 250 + 90 = 590.
    EXPECT_EQ(pending.value(0, "PendingPortions").toInt(), 3);
}

TEST_P(PayrollSchemaTest, SalesBonusIsSharedInProportionToNetPay)
{
    smallCompany();
    // Branch 2 has employees 3 and 4 with net pay 1000 and 3000; employee 1's salary is at branch
    // 1, which has no sales row.
    run("INSERT INTO Salary (EmployeeID, MonthID, YearID, PontoID, CategoryID, Base, NetUSD) VALUES "
        "(3, 9, 2011, 2, 2, 0, 1000), (4, 9, 2011, 2, 1, 150000.5, 3000), (1, 9, 2011, 1, 1, 150000.5, 2000)");
    // A sale of 10000 at 2 percent gives 200 to share out, which is the SaleBonus each row of the
    // branch shows.
    run("INSERT INTO Sales (PontoID, YearID, MonthID, Value, Percentage) VALUES (2, 2011, 9, 10000, 2)");
    Recordset rs;
    ASSERT_TRUE(
        query("SELECT EmployeeID, Bonus, SaleBonus FROM VwBonusOfSale WHERE PontoID = 2 AND MonthID = 9 AND YearID = 2011 "
              "ORDER BY EmployeeID",
              rs));
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_DOUBLE_EQ(rs.value(0, "Bonus").toDouble(), 50); // 200 * 1000 / 4000
    EXPECT_DOUBLE_EQ(rs.value(1, "Bonus").toDouble(), 150);
    // The whole 200 of the branch is shown on each employee's row, next to that employee's share
    // of it.
    EXPECT_DOUBLE_EQ(rs.value(0, "SaleBonus").toDouble(), 200);
    // A branch without a sales row gives no bonus.
    EXPECT_DOUBLE_EQ(scalar("SELECT Bonus FROM VwBonusOfSale WHERE PontoID = 1").toDouble(), 0);

    // One sales row per branch and month, one salary per employee and month.
    EXPECT_FALSE(exec("INSERT INTO Sales (PontoID, YearID, MonthID) VALUES (2, 2011, 9)").ok);
    // A second salary for the same employee, month and year must be rejected, even though every
    // other column is left empty.
    EXPECT_FALSE(exec("INSERT INTO Salary (EmployeeID, MonthID, YearID) VALUES (3, 9, 2011)").ok);
    // The same employee in a different month is accepted, so the constraint covers the month and
    // not just the employee.
    EXPECT_TRUE(exec("INSERT INTO Salary (EmployeeID, MonthID, YearID) VALUES (3, 10, 2011)").ok);

    // The salary view: cash is bank 0, the names of the run's branch and category.
    Recordset salary;
    ASSERT_TRUE(query("SELECT BancoID, Banco, Ponto, Category, NETUSD FROM VwSalary WHERE EmployeeID = 4", salary));
    ASSERT_EQ(salary.rowCount(), 1);
    // A salary with no bank reads as BancoID 0 with a NULL bank name, showing that the view joins
    // the bank table as an outer join.
    EXPECT_EQ(salary.value(0, "BancoID").toInt(), 0);
    EXPECT_TRUE(salary.value(0, "Banco").isNull());
    EXPECT_EQ(salary.value(0, "Ponto").toString(), QStringLiteral("Norte"));
    EXPECT_DOUBLE_EQ(scalar("SELECT NETUSD FROM VwSalarySummary WHERE PontoID = 2 AND MonthID = 9").toDouble(), 4000);
}

TEST_P(PayrollSchemaTest, LeaveViewCountsJustifiedAndKeepsTheLastMinuteInRange)
{
    smallCompany();
    // Leave that starts at 23:59 on the last day of March must fall inside a March range whose
    // upper bound is the first day of April; the stored Done value of 2 must read as 1.
    run(SqlText("INSERT INTO Ferias (EmployeeID, FeriaTypeID, FromDate, ToDate, Days, Note, Done) VALUES (?, 2, ?, ?, 1, 'x', 2)",
                {1, QDateTime(QDate(2024, 3, 31), QTime(23, 59)), QDateTime(QDate(2024, 4, 1), QTime(18, 0))}));
    // Leave with no dates and no Done value, for employee 3 at branch 2, which the branch filter
    // below leaves out.
    run(SqlText("INSERT INTO Ferias (EmployeeID, FeriaTypeID, Note) VALUES (?, 3, 'y')", {3}));
    Recordset rs;
    ASSERT_TRUE(
        query(SqlText("SELECT Name, Ponto, FeriaType, Done FROM VwFerias WHERE FromDate >= ? AND FromDate < ? AND PontoID IN (1)",
                      {QDate(2024, 3, 1), QDate(2024, 4, 1)}),
              rs));
    ASSERT_EQ(rs.rowCount(), 1);
    // Done of 2 reads back as 1, and the row inserted without Done reads back as 0.
    EXPECT_EQ(rs.value(0, "Done").toInt(), 1);
    EXPECT_EQ(rs.value(0, "FeriaType").toString(), QStringLiteral("Férias"));
    EXPECT_EQ(scalar("SELECT Done FROM VwFerias WHERE EmployeeID = 3").toInt(), 0);
}

TEST_P(PayrollSchemaTest, DemonstrationPayrollHoldsTogether)
{
    // With today in March the generator runs only February's salaries, which the checks below rely
    // on.
    Demo::Options options;
    options.employees = 120;
    options.seed = 5;
    options.today = QDate(2024, 3, 10);
    QString error;
    ASSERT_TRUE(Demo::generate(options, &error)) << qPrintable(error);

    // February's salaries deduct exactly the instalments they mark paid, and no instalment
    // after February is paid.
    EXPECT_GT(scalar("SELECT COUNT(*) FROM Salary WHERE MonthID = 2 AND YearID = 2024").toInt(), 0);
    // No salary exists for any month other than February.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Salary WHERE NOT (MonthID = 2 AND YearID = 2024)").toInt(), 0);
    // Every instalment linked to a salary through SalaryID must be deducted in that salary, so
    // both sums agree to half a cent.
    EXPECT_NEAR(scalar("SELECT COALESCE(SUM(Emprestimo + FaltaP + FaltaC), 0) FROM Salary").toDouble(),
                scalar("SELECT COALESCE(SUM(Valor), 0) FROM FaltaDetails WHERE SalaryID IS NOT NULL").toDouble(), 0.005);
    // Month indexes written as year times 12 plus month compare across years; any paid instalment
    // due after February would be counted here.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FaltaDetails WHERE Paid = 1 AND DueYearID * 12 + DueMonthID > 2024 * 12 + 2").toInt(),
              0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FaltaDetails WHERE DueMonthID = 12").toInt(), 0); // plans skip December
    // Net pay is gross pay less every deduction, to the cent.
    EXPECT_EQ(
        scalar(
            "SELECT COUNT(*) FROM Salary WHERE ABS(NetUSD - (Gross - IRT - SS - FaltaP - FaltaC - Absence - Emprestimo)) > 0.005")
            .toInt(),
        0);
    // Every dismissal marks its employee and has its history entry; every category change
    // leaves the employee in a category it moved him to.
    EXPECT_GT(scalar("SELECT COUNT(*) FROM Despedidos").toInt(), 0);
    // A dismissed employee must have Despedido set to 1 and Active set to 0; a row failing either
    // check is counted.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM Despedidos d JOIN Employee e ON e.ID = d.EmployeeID WHERE e.Despedido <> 1 OR e.Active <> 0")
            .toInt(),
        0);
    // Each dismissal needs a history entry of type 19 for the same employee.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Despedidos d WHERE NOT EXISTS (SELECT 1 FROM EmployeeHistory h "
                     "WHERE h.EmployeeID = d.EmployeeID AND h.HistoryTypeID = 19)")
                  .toInt(),
              0);
    EXPECT_GT(scalar("SELECT COUNT(*) FROM ModarCategoria").toInt(), 0);
    // An employee with category changes must be in the ToCategoryID of at least one of them,
    // counting none that were moved and ended up elsewhere.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM Employee e WHERE EXISTS (SELECT 1 FROM ModarCategoria m WHERE m.EmployeeID = e.ID) "
               "AND NOT EXISTS (SELECT 1 FROM ModarCategoria m WHERE m.EmployeeID = e.ID AND m.ToCategoryID = e.CategoryID)")
            .toInt(),
        0);
    // Settings the salary run reads.
    EXPECT_GT(scalar("SELECT COUNT(*) FROM IRT").toInt(), 0);
    EXPECT_GT(scalar("SELECT Child FROM Config").toDouble(), 0);
    // A second run on the same database adds nothing.
    const int debts = scalar("SELECT COUNT(*) FROM Falta").toInt();
    // The same seed replays the same random choices, so a second payroll run that still added
    // debts would change the Falta count.
    Demo::Random rng(5);
    ASSERT_TRUE(Demo::generatePayroll(options, rng, &error)) << qPrintable(error);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Falta").toInt(), debts);
}
