// The salary run on both engines: what it reads, what it writes and marks, what a re-run
// replaces, and what a failure or a second run at the same time leaves.
#include "Db.h"
#include "Demo.h"
#include "DialectCatalog.h"
#include "GenerateSalary.h"
#include "Migrations.h"
#include "Money.h"
#include "Scratch.h"
#include "TestDatabase.h"
#include "WallClock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <memory>

using namespace Db;
using Procedures::GenerateSalary;
using Procedures::SalaryRunOptions;

// Gives Google Test a printer for Money, so a failed comparison of two amounts shows each as its
// decimal text.
void PrintTo(const Money &m, std::ostream *os)
{
    *os << m.toDecimal().toStdString();
}

namespace {

// Parses the decimal literals in the tables below. The result is unwrapped with value() without a
// check, so every literal passed here must be a valid amount.
Money kz(const char *text)
{
    return Money::fromDecimal(QString::fromLatin1(text)).value();
}

// Every test starts from the company() data on a fresh database of the engine the test is
// instantiated for.
class SalaryRunTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The inserts run only when the base set-up opened a database. After a fatal failure or a
        // skip (for example PostgreSQL not being available), there is nothing to insert into.
        if (!HasFatalFailure() && !IsSkipped())
            company();
    }

    // ASSERT_TRUE inside a helper returns from the helper only, not from the test. The failing SQL
    // is printed so the case can be found.
    static void run(const SqlText &sql)
    {
        const Result r = exec(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error) << "\n" << qPrintable(sql.text);
    }

    // Two branches, a bank, the office's tax table, and employees:
    // 10 the worked example of March 2024 (with an overdue instalment and one paid otherwise),
    // 11 without category, not taxable but ticked for social security, with a bonus that ended in
    //    February and an inactive premium,
    // 12 with a bonus from November to February, taxable.
    void company()
    {
        // 'T' and 'b' give the same SS of 10868.18 in the cases below, while 'B' changes it. Child
        // is paid per beneficiary child, so Ana's Family is 2 × 2500 = 5000, and Child = 0 lowers
        // her net by exactly that.
        run("UPDATE Config SET IRT = 'T', SS = 'T', Child = 2500");
        // With 'T', 3% of Ana's gross less Family gives 0.03 × 362272.73 = 10868.18. With 'B', it
        // is 3% of the base 240000, which gives 7200.
        run("UPDATE SS SET Percentage = 3");
        run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Norte', 0)");
        run("INSERT INTO Banco (ID, Name) VALUES (7, 'Banco de Fomento')");
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Gerente', 240000), (2, 'Caixa', 150000)");
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID, BancoID, NoConta, Transport, OtherBonus, ExtraTime, Taxable, "
            "applyirt, applyss) VALUES "
            "(10, 'Ana', 1, 1, 7, '0040 0000 1234', 20000, 5000, 6, 1, NULL, NULL), "
            "(11, 'Bruno', 2, NULL, NULL, NULL, 0, 0, 0, NULL, NULL, 1), "
            "(12, 'Carla', 2, 2, NULL, NULL, 0, 0, 0, 1, NULL, NULL)");
        // Each row holds From, To, Percentage and a fixed Valor. With both bases 'B', Ana's IRT of
        // 37154 works out as 31250 + 18% × (240000 − 7200 − 200000).
        const char *brackets[][4] = {{"0", "100000", "0", "0"},           {"100000", "150000", "13", "0"},
                                     {"150000", "200000", "16", "12500"}, {"200000", "300000", "18", "31250"},
                                     {"300000", "500000", "19", "49250"}, {"500000", "1000000", "20", "87250"}};
        // From and To go through dialect().quote because both are SQL keywords.
        for (const auto &b : brackets)
            run(SqlText(QStringLiteral("INSERT INTO IRT (%1, %2, Percentage, Valor) VALUES (?, ?, ?, ?)")
                            .arg(dialect().quote(QStringLiteral("From")), dialect().quote(QStringLiteral("To"))),
                        {kz(b[0]), kz(b[1]), QString::fromLatin1(b[2]).toDouble(), kz(b[3])}));
        // Only March's two subsidies count, 40000 + 20000 = 60000 Subido. April's 99999 does not.
        run("INSERT INTO Subsido (EmpID, MonthID, YearID, Amount, Type) VALUES (10, 3, 2024, 40000, 'FERIA'), "
            "(10, 3, 2024, 20000, 'NATAL'), (10, 4, 2024, 99999, 'FERIA')");
        // Carla's bonus crosses the year boundary, which is why the periods cases test January,
        // February and March for her.
        run("INSERT INTO BonusHistory (EmployeeID, Value, StartMonthID, StartYearID, EndMonthID, EndYearID) VALUES "
            "(10, 15000, 11, 2023, 4, 2024), (11, 30000, 1, 2024, 2, 2024), (12, 12000, 11, 2023, 2, 2024)");
        // Only the active premium pays, so Ana gets 10000 and Bruno gets nothing.
        run("INSERT INTO PremioHistory (EmployeeID, Value, Active) VALUES (10, 10000, 1), (11, 8000, 0)");
        // Duda and Eva are not beneficiaries, so they add nothing to Family.
        run("INSERT INTO Filhos (EmployeeID, Name, Beneficiary) VALUES (10, 'Beto', 1), (10, 'Cida', 1), (10, 'Duda', 0), "
            "(11, 'Eva', 0)");
        // Only March's −7.5 h applies to Ana in March; February's −100 h belongs to another month.
        // A positive value pays nothing, as the "+4 h" case shows.
        run("INSERT INTO Absence (EmployeeID, MonthID, YearID, Valor) VALUES (10, 3, 2024, -7.5), (10, 2, 2024, -100)");
        // Debts of employee 10: a loan, a product and a cash shortage due in March; an overdue
        // loan instalment of February; a loan instalment of March paid otherwise.
        run("INSERT INTO Falta (ID, EmployeeID, FaltaTypeID, Valor) VALUES (1, 10, 1, 100000), (2, 10, 2, 3000), "
            "(3, 10, 3, 1500), (4, 10, 1, 5000), (5, 12, 1, 12000)");
        // The expected marks in the worked example follow these IDs in order. ID 1 is overdue and
        // stays unpaid, 2–4 are paid by Ana's March row, 5 was already paid and gets no SalaryID,
        // 6 is Carla's, and 7 is due in April.
        run("INSERT INTO FaltaDetails (ID, FaltaID, Seq, DueMonthID, DueYearID, Paid, Valor) VALUES "
            "(1, 1, 1, 2, 2024, 0, 25000), (2, 1, 2, 3, 2024, 0, 25000), (3, 2, 1, 3, 2024, 0, 3000), "
            "(4, 3, 1, 3, 2024, 0, 1500), (5, 4, 1, 3, 2024, 1, 5000), (6, 5, 1, 3, 2024, 0, 4000), "
            "(7, 5, 2, 4, 2024, 0, 4000)");
        // The rows above were inserted with explicit keys. Resyncing lets later inserts that leave
        // ID to the engine, such as the extra instalment in the two-months test, get keys past
        // 1–7.
        ASSERT_TRUE(resyncIdentity(QStringLiteral("Falta")));
        ASSERT_TRUE(resyncIdentity(QStringLiteral("FaltaDetails")));
    }

    // A fixed user and timestamp make two runs write identical rows, which is what lets snapshot()
    // comparisons match across runs.
    static SalaryRunOptions options()
    {
        SalaryRunOptions o;
        o.userId = 1;
        o.generatedAt = QDateTime(QDate(2024, 4, 2), QTime(9, 30, 15));
        return o;
    }

    static bool generate(const QList<int> &ids, int month, int year, SalaryRunOptions o = options())
    {
        QString error;
        const bool ok = GenerateSalary(ids, month, year, o, &error);
        // A failed run must always come with a message.
        EXPECT_TRUE(ok || !error.isEmpty());
        if (!ok)
            ADD_FAILURE() << qPrintable(error);
        return ok;
    }

    // Numbers::Exact reads amounts without loss, so they compare exactly against kz() literals.
    static Money money(const SqlText &sql) { return Money::fromDb(scalar(sql, nullptr, Numbers::Exact)); }
    // The column name is pasted into the SQL text, so only the fixed names used in these tests are
    // meant to be passed.
    static Money column(const char *column, int employee, int month = 3)
    {
        return money(SqlText(QStringLiteral("SELECT %1 FROM Salary WHERE EmployeeID = ? AND MonthID = ? AND YearID = 2024")
                                 .arg(QString::fromLatin1(column)),
                             {employee, month}));
    }

    // Every row of Salary and FaltaDetails, each instalment's salary named by its employee and
    // month, for comparing states.
    static QList<QVariantList> snapshot()
    {
        // The Salary columns leave out ID, and instalments name their salary by employee and
        // month. As a result, a re-run that only gives a row a new key compares equal.
        QList<QVariantList> out;
        Recordset rs;
        EXPECT_TRUE(query("SELECT EmployeeID, MonthID, YearID, PontoID, CategoryID, BancoID, NoConta, Base, Subido, Bonus, "
                          "Premio, Transport, OtherBonus, ExtraTime, Children, Family, Gross, IRT, SS, FaltaP, FaltaC, "
                          "Absence, Emprestimo, NetUSD, UserID, GeneratedAt FROM Salary ORDER BY YearID, MonthID, EmployeeID",
                          rs, nullptr, Numbers::Exact));
        out += rs.rows();
        EXPECT_TRUE(query("SELECT fd.ID, fd.Paid, s.EmployeeID, s.MonthID FROM FaltaDetails fd LEFT JOIN Salary s "
                          "ON s.ID = fd.SalaryID ORDER BY fd.ID",
                          rs));
        out += rs.rows();
        // Every value becomes text (nulls stay null), so values the two engines return as
        // different QVariant types still compare equal.
        for (QVariantList &row : out)
            for (QVariant &v : row)
                v = v.isNull() ? QVariant() : QVariant(v.toString());
        return out;
    }
};

