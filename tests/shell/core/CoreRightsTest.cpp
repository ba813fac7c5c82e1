/*
 * Checks that each guarded write refuses an operator who lacks its right, in both editions,
 * answering with the edition's permission text and leaving every table it could touch unchanged;
 * the same calls then succeed for an administrator who holds every right. SetUp seeds a branch,
 * two categories, a group with one schedule row, two employees and one debt with one unpaid
 * instalment, so each write has rows to act on. state() turns the touched tables into one
 * snapshot, and the test compares a snapshot taken before any call with one taken after each
 * refused call. A second test shows that the overtime reset is guarded by its right in Corlanth
 * but not in Pelmora.
 */
#include "AdminLogic.h"
#include "AttendanceReset.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "CompanyData.h"
#include "Db.h"
#include "Edition.h"
#include "EmployeeEditorLogic.h"
#include "GlobalBaseSalary.h"
#include "LifecycleLogic.h"
#include "LoanStore.h"
#include "LookupMaintenance.h"
#include "OperatorData.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

// The writes that a right guards check it themselves, not only in the windows that lead to them:
// called by anyone else for an operator without the right, they answer with the edition's
// permission text and leave the database as it was.
class CoreRightsTest : public DbTest {
protected:
    void SetUp() override
    {
        // When the base set-up has failed or skipped this engine there is no usable connection, so
        // seeding stops here instead of failing on every insert.
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Pinned to the same day that the debt, dismissal and attendance cases pass as their
        // dates.
        BasMain::WorkDate = QDate(2024, 3, 10);
        // Each statement runs on its own; the debt 40 of employee 12, with its single instalment,
        // is what DeleteDebt and the FaltaDetails count work against.
        for (const char *sql :
             {"INSERT INTO Ponto (ID, Name) VALUES (1, 'Sede')",
              "INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Gerente', 450000), (2, 'Caixa', 185000)",
              "INSERT INTO {q:Group} (ID, Name) VALUES (1, 'Dia')",
              "INSERT INTO Schedule (GroupID, DayID, In1, Out1, Periodo, WorkingTimes) VALUES (1, 2, '08:00', '16:00', 1, 8)",
              "INSERT INTO Employee (ID, Name, PontoID, CategoryID, GroupID) VALUES (12, 'Zeca Manuel', 1, 1, 1), "
              "(3, 'Chefe Bento', 1, 1, 1)",
              "INSERT INTO Falta (ID, EmployeeID, FaltaTypeID, Valor, Date, Note, UserID, NoterID, Periodo) "
              "VALUES (40, 12, 1, 1200000, '2024-01-05', 'carro', 1, 3, 4)",
              "INSERT INTO FaltaDetails (FaltaID, Seq, DueMonthID, DueYearID, Paid, Valor) VALUES (40, 1, 1, 2024, 0, 300000)"}) {
            // expandDdl rewrites engine placeholders such as {q:Group} before the statement runs;
            // any failure stops the test, and the failure message shows the statement and the
            // engine's error.
            const Db::Result r = Db::exec(Db::SqlText(Db::dialect().expandDdl(QString::fromLatin1(sql))));
            ASSERT_TRUE(r.ok) << sql << ": " << qPrintable(r.error);
        }
    }
    // Clears the logged-in operator and rights so that the next test starts with nobody logged in.
    void TearDown() override
    {
        BasSecurity::ResetLoginState();
        DbTest::TearDown();
    }

    // Everything these writes could touch.
    static QStringList state()
    {
        // One string per query, always in the same order, so two snapshots are equal only if every
        // count and sum matches; the sums catch writes that add no row, such as multiplying base
        // salaries, flagging a dismissal or changing the exchange rate.
        QStringList s;
        for (const char *sql :
             {"SELECT COUNT(*) FROM Falta", "SELECT COUNT(*) FROM FaltaDetails", "SELECT COUNT(*) FROM EmployeeHistory",
              "SELECT COUNT(*) FROM Despedidos", "SELECT COUNT(*) FROM Attendance", "SELECT COUNT(*) FROM Nationality",
              "SELECT COUNT(*) FROM Company", "SELECT COUNT(*) FROM {q:User}", "SELECT SUM(BaseSalary) FROM Category",
              "SELECT SUM(Despedido) FROM Employee", "SELECT SUM(USRate) FROM Config"})
            s << Db::scalar(Db::SqlText(Db::dialect().expandDdl(QString::fromLatin1(sql)))).toString();
        return s;
    }
};
// Runs each TEST_P of this fixture once for every engine the test database supports.
HR_INSTANTIATE_ENGINES(CoreRightsTest);

