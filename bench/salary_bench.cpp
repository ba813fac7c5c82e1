// salary_bench: times the salary run over the demonstration company.
//   salary_bench [--employees N] [--db DATABASE] [--hold-midway]
// Fills DATABASE (default: a new SQLite file in a temporary folder) with the demonstration data
// of N employees (10,000) unless it has employees already, then times a first run and a re-run of
// one month for every employee, and as a baseline a prepared bulk insert of the same rows in one
// transaction (rolled back). The last line reads
//   salary_bench: engine=E employees=N run_ms=A rerun_ms=B insert_ms=C ratio=R
// with R = max(A, B) / C.
// --hold-midway: after the first run prints "state rows=R net=N paid=P" (Salary rows, the sum of
// NetUSD, paid instalments), commits a new social-security percentage, starts a re-run, prints
// "midway" when half of its rows are written and sleeps 60 s inside that run, for a test to kill it.
#include "Admin.h"
#include "BulkInsert.h"
#include "Db.h"
#include "Demo.h"
#include "GenerateSalary.h"
#include "Migrations.h"
#include "Money.h"
#include "ServerObjects.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

constexpr int Month = 6, Year = 2024;

int fail(const QString &what)
{
    std::fprintf(stderr, "salary_bench: %s\n", qPrintable(what));
    return 1;
}

QList<int> everyEmployee()
{
    Db::Recordset rs;
    Db::query(QStringLiteral("SELECT ID FROM Employee ORDER BY ID"), rs);
    QList<int> ids;
    for (const QVariantList &row : rs.rows())
        ids << row.at(0).toInt();
    return ids;
}

// Rows, the sum of their net pay and the paid instalments, exactly.
void printState()
{
    Db::Recordset rs;
    Db::query(QStringLiteral("SELECT NetUSD FROM Salary"), rs, nullptr, Db::Numbers::Exact);
    Money net;
    for (const QVariantList &row : rs.rows())
        net += Money::fromDb(row.at(0));
    const int paid = Db::scalar(QStringLiteral("SELECT COUNT(*) FROM FaltaDetails WHERE Paid = 1")).toInt();
    std::printf("state rows=%d net=%s paid=%d\n", rs.rowCount(), qPrintable(net.toDecimal()), paid);
    std::fflush(stdout);
}

// The month's rows written again with a prepared multi-row INSERT, in a transaction rolled back.
bool timeInsert(qint64 *ms, QString *error)
{
    const QString columns = QStringLiteral(
        "EmployeeID, MonthID, YearID, PontoID, CategoryID, BancoID, NoConta, Base, Subido, Bonus, Premio, Transport, "
        "OtherBonus, ExtraTime, Children, Family, Gross, IRT, SS, FaltaP, FaltaC, Absence, Emprestimo, NetUSD, UserID, "
        "GeneratedAt");
    Db::Recordset rs;
    const Db::SqlText month(QStringLiteral(" FROM Salary WHERE YearID = ? AND MonthID = ?"), {Year, Month});
    if (!Db::query(QStringLiteral("SELECT ") + columns + month, rs, error, Db::Numbers::Exact))
        return false;
    Db::Transaction t;
    const Db::Result removed = Db::exec(QStringLiteral("DELETE") + month);
    if (!removed.ok) {
        *error = removed.error;
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    Db::BulkInsert ins(QStringLiteral("Salary"), columns.split(QStringLiteral(", ")));
    for (QVariantList row : rs.rows()) {
        for (int c = 7; c <= 23; ++c)
            if (c != 14)
                row[c] = QVariant(Money::fromDb(row[c]));
        if (!ins.add(row, error))
            return false;
    }
    if (!ins.flush(error))
        return false;
    *ms = timer.elapsed();
    t.rollback();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Db::ServerObjects::install();
    int employees = 10000;
    QString database;
    bool hold = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--employees") && i + 1 < args.size())
            employees = args[++i].toInt();
        else if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            database = args[++i];
        else if (args[i] == QLatin1String("--hold-midway"))
            hold = true;
        else {
            std::fprintf(stderr, "usage: salary_bench [--employees N] [--db DATABASE] [--hold-midway]\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    if (database.isEmpty())
        database = dir.filePath(QStringLiteral("salary_bench.db"));
    Db::DbTarget target = Db::DbTarget::parse(database, Settings::defaultDbUser());
    target.mayCreate = true; // the benchmark builds its own demonstration database
    if (!target.isValid())
        return fail(QStringLiteral("no database in %1").arg(database));
    Db::setTarget(target);
    QString err;
    if (!Db::migrate(&err))
        return fail(err);
    if (!Db::Admin::hasAdministrator() &&
        !Db::Admin::createAdministrator(QString::number(QRandomGenerator::system()->generate64(), 36), &err))
        return fail(err);
    if (Db::scalar(QStringLiteral("SELECT COUNT(*) FROM Employee")).toInt() == 0) {
        Db::Demo::Options demo;
        demo.employees = employees;
        demo.today = QDate(Year, Month, 20);
        if (!Db::Demo::generate(demo, &err))
            return fail(err);
    }
    const QList<int> ids = everyEmployee();
    Db::Procedures::SalaryRunOptions options;
    options.userId = 1;

    QElapsedTimer timer;
    timer.start();
    if (!Db::Procedures::GenerateSalary(ids, Month, Year, options, &err))
        return fail(err);
    const qint64 run = timer.elapsed();

    if (hold) {
        printState();
        const Db::Result r = Db::exec(QStringLiteral("UPDATE SS SET Percentage = Percentage + 1"));
        if (!r.ok)
            return fail(r.error);
        options.progress = [said = false](int written, int total) mutable {
            if (!said && 2 * written >= total) {
                said = true;
                std::printf("midway\n");
                std::fflush(stdout);
                QThread::sleep(60);
            }
            return true;
        };
    }
    timer.restart();
    if (!Db::Procedures::GenerateSalary(ids, Month, Year, options, &err))
        return fail(err);
    const qint64 rerun = timer.elapsed();

    qint64 insert = 0;
    if (!timeInsert(&insert, &err))
        return fail(err);
    std::printf("salary_bench: engine=%s employees=%lld run_ms=%lld rerun_ms=%lld insert_ms=%lld ratio=%.2f\n",
                target.engine == Db::Engine::PostgreSQL ? "postgresql" : "sqlite", qlonglong(ids.size()), qlonglong(run),
                qlonglong(rerun), qlonglong(insert), double(std::max(run, rerun)) / double(std::max<qint64>(insert, 1)));
    return 0;
}