TEST_P(SalaryRunTest, WorkedExampleWritesEveryColumnAndMarksWhatItDeducts)
{
    // The run writes no row for 999; the count of 2 below confirms it.
    ASSERT_TRUE(generate({10, 11, 999}, 3, 2024)); // 999 is no employee: skipped

    // Gross is the sum of the nine earnings above it, 367272.73. NetUSD is Gross less SS, IRT,
    // Absence, Emprestimo, FaltaP and FaltaC: 367272.73 − 10868.18 − 59016.86 − 10227.27 − 25000 −
    // 3000 − 1500 = 257660.42.
    const struct {
        const char *column;
        const char *amount;
    } ana[] = {{"Base", "240000"},      {"Subido", "60000"},    {"Bonus", "15000"},        {"Premio", "10000"},
               {"Transport", "20000"},  {"OtherBonus", "5000"}, {"ExtraTime", "12272.73"}, {"Family", "5000"},
               {"Gross", "367272.73"},  {"SS", "10868.18"},     {"IRT", "59016.86"},       {"Absence", "10227.27"},
               {"Emprestimo", "25000"}, {"FaltaP", "3000"},     {"FaltaC", "1500"},        {"NetUSD", "257660.42"}};
    for (const auto &c : ana)
        EXPECT_EQ(column(c.column, 10), kz(c.amount)) << c.column;
    Recordset rs;
    ASSERT_TRUE(query("SELECT PontoID, CategoryID, BancoID, NoConta, Children, UserID, GeneratedAt FROM Salary "
                      "WHERE EmployeeID = 10",
                      rs));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.value(0, 0).toInt(), 1);
    EXPECT_EQ(rs.value(0, 1).toInt(), 1);
    EXPECT_EQ(rs.value(0, 2).toInt(), 7);
    EXPECT_EQ(rs.value(0, 3).toString(), QStringLiteral("0040 0000 1234"));
    EXPECT_EQ(rs.value(0, 4).toInt(), 2);
    EXPECT_EQ(rs.value(0, 5).toInt(), 1);
    // GeneratedAt is read back as the wall-clock time given in options().
    EXPECT_EQ(toDateTime(rs.value(0, 6)), WallClock::at(QDate(2024, 4, 2), QTime(9, 30, 15)));

    // 11: no category, a bonus that ended last month, an inactive premium, no beneficiary
    // child; social security ticked alone: nothing to pay, nothing deducted.
    for (const char *c : {"Base", "Bonus", "Premio", "Family", "SS", "IRT", "NetUSD"})
        EXPECT_EQ(column(c, 11), Money()) << c;
    // The branch is still taken from the employee, even though the category, bank and account are
    // null.
    EXPECT_EQ(scalar("SELECT PontoID FROM Salary WHERE EmployeeID = 11").toInt(), 2);
    for (const char *c : {"CategoryID", "BancoID", "NoConta"})
        EXPECT_TRUE(scalar(QStringLiteral("SELECT %1 FROM Salary WHERE EmployeeID = 11").arg(QLatin1String(c))).isNull()) << c;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Salary").toInt(), 2);

    // The three instalments due in March are paid by Ana's row; the overdue one, the one paid
    // otherwise and Carla's (not in the run) stay as they were.
    const int ana3 = scalar("SELECT ID FROM Salary WHERE EmployeeID = 10").toInt();
    ASSERT_TRUE(query("SELECT ID, Paid, SalaryID FROM FaltaDetails ORDER BY ID", rs));
    // The expected marks are listed in FaltaDetails ID order, 1 to 7, matching the query's ORDER
    // BY.
    const struct {
        int paid;
        QVariant salary;
    } expected[] = {{0, {}}, {1, ana3}, {1, ana3}, {1, ana3}, {1, {}}, {0, {}}, {0, {}}};
    for (int r = 0; r < rs.rowCount(); ++r) {
        EXPECT_EQ(rs.value(r, 1).toInt(), expected[r].paid) << "instalment " << r + 1;
        EXPECT_EQ(rs.value(r, 2).isNull() ? QVariant() : QVariant(rs.value(r, 2).toInt()), expected[r].salary)
            << "instalment " << r + 1;
    }
}

