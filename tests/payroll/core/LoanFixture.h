/*
 * Prepares a database for the loan tests. It holds three employees, one category and two branches,
 * plus debt 40 of employee 12 with four instalments of 300000 from January 2024; the first and
 * third are paid, and only the first carries a salary ID. The operator logs in with the debt,
 * delete and finance-report rights, and the work date is fixed. TearDown clears the instalment
 * hook and the login and month caches, so no test's settings reach the next one. The helpers read
 * back the instalments, in Seq order, and the employee history, in ID order, as strings that the
 * tests compare whole.
 */
#pragma once

// A database with employees, one debt of employee 12 with paid and unpaid instalments, and an
// operator who holds the debts rights.
#include "BasDate.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "LoanStore.h"
#include "Money.h"
#include "Rights.h"
#include "TestDatabase.h"
#include "TestLogin.h"
#include "TestPrompter.h"

class LoanFixture : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A failed or skipped base setup leaves no database, so nothing below may run.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The edition, login state and month cache are reset before logging in, so a previous
        // test's values cannot shape this login.
        setEdition(Edition::Pelmora);
        BasSecurity::ResetLoginState();
        BasDate::ResetMonthCache();
        TestLogin::logIn(
            {.id = 1, .rights = {int(Right::DebtsAndSalaryEffect), int(Right::DeleteDebt), int(Right::FinanceReports)}});
        BasMain::CurrentLanguageID = 1;
        // The work date falls in March 2024, the month of the debts the tests create.
        BasMain::WorkDate = QDate(2024, 3, 10);
        run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Lobito', 0)");
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Gerente', 450000)");
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID) VALUES (12, 'Zeca Manuel', 1, 1), (7, 'Ana Paula', 2, 1), "
            "(3, 'Chefe Bento', 1, 1)");
        // Debt 40 of employee 12: 1 200 000 over 4 from January 2024, the first and third paid (the
        // first by a salary run).
        run("INSERT INTO Falta (ID, EmployeeID, FaltaTypeID, Valor, Date, Note, UserID, NoterID, Periodo, DiscountStartMonthID) "
            "VALUES (40, 12, 1, 1200000, '2024-01-05', 'carro', 1, 3, 4, 1)");
        // Only instalment 401 has a SalaryID (900); the edit test checks that this value survives
        // a save.
        run("INSERT INTO FaltaDetails (ID, FaltaID, Seq, DueMonthID, DueYearID, Paid, Valor, SalaryID) VALUES "
            "(401, 40, 1, 1, 2024, 1, 300000, 900), (402, 40, 2, 2, 2024, 0, 300000, NULL), "
            "(403, 40, 3, 3, 2024, 1, 300000, NULL), (404, 40, 4, 4, 2024, 0, 300000, NULL)");
        // The rows above were inserted with explicit IDs. Resyncing lets rows added later get IDs
        // above them, which is why a new debt's ID is expected to be greater than 40.
        Db::resyncIdentity(QStringLiteral("Falta"));
        Db::resyncIdentity(QStringLiteral("FaltaDetails"));
    }
    void TearDown() override
    {
        // The hook set by the failure test would otherwise make later saves fail.
        LoanStore::setBeforeInstalment({});
        BasSecurity::ResetLoginState();
        BasDate::ResetMonthCache();
        setEdition(Edition::Pelmora);
        DbTest::TearDown();
    }

    // ASSERT_TRUE returns only from run, not from SetUp, so a failed insert marks the test failed
    // while SetUp goes on.
    static void run(const char *sql)
    {
        const Db::Result r = Db::exec(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    // Reads the first value as an int. It serves both COUNT(*) and single columns such as Valor or
    // SalaryID.
    static int count(const QString &sql) { return Db::scalar(Db::SqlText(sql)).toInt(); }
    // "ID:Seq:month/year:amount:paid" of each instalment of a debt, by Seq.
    static QStringList instalments(int faltaId)
    {
        Db::Recordset rs;
        // Ordering by Seq and then ID gives a fixed order even when two rows share a Seq.
        EXPECT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT ID, Seq, DueMonthID, DueYearID, Valor, Paid FROM FaltaDetails "
                                                         "WHERE FaltaID = ? ORDER BY Seq, ID"),
                                          {faltaId}),
                              rs, nullptr, Db::Numbers::Exact));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << QStringLiteral("%1:%2:%3/%4:%5:%6")
                       .arg(rs.value(r, "ID").toString(), rs.value(r, "Seq").toString(), rs.value(r, "DueMonthID").toString(),
                            rs.value(r, "DueYearID").toString(), Money::fromDb(rs.value(r, "Valor")).toPlain(),
                            rs.value(r, "Paid").toString());
        return out;
    }
    static QStringList history()
    {
        Db::Recordset rs;
        // Ordering by ID lists history rows in the order they were written.
        EXPECT_TRUE(Db::query("SELECT EmployeeID, HistoryTypeID, Note FROM EmployeeHistory ORDER BY ID", rs));
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << QStringLiteral("%1:%2:%3")
                       .arg(rs.value(r, 0).toString(), rs.value(r, 1).toString(), rs.value(r, 2).toString());
        return out;
    }
};
