// The totals a printout prints are the exact sums of its rows, each group's on its own: a thousand
// transport allowances of nearly ten thousand million each, on the salary map (by branch) and on
// the bank list (by bank), rendered by the report tool on both engines.
#include "Db.h"
#include "Money.h"
#include "TestDatabase.h"

#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int Employees = 1000;

// Starts hr-report on the named template from HR_REPORT_FOLDER with the database target and
// statement, then runs pdftotext with -layout and gets its text from standard output. Each process
// has five minutes (300000 ms). A timeout or a non-zero exit records a failure and returns an
// empty string, which the caller then rejects.
QString pdfText(const QString &database, const QString &templ, const QString &sql, const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral(HR_REPORT_TOOL), {QStringLiteral(HR_REPORT_FOLDER "/") + templ, pdf, QStringLiteral("--db"),
                                                database, QStringLiteral("--sql"), sql});
    // A process that is still running or that exits with a non-zero code both count as failure.
    // The tool's standard error is added to the failure message.
    if (!tool.waitForFinished(300000) || tool.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(templ) << ": " << tool.readAllStandardError().toStdString();
        return QString();
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(300000) || text.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed";
        return QString();
    }
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The fixture adds nothing to DbTest. HR_INSTANTIATE_ENGINES gives the test one run for each
// engine parameter, and engine() below tells the runs apart.
class ExactTotals : public DbTest {};
HR_INSTANTIATE_ENGINES(ExactTotals);