// Each case runs in a transaction that is rolled back, so no case sees another's setting or salary
// row.
TEST_P(SalaryRunTest, SettingsAndPeriodsAsTheRunReadsThem)
{
    const struct {
        const char *name;
        const char *setup;
        int employee, month;
        const char *column, *amount;
    } cases[] = {
        {"'B' as both bases", "UPDATE Config SET IRT = 'B', SS = 'B'", 10, 3, "IRT", "37154"},
        {"'B' social security", "UPDATE Config SET SS = 'B'", 10, 3, "SS", "7200"},
        {"'b' means the total", "UPDATE Config SET IRT = 'b', SS = 'b'", 10, 3, "SS", "10868.18"},
        {"no allowance per child", "UPDATE Config SET Child = 0", 10, 3, "NetUSD", "252660.42"},
        {"the lowest SS row counts", "INSERT INTO SS (Percentage) VALUES (50)", 10, 3, "SS", "10868.18"},
        {"a rate is read to four decimals", "UPDATE SS SET Percentage = 3.00004", 10, 3, "SS", "10868.18"},
        {"bonus November to February, in January", "", 12, 1, "Bonus", "12000"},
        {"bonus November to February, in February", "", 12, 2, "Bonus", "12000"},
        {"bonus November to February, in March", "", 12, 3, "Bonus", "0"},
        {"absence +4 h is not paid", "UPDATE Absence SET Valor = 4 WHERE EmployeeID = 10", 10, 3, "Absence", "0"},
        {"absence -400 h costs the base", "UPDATE Absence SET Valor = -400 WHERE EmployeeID = 10", 10, 3, "Absence", "240000"},
        {"overtime in whole minutes", "UPDATE Employee SET ExtraTime = 6.0041 WHERE ID = 10", 10, 3, "ExtraTime", "12272.73"},
        {"no brackets", "DELETE FROM IRT", 10, 3, "IRT", "0"},
        {"a net below zero is stored", "UPDATE FaltaDetails SET Valor = 900000 WHERE ID = 2", 10, 3, "NetUSD", "-617339.58"},
    };
    for (const auto &c : cases) {
        Transaction t;
        ASSERT_TRUE(t.isActive());
        // An empty setup runs the procedure on the unchanged company data.
        if (*c.setup)
            run(c.setup);
        QString error;
        ASSERT_TRUE(GenerateSalary({c.employee}, c.month, 2024, options(), &error)) << c.name << ": " << qPrintable(error);
        EXPECT_EQ(column(c.column, c.employee, c.month), kz(c.amount)) << c.name;
        t.rollback();
    }
}