TEST_P(CoreRightsTest, WritesRefuseAnOperatorWithoutTheirRight)
{
    // The company save writes into this folder; a logo placed there beforehand lets the test check
    // that a refused save leaves it in place.
    QTemporaryDir reports;
    ASSERT_TRUE(reports.isValid());
    const QString logo = QDir(reports.path()).filePath(QStringLiteral("LOGO.JPG"));
    {
        QFile f(logo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content does not matter; only the file's existence is checked afterwards.
        f.write("\xFF\xD8\xFF logo");
    }

    // Each call gives whether it wrote and its error text. Right::None stands for the
    // administrator flag.
    struct Case {
        const char *name;
        Right right;
        std::function<bool(QString *)> call;
    };
    // Each lambda turns its write's own kind of result into a bool: a non-zero result for the
    // dismissal, a non-negative count for the attendance reset, a returned value for the lookup
    // entry and the new operator, and either a saved row or a written file for the company save.
    const std::vector<Case> cases{
        {"LoanStore::SaveDebt", Right::DebtsAndSalaryEffect,
         [](QString *e) {
             LoanStore::DebtForm f;
             f.employeeId = 12;
             f.typeId = 1;
             f.amountText = QStringLiteral("600000");
             f.date = QDate(2024, 3, 10);
             f.noterText = QStringLiteral("3");
             f.periodsText = QStringLiteral("2");
             f.plan = {{QStringLiteral("Marco"), QStringLiteral("2024"), QStringLiteral("300000"), false}};
             return LoanStore::SaveDebt(f, e);
         }},
        {"LoanStore::DeleteDebt", Right::DeleteDebt,
         [](QString *e) { return LoanStore::DeleteDebt(40, 12, QStringLiteral("APAGAR"), e); }},
        {"GlobalBaseSalary::apply", Right::MoneyAndSalaryEffect,
         [](QString *e) {
             // fromString's result is dereferenced without a check, so the literal must parse; the
             // call doubles every category's base salary, which changes the salary sum in state().
             return GlobalBaseSalary::apply(GlobalBaseSalary::Operation::Multiply, *Decimal::fromString(QStringLiteral("2")), e);
         }},
        {"Lifecycle::saveDismissal", Right::DismissEmployee,
         [](QString *e) {
             Lifecycle::Dismissal d;
             d.employeeId = 12;
             d.date = QDate(2024, 3, 10);
             d.byAdminId = 3;
             d.law = QStringLiteral("Lei 7/15");
             // The dismissal targets the seeded employee 12 and records the other seeded employee,
             // 3, as the administrator who made it.
             return Lifecycle::saveDismissal(d, true, e) != 0;
         }},
        {"AttendanceReset::run", Right::ResetAttendance,
         [](QString *e) {
             // Any non-negative return counts as a write, so a reset that touches no rows would
             // still count as success.
             return AttendanceReset::run({{12, 1}}, QDate(2024, 3, 4), QDate(2024, 3, 8), 1, e) >= 0;
         }},
        {"LookupMaintenance::addEntry", Right::EditLookupTables,
         [](QString *e) {
             // lookupBox's result is dereferenced directly, so the nationality box must exist; a
             // successful add shows up in the Nationality count.
             return LookupMaintenance::addEntry(*EmpEdit::lookupBox(QStringLiteral("CboNationality")), QStringLiteral("Zambiana"),
                                                e)
                 .has_value();
         }},
        {"CompanyData::save", Right::CompanyInformation,
         [&reports](QString *e) {
             CompanyData::Company company;
             for (QString *t : {&company.Suffix, &company.Tel1, &company.Tel2, &company.Fax1, &company.Fax2, &company.EMail,
                                &company.URL, &company.Address})
                 *t = QStringLiteral(""); // as the window's boxes give them: empty, not NULL
             company.Name = QStringLiteral("Nova Empresa");
             const CompanyData::SaveOutcome out = CompanyData::save(company, reports.path());
             *e = out.error;
             // A refusal must leave both flags false, so writing the report folder's file without
             // saving the row still counts as a write.
             return out.saved || out.fileWritten;
         }},
        {"AdminLogic::setExchangeRate", Right::ExchangeRate, [](QString *e) { return AdminLogic::setExchangeRate(120, e); }},
        {"OperatorData::createOperator", Right::None,
         [](QString *e) { return OperatorData::createOperator(QStringLiteral("Novo"), e).has_value(); }},
    };

    // Rights go to TestLogin as plain ints, so the full list is built once and reused for every
    // case.
    QList<int> every;
    for (Right r : allRights)
        every << int(r);
    const QStringList before = state();
    for (const Case &c : cases) {
        // No rights at all, then every right but this one (and, for the administrators' write,
        // every right without the administrator flag); in both editions.
        QList<int> allButThis = every;
        allButThis.removeAll(int(c.right));
        // The edition and the rights set go together in pairs: Pelmora with no rights, and
        // Corlanth with all rights but this case's own. Each edition's text is therefore checked
        // once per case, not in all four combinations.
        for (const auto &[rights, ed] : {std::pair{QList<int>{}, Edition::Pelmora}, std::pair{allButThis, Edition::Corlanth}}) {
            setEdition(ed);
            // No administrator flag is set here, unlike the final login, so the operator case is
            // refused in both runs.
            TestLogin::logIn({.id = 1, .rights = rights});
            QString error;
            EXPECT_FALSE(c.call(&error)) << c.name;
            // Both the helper's text and its value in each edition are pinned, so a change in
            // either one fails the test.
            EXPECT_EQ(error, BasSecurity::PermissionDeniedText()) << c.name;
            EXPECT_EQ(error, ed == Edition::Pelmora ? QStringLiteral("Permission denied") : QStringLiteral("Permissão negada"));
            // Compared with the snapshot taken before the first case, so a write left behind by
            // any earlier case would also show up here.
            EXPECT_EQ(state(), before) << c.name;
        }
    }
    EXPECT_TRUE(QFile::exists(logo)); // a refused company save leaves the report folder's logo alone

    // The same calls go through for an operator who holds the rights (and is an administrator).
    TestLogin::logIn({.id = 1, .admin = true, .rights = every});
    for (const Case &c : cases) {
        QString error;
        EXPECT_TRUE(c.call(&error)) << c.name << ": " << qPrintable(error);
    }
    // Only requires that some count or sum has moved once all the writes succeed.
    EXPECT_NE(state(), before);
}

// Clearing the overtime needs right 40 in Corlanth; Pelmora guards it with none.
TEST_P(CoreRightsTest, OvertimeResetNeedsItsRightInCorlanthOnly)
{
    // Both seeded employees get ExtraTime 3 below, so this reads 2 before a reset and 0 after one.
    auto withOvertime = [] {
        return Db::scalar(Db::SqlText(QStringLiteral("SELECT COUNT(*) FROM Employee WHERE ExtraTime <> 0"))).toInt();
    };
    ASSERT_TRUE(Db::exec(Db::SqlText(QStringLiteral("UPDATE Employee SET ExtraTime = 3"))).ok);
    QList<int> allButOvertime;
    for (Right r : allRights)
        if (r != Right::Overtime)
            allButOvertime << int(r);

    setEdition(Edition::Corlanth);
    // Every right except Overtime is still refused in Corlanth, and the message is the Portuguese
    // permission text.
    TestLogin::logIn({.id = 1, .rights = allButOvertime});
    QString error;
    EXPECT_FALSE(AdminLogic::annulExtraTime(&error));
    EXPECT_EQ(error, QStringLiteral("Permissão negada"));
    EXPECT_EQ(withOvertime(), 2);
    // The Overtime right alone is enough.
    TestLogin::logIn({.id = 1, .rights = {int(Right::Overtime)}});
    EXPECT_TRUE(AdminLogic::annulExtraTime(&error)) << qPrintable(error);
    EXPECT_EQ(withOvertime(), 0);

    // Overtime is restored so that Pelmora's reset has rows to clear.
    ASSERT_TRUE(Db::exec(Db::SqlText(QStringLiteral("UPDATE Employee SET ExtraTime = 3"))).ok);
    setEdition(Edition::Pelmora);
    // An operator with no rights at all still resets overtime in Pelmora.
    TestLogin::logIn({.id = 1, .rights = {}});
    EXPECT_TRUE(AdminLogic::annulExtraTime(&error)) << qPrintable(error);
    EXPECT_EQ(withOvertime(), 0);
}