TEST_P(ExactTotals, EveryPrintedTotalIsTheExactSumOfItsRows)
{
    // Runs one statement and asserts that it succeeded, adding the engine's error text when it did
    // not.
    auto run = [](const QString &sql) {
        const Db::Result r = Db::exec(Db::SqlText(sql));
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    };
    run(QStringLiteral("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Lobito', 0), (3, 'Namibe', 0)"));
    run(QStringLiteral("INSERT INTO Banco (ID, Name) VALUES (1, 'BAI'), (2, 'BFA')"));
    run(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Caixa', 345678.91)"));
    QStringList employees, salaries;
    // Employee ids run from 1001 to 2000. PontoID cycles through 1, 2 and 3, so each branch gets
    // about a third of the rows.
    for (int i = 0; i < Employees; ++i) {
        const int id = 1001 + i;
        employees << QStringLiteral("(%1, 'Empregado %1', %2, 1)").arg(id).arg(1 + i % 3);
        // Near the top of the money range, every cent different, a bank for most.
        const Money base = Money::fromCents(34567891 + 7919LL * i);
        // Transport starts at 999999999999 cents, which is 9,999,999,999.99. When i is a multiple
        // of 7 it is lowered by 1234567 cents times i, so i = 7 gives 999991358030 cents. A
        // thousand of these sum to nearly 10^13 in money.
        const Money transport = Money::fromCents(999999999999 - (i % 7 == 0 ? 1234567LL * i : 0));
        const Money irt = Money::fromCents(4925013 + 13LL * i);
        // The values are id, month 6, year 2024, branch and category 1, then BancoID. BancoID is
        // NULL for every fifth row and 1 or 2 otherwise. After that come the account number (the
        // id), Base, Transport, Gross = Base + Transport, IRT and NetUSD = Gross − IRT.
        salaries << QStringLiteral("(%1, 6, 2024, %2, 1, %3, '%4', %5, %6, %7, %8, %9)")
                        .arg(id)
                        .arg(1 + i % 3)
                        .arg(i % 5 == 0 ? QStringLiteral("NULL") : QString::number(1 + i % 2))
                        .arg(id)
                        .arg(base.toDecimal(), transport.toDecimal(), (base + transport).toDecimal(), irt.toDecimal(),
                             (base + transport - irt).toDecimal());
    }
    run(QStringLiteral("INSERT INTO Employee (ID, Name, PontoID, CategoryID) VALUES ") + employees.join(u','));
    run(QStringLiteral("INSERT INTO Salary (EmployeeID, MonthID, YearID, PontoID, CategoryID, BancoID, NoConta, Base, Transport, "
                       "Gross, IRT, NetUSD) VALUES ") +
        salaries.join(u','));

    // Every inserted Salary row is in June 2024, so both printouts see all 1000 rows before any
    // bank filter.
    const QString month = QStringLiteral("SELECT * FROM VwSalary WHERE MonthID = 6 AND YearID = 2024");
    // Each printout has a template, its statement, the column it groups by, and the money columns
    // whose group and grand totals it prints.
    const struct {
        const char *templ;
        QString sql;
        const char *key;
        QStringList columns;
    } printouts[] = {
        {"Salary.fr3",
         month + QStringLiteral(" ORDER BY Ponto, EmployeeID"),
         "Ponto",
         {QStringLiteral("Base"), QStringLiteral("Transport"), QStringLiteral("Gross"), QStringLiteral("IRT"),
          QStringLiteral("NETUSD")}},
        {"EmpBankAccNum.fr3",
         month + QStringLiteral(" AND COALESCE(Banco, '') <> '' ORDER BY Banco, EmployeeID"),
         "Banco",
         {QStringLiteral("NETUSD")}},
    };
    // The exact sums of each group and of the whole printout, as the printout shows them.
    QList<QStringList> expected;
    for (const auto &p : printouts) {
        Db::Recordset rs;
        // Reads the rows with Numbers::Exact, so Money::fromDb can sum the amounts as Money
        // instead of adding them one by one as doubles.
        ASSERT_TRUE(Db::query(Db::SqlText(p.sql), rs, nullptr, Db::Numbers::Exact));
        // The bank list leaves out rows without a bank (the fifth of them written with a NULL
        // BancoID), so both printouts must still keep more than half the rows.
        ASSERT_GT(rs.rowCount(), Employees / 2);
        QStringList totals;
        for (const QString &column : p.columns) {
            // QMap keeps the groups sorted by key. Each column therefore adds its group totals in
            // key order and then the grand total: three branches plus one entry per column on the
            // salary map.
            QMap<QString, Money> groups;
            Money all;
            for (int r = 0; r < rs.rowCount(); ++r) {
                const Money m = Money::fromDb(rs.value(r, column));
                groups[rs.value(r, QString::fromLatin1(p.key)).toString()] += m;
                all += m;
            }
            for (const Money &g : std::as_const(groups))
                totals << g.formatted(u"#,##0.00");
            totals << all.formatted(u"#,##0.00");
        }
        expected << totals;
    }
    // On PostgreSQL, SQL's own exact sum says the same.
    if (engine() == Db::Engine::PostgreSQL) {
        // Base takes entries 0–3 and Transport entries 4–7, so entry 7 is the grand Transport
        // total. The database's own SUM over all of Salary must format to the same text.
        EXPECT_EQ(Money::fromDb(
                      Db::scalar(Db::SqlText(QStringLiteral("SELECT SUM(Transport) FROM Salary")), nullptr, Db::Numbers::Exact))
                      .formatted(u"#,##0.00"),
                  expected[0][7]);
    }

    Db::closeAllConnections(); // SQLite: let the tool read the file on its own
    QTemporaryDir dir;
    // Both printouts go to the same p.pdf in the temporary folder, and the second render replaces
    // the first.
    for (int i = 0; i < int(std::size(printouts)); ++i) {
        const QString text = pdfText(TestDatabase::commandLineTarget(m_target), QString::fromLatin1(printouts[i].templ),
                                     printouts[i].sql, dir.filePath(QStringLiteral("p.pdf")));
        ASSERT_FALSE(text.isEmpty()) << printouts[i].templ;
        // Only containment is checked, so a total passes wherever it appears on the page and in
        // any order.
        for (const QString &total : expected[i])
            EXPECT_TRUE(text.contains(total)) << printouts[i].templ << ": " << qPrintable(total);
    }
}

} // namespace