// The first runs leave three rows: Ana and Carla in March, and Ana in February.
TEST_P(SalaryRunTest, RerunReplacesTheRowsAndMarksTheSameInstalments)
{
    ASSERT_TRUE(generate({10, 12}, 3, 2024));
    ASSERT_TRUE(generate({10}, 2, 2024));
    const QList<QVariantList> before = snapshot();
    const QVariant carla = scalar("SELECT ID FROM Salary WHERE EmployeeID = 12");

    // A re-run with nothing changed writes the same rows; only Ana's March row gets a new key.
    ASSERT_TRUE(generate({10}, 3, 2024));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Salary WHERE MonthID = 3").toInt(), 2);
    EXPECT_EQ(scalar("SELECT ID FROM Salary WHERE EmployeeID = 12"), carla);

    // A new percentage changes Ana's March row only; the same three instalments are paid by it.
    run("UPDATE SS SET Percentage = 8");
    ASSERT_TRUE(generate({10}, 3, 2024));
    EXPECT_EQ(column("SS", 10), kz("28981.82"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Salary").toInt(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FaltaDetails WHERE SalaryID = (SELECT ID FROM Salary WHERE EmployeeID = 10 "
                     "AND MonthID = 3)")
                  .toInt(),
              3);
    QList<QVariantList> after = snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        // Salary rows have 26 values and instalment rows have 4. The size test keeps instalment
        // rows from being taken for Ana's March row.
        const bool anasMarch = after[i].size() > 4 && after[i].value(0).toInt() == 10 && after[i].value(1).toInt() == 3;
        if (!anasMarch) {
            EXPECT_EQ(after[i], before[i]) << "row " << i;
        }
    }
}

TEST_P(SalaryRunTest, AFailureAfterTheInsertLeavesEverythingAsBefore)
{
    ASSERT_TRUE(generate({10, 11, 12}, 3, 2024));
    const QList<QVariantList> before = snapshot();
    run("UPDATE SS SET Percentage = 8");
    SalaryRunOptions o = options();
    int calls = 0;
    // Returning false stops the run. The last report comes with written equal to total, so the run
    // fails only after all its rows are inserted.
    o.progress = [&](int written, int total) {
        ++calls;
        return written < total; // the last report comes after every row is written
    };
    QString error;
    EXPECT_FALSE(GenerateSalary({10, 11, 12}, 3, 2024, o, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_GE(calls, 1);
    // The failed run must not leave its transaction open on the connection.
    EXPECT_FALSE(inOpenTransaction());
    EXPECT_EQ(snapshot(), before);
}

TEST_P(SalaryRunTest, TheProcedureRunsOnlyInsideATransaction)
{
    // The ids for the overload without a list come from the TblIDs scratch table.
    ASSERT_TRUE(Scratch::clear(QStringLiteral("TblIDs")));
    run("INSERT INTO TblIDs (ID) VALUES (10)");
    QString error;
    // Outside a transaction, this overload is refused.
    EXPECT_FALSE(GenerateSalary(3, 2024, options(), &error));
    // Month 13 is refused as well; the count below shows that neither call wrote a row.
    EXPECT_FALSE(GenerateSalary({10}, 13, 2024, options(), &error));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Salary").toInt(), 0);
    Transaction t;
    ASSERT_TRUE(GenerateSalary(3, 2024, options(), &error)) << qPrintable(error);
    ASSERT_TRUE(t.commit());
    EXPECT_EQ(column("NetUSD", 10), kz("257660.42"));
}

// Two runs of one month at once: the second waits for the first and replaces its rows.
TEST_P(SalaryRunTest, TwoRunsOfOneMonthLeaveOneSetOfRows)
{
    // Both threads may increment the counter, hence the atomic.
    std::atomic<int> failures = 0;
    auto worker = [&] {
        return QThread::create([&] {
            QString error;
            if (!GenerateSalary({10, 11, 12}, 3, 2024, options(), &error))
                ++failures;
            // Each thread closes the connections it opened before it ends.
            closeAllConnections();
        });
    };
    std::unique_ptr<QThread> a(worker()), b(worker());
    a->start();
    b->start();
    a->wait();
    b->wait();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Salary").toInt(), 3);
    // Four instalments are linked: Ana's three and Carla's instalment 6.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FaltaDetails fd JOIN Salary s ON s.ID = fd.SalaryID").toInt(), 4);
    // The second run deleted the first run's rows, and no instalment may still point at one of
    // them.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FaltaDetails WHERE SalaryID IS NOT NULL AND SalaryID NOT IN (SELECT ID FROM Salary)")
                  .toInt(),
              0);
}

// Runs of different months over the same employees at the same time give what running them in
// turn gives (on SQLite they wait for each other's write lock).
TEST_P(SalaryRunTest, RunsOfTwoMonthsAtOnceEqualRunsInTurn)
{
    // This adds a February instalment for Carla, so both months mark instalments of the same debt.
    // Its key comes from the resynced identity.
    run("INSERT INTO FaltaDetails (FaltaID, Seq, DueMonthID, DueYearID, Paid, Valor) VALUES (5, 3, 2, 2024, 0, 4000)");
    std::atomic<int> failures = 0;
    auto worker = [&](int month) {
        // month is copied because the worker lambda returns before the thread runs, and its
        // parameter would be gone by then.
        return QThread::create([&, month] {
            // Five runs per month make the two threads overlap more than once.
            for (int i = 0; i < 5; ++i)
                if (!GenerateSalary({10, 11, 12}, month, 2024, options()))
                    ++failures;
            closeAllConnections();
        });
    };
    std::unique_ptr<QThread> feb(worker(2)), mar(worker(3));
    feb->start();
    mar->start();
    feb->wait();
    mar->wait();
    EXPECT_EQ(failures, 0);
    const QList<QVariantList> together = snapshot();

    // Clears every mark and row, so the runs in turn start from the same state the concurrent runs
    // started from.
    run("UPDATE FaltaDetails SET Paid = 0, SalaryID = NULL WHERE SalaryID IS NOT NULL");
    run("DELETE FROM Salary");
    ASSERT_TRUE(generate({10, 11, 12}, 2, 2024));
    ASSERT_TRUE(generate({10, 11, 12}, 3, 2024));
    EXPECT_EQ(snapshot(), together);
}

// Killed half way through a re-run, the salary benchmark leaves Salary and FaltaDetails as the
// first run left them, though the new percentage it committed before is there.
class SalaryRunKillTest : public DbTest {};

TEST_P(SalaryRunKillTest, AKilledRunLeavesTheStateBefore)
{
    // This process keeps no open session on the database while the benchmark writes to it.
    closeAllConnections();
    QProcess bench;
    bench.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bench.start(QStringLiteral(HR_SALARY_BENCH), {QStringLiteral("--employees"), QStringLiteral("500"), QStringLiteral("--db"),
                                                  TestDatabase::commandLineTarget(m_target), QStringLiteral("--hold-midway")});
    ASSERT_TRUE(bench.waitForStarted());
    QString state;
    bool midway = false;
    QElapsedTimer timer;
    timer.start();
    // The loop ends when "midway" is read, after 240 s, or when the benchmark exits on its own.
    // The last "state" line seen before that is kept.
    while (!midway && timer.elapsed() < 240000 && bench.state() == QProcess::Running) {
        bench.waitForReadyRead(1000);
        while (bench.canReadLine()) {
            const QString line = QString::fromUtf8(bench.readLine()).trimmed();
            if (line.startsWith(QLatin1String("state ")))
                state = line;
            else if (line == QLatin1String("midway"))
                midway = true;
        }
    }
    ASSERT_TRUE(midway) << "the benchmark never reached the middle of its re-run";
    // Killing the benchmark, rather than letting it finish, is what leaves its re-run uncommitted.
    bench.kill();
    bench.waitForFinished();

    Recordset rs;
    ASSERT_TRUE(query("SELECT NetUSD FROM Salary", rs, nullptr, Numbers::Exact));
    Money net;
    for (const QVariantList &row : rs.rows())
        net += Money::fromDb(row.at(0));
    const int paid = scalar("SELECT COUNT(*) FROM FaltaDetails WHERE Paid = 1").toInt();
    // Rebuilds the benchmark's state line from the database (row count, NetUSD sum and paid
    // instalments) and requires it to match the one reported.
    EXPECT_EQ(QStringLiteral("state rows=%1 net=%2 paid=%3").arg(rs.rowCount()).arg(net.toDecimal()).arg(paid), state);
    EXPECT_GT(rs.rowCount(), 0);
    // The percentage the benchmark committed before its re-run, 4, survives the kill.
    EXPECT_EQ(scalar("SELECT Percentage FROM SS ORDER BY ID").toDouble(), 4.0);
}

// The salary benchmark run on a small copy of an office's database leaves every table as it was:
// its runs and its baselines write inside one transaction that it rolls back, the baselines into a
// temporary copy of Salary, so the month keeps its rows, their keys and the instalments they paid.
class SalaryBench : public DbTest {
protected:
    // Every table of the database, each as its rows' texts in the order of all their columns.
    static QMap<QString, QStringList> tables()
    {
        // The table names are read from the catalog, so tables the benchmark might create are
        // caught as well.
        SchemaSnapshot schema;
        QString error;
        EXPECT_TRUE(Catalog::read(schema, &error)) << qPrintable(error);
        QMap<QString, QStringList> out;
        for (const QString &table : schema.tableNames()) {
            Recordset rs;
            EXPECT_TRUE(query(QStringLiteral("SELECT * FROM %1").arg(dialect().quote(table)), rs, &error, Numbers::Exact))
                << qPrintable(error);
            QStringList rows;
            for (const QVariantList &row : rs.rows()) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                rows << cells.join(QLatin1Char('|'));
            }
            // Sorting removes any dependence on the row order each engine returns.
            rows.sort();
            out.insert(table, rows);
        }
        return out;
    }
};

TEST_P(SalaryBench, LeavesTheDatabaseAsItFoundIt)
{
    QString error;
    ASSERT_TRUE(migrate(&error)) << qPrintable(error);
    Demo::Options demo;
    demo.employees = 40;
    // The demo data gives June 2024 salary rows and paid instalments. The two checks below make
    // sure there is something the benchmark could disturb.
    demo.today = QDate(2024, 7, 20); // the demonstration's salary month is the bench's: June 2024
    ASSERT_TRUE(Demo::generate(demo, &error)) << qPrintable(error);
    ASSERT_GT(scalar("SELECT COUNT(*) FROM Salary WHERE YearID = 2024 AND MonthID = 6").toInt(), 0);
    ASSERT_GT(scalar("SELECT COUNT(*) FROM FaltaDetails WHERE SalaryID IS NOT NULL").toInt(), 0);
    SchemaSnapshot schemaBefore;
    ASSERT_TRUE(Catalog::read(schemaBefore, &error)) << qPrintable(error);
    const QMap<QString, QStringList> before = tables();
    // Closing the connections leaves the database to the benchmark process.
    closeAllConnections();

    QProcess bench;
    bench.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bench.start(QStringLiteral(HR_SALARY_BENCH), {QStringLiteral("--employees"), QStringLiteral("40"), QStringLiteral("--db"),
                                                  TestDatabase::commandLineTarget(m_target)});
    // The benchmark may take up to 240 s. Its standard error goes straight to this test's output.
    ASSERT_TRUE(bench.waitForFinished(240000));
    const QString out = QString::fromUtf8(bench.readAllStandardOutput());
    ASSERT_EQ(bench.exitCode(), 0) << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("salary_bench: engine="))) << qPrintable(out);

    SchemaSnapshot schemaAfter;
    ASSERT_TRUE(Catalog::read(schemaAfter, &error)) << qPrintable(error);
    // The schema is compared too, so a table left behind by the benchmark fails the test even
    // though its rows are not in before.
    EXPECT_EQ(schemaAfter, schemaBefore);
    const QMap<QString, QStringList> after = tables();
    ASSERT_EQ(after.keys(), before.keys());
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(it.key());
}

} // namespace

// Each fixture's TEST_P cases run once per engine.
HR_INSTANTIATE_ENGINES(SalaryRunTest);
HR_INSTANTIATE_ENGINES(SalaryRunKillTest);
HR_INSTANTIATE_ENGINES(SalaryBench);
