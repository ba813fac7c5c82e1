// salary_bench: times the salary run over the demonstration company.
//   salary_bench [--employees N] [--db DATABASE] [--hold-midway] [--browser]
// Fills DATABASE (default: a new SQLite file in a temporary folder) with the demonstration data
// of N employees (10,000) unless it has employees already, then times a first run of one month for
// every employee, and in five interleaved rounds a re-run and two baselines that write the month's
// rows into a copy of Salary (its columns, keys and indexes, made and dropped for each): the
// project's bulk insert of the same rows, and the same rows through the engine's own interface
// (SQLite's C interface, PostgreSQL's COPY through libpq; Bench::RawInsert). The runs and the
// baselines all happen inside one transaction that is rolled back at the end, so the bench leaves
// DATABASE exactly as it found it (only a database without employees keeps the demonstration
// company it was given; no time includes a commit). The last line reads
//   salary_bench: engine=E employees=N run_ms=A rerun_ms=B insert_ms=C ratio=R raw_ms=D raw_ratio=Q
// with the medians of the rounds, R the median of the rounds' re-run over bulk insert and Q the
// larger of the first run over the raw insert timed right after it and the median of the rounds'
// re-run over raw insert (the goal: Q at most 4); a line before it gives each figure's range over
// the rounds, and one before that the first run and its raw insert.
// --hold-midway: commits the first run and prints "state rows=R net=N paid=P" (Salary rows, the
// sum of NetUSD, paid instalments), commits a new social-security percentage, starts a re-run,
// prints "midway" when half of its rows are written and sleeps 60 s inside that run, for a test to
// kill it; this mode changes the database.
// --browser: after the runs, times the salary browser filling its list with the month's root, the
// bare read of the same rows, and renders of the salary map over those rows and of the employees
// main list over as many employees; its last line reads
//   salary_browser: fill_ms=A read_ms=B map_ms=C list_ms=D
#include "Admin.h"
#include "BasMain.h"
#include "BasSecurity.h"
#include "Bench.h"
#include "BenchDb.h"
#include "BenchRaw.h"
#include "BulkInsert.h"
#include "Db.h"
#include "Demo.h"
#include "FrmSalary.h"
#include "GenerateSalary.h"
#include "Migrations.h"
#include "Money.h"
#include "NumericLocale.h"
#include "PrintMemory.h"
#include "Report.h"
#include "Rights.h"
#include "SalaryBrowserLogic.h"
#include "SalaryRowsModel.h"
#include "ServerObjects.h"
#include "Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <optional>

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

const QString kSalaryColumns = QStringLiteral(
    "EmployeeID, MonthID, YearID, PontoID, CategoryID, BancoID, NoConta, Base, Subido, Bonus, Premio, Transport, "
    "OtherBonus, ExtraTime, Children, Family, Gross, IRT, SS, FaltaP, FaltaC, Absence, Emprestimo, NetUSD, UserID, "
    "GeneratedAt");

// The month's rows as the salary run wrote them, amounts as Money.
bool monthRows(QList<QVariantList> &rows, QString *error)
{
    Db::Recordset rs;
    if (!Db::query(Db::SqlText(QStringLiteral("SELECT ") + kSalaryColumns +
                                   QStringLiteral(" FROM Salary WHERE YearID = ? AND MonthID = ?"),
                               {Year, Month}),
                   rs, error, Db::Numbers::Exact))
        return false;
    rows = rs.rows();
    for (QVariantList &row : rows)
        for (int c = 7; c <= 23; ++c)
            if (c != 14)
                row[c] = QVariant(Money::fromDb(row[c]));
    return true;
}

// The table the baselines write into: a copy of Salary with its columns, key, foreign keys and
// indexes, so that a baseline writes as much as a run does, made for each baseline and dropped
// after it, inside the bench's transaction.
const QString kCopy = QStringLiteral("SalaryBenchCopy");

bool exec(const QString &sql, QString *error)
{
    const Db::Result r = Db::exec(Db::dialect().expandDdl(sql));
    if (!r.ok)
        *error = r.error;
    return r.ok;
}

bool makeCopy(QString *error)
{
    return exec(QStringLiteral(
                    "CREATE TABLE SalaryBenchCopy (ID {pk}, EmployeeID {int} NOT NULL REFERENCES Employee(ID), "
                    "MonthID {int} NOT NULL REFERENCES Month(ID), YearID {int} NOT NULL REFERENCES Year(ID), "
                    "PontoID {int} REFERENCES Ponto(ID), CategoryID {int} REFERENCES Category(ID), BancoID {int} REFERENCES "
                    "Banco(ID), NoConta {text}, Base {money} DEFAULT 0, Subido {money} DEFAULT 0, Bonus {money} DEFAULT 0, "
                    "Premio {money} DEFAULT 0, Transport {money} DEFAULT 0, OtherBonus {money} DEFAULT 0, ExtraTime {money} "
                    "DEFAULT 0, Children {int} DEFAULT 0, Family {money} DEFAULT 0, Gross {money} DEFAULT 0, IRT {money} "
                    "DEFAULT 0, SS {money} DEFAULT 0, FaltaP {money} DEFAULT 0, FaltaC {money} DEFAULT 0, Absence {money} "
                    "DEFAULT 0, Emprestimo {money} DEFAULT 0, NetUSD {money} DEFAULT 0, UserID {int}, GeneratedAt {datetime})"),
                error) &&
           exec(QStringLiteral("CREATE UNIQUE INDEX UX_SalaryBenchCopy_Employee_Month ON SalaryBenchCopy (EmployeeID, "
                               "YearID, MonthID)"),
                error) &&
           exec(QStringLiteral("CREATE INDEX IX_SalaryBenchCopy_Month_Branch ON SalaryBenchCopy (YearID, MonthID, PontoID)"),
                error);
}

// The month's rows written again into a copy of Salary, so that no baseline touches the month
// itself: bulk, through the project's BulkInsert; raw, through the engine's own interface
// (Bench::RawInsert); each in one transaction (joined to the bench's own) that drops the copy at
// its end.
bool timeInsert(bool bulk, double *ms, QString *error)
{
    QList<QVariantList> rows;
    if (!monthRows(rows, error))
        return false;
    Db::Transaction t;
    if (!makeCopy(error))
        return false;
    const QStringList columns = kSalaryColumns.split(QStringLiteral(", "));
    QElapsedTimer timer;
    if (bulk) {
        timer.start();
        Db::BulkInsert ins(kCopy, columns);
        for (const QVariantList &row : rows)
            if (!ins.add(row, error))
                return false;
        if (!ins.flush(error))
            return false;
        *ms = double(timer.nsecsElapsed()) / 1e6;
    } else {
        const Bench::RawInsert raw(kCopy, columns, rows);
        timer.start();
        if (!raw.run(error))
            return false;
        *ms = double(timer.nsecsElapsed()) / 1e6;
    }
    if (!exec(QStringLiteral("DROP TABLE SalaryBenchCopy"), error))
        return false;
    if (!t.commit()) {
        *error = t.error();
        return false;
    }
    return true;
}

// Lays out and writes a template over rows to a PDF; the time in ms, or -1.
qint64 timeRender(const QString &templ, const Db::Recordset &rs, QString *error)
{
    Reports::Report report;
    if (!report.loadFromFile(QStringLiteral(HR_REPORT_FOLDER "/") + templ, error))
        return -1;
    report.setPicture(QStringLiteral("Picture1"), QImage(QStringLiteral(HR_REPORT_FOLDER "/LOGO.JPG")));
    QTemporaryDir dir;
    QElapsedTimer timer;
    timer.start();
    report.setData(QStringLiteral("HRDB"), Reports::DataSet{rs.fields(), rs.rows()});
    if (!report.exportPdf(dir.filePath(QStringLiteral("bench.pdf")), error))
        return -1;
    return timer.elapsed();
}

// The salary browser over the month's root against the bare read of its rows, and the salary map
// against the employees main list over as many rows.
int browse()
{
    BasSecurity::UserRights = {int(Right::FinanceReports)};
    BasSecurity::UserRightsLoaded = true;
    BasMain::WorkDate = QDate(Year, Month, 20);
    FrmSalary browser;
    if (!browser.Prepare())
        return fail(QStringLiteral("the salary browser does not open"));
    browser.resize(1400, 800);
    browser.show();
    QCoreApplication::processEvents();
    // One untimed read first, so that neither timing pays for a cold cache.
    Db::Recordset rs;
    QString err;
    if (!Db::query(SalaryBrowserLogic::rowsQuery(QStringLiteral("ROOT"), Month, Year), rs, &err))
        return fail(err);
    QElapsedTimer timer;
    timer.start();
    browser.TV_NodeClick(browser.TV->topLevelItem(0));
    QCoreApplication::processEvents();
    const qint64 fill = timer.elapsed();
    timer.restart();
    if (!Db::query(SalaryBrowserLogic::rowsQuery(QStringLiteral("ROOT"), Month, Year), rs, &err))
        return fail(err);
    const qint64 read = timer.elapsed();
    const qint64 map = timeRender(QStringLiteral("Salary.fr3"), rs, &err);
    if (map < 0)
        return fail(err);
    Db::Recordset employees;
    if (!Db::query(QStringLiteral("SELECT * FROM VwEmp ORDER BY ID") + Db::dialect().limit(rs.rowCount()), employees, &err))
        return fail(err);
    const qint64 list = timeRender(QStringLiteral("Employees main list.fr3"), employees, &err);
    if (list < 0)
        return fail(err);
    std::printf("salary_browser rows=%d listed=%d employees=%d\n", rs.rowCount(), browser.rows()->rowCount(),
                employees.rowCount());
    std::printf("salary_browser: fill_ms=%lld read_ms=%lld map_ms=%lld list_ms=%lld\n", qlonglong(fill), qlonglong(read),
                qlonglong(map), qlonglong(list));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Freed memory stays with the process from one printed page to the next (PrintMemory.h).
    Reports::keepMemoryBetweenPages();
    Settings::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    Db::ServerObjects::install();
    int employees = 10000;
    QString database;
    bool hold = false, browser = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--employees") && i + 1 < args.size())
            employees = args[++i].toInt();
        else if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            database = args[++i];
        else if (args[i] == QLatin1String("--hold-midway"))
            hold = true;
        else if (args[i] == QLatin1String("--browser"))
            browser = true;
        else {
            std::fprintf(stderr, "usage: salary_bench [--employees N] [--db DATABASE] [--hold-midway] [--browser]\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    if (database.isEmpty())
        database = dir.filePath(QStringLiteral("salary_bench.db"));
    Db::DbTarget target;
    QString err;
    if (!Bench::openDemo(database, employees, QDate(Year, Month, 20), &err, &target))
        return fail(err);
    const QList<int> ids = everyEmployee();
    Db::Procedures::SalaryRunOptions options;
    options.userId = 1;
    // Everything the bench writes from here on is undone at the end: DATABASE may be an office's
    // copy whose month must stay as its own salary run left it (--hold-midway commits, for its test).
    std::optional<Db::Transaction> whole;
    if (!hold) {
        whole.emplace();
        if (!whole->isActive())
            return fail(whole->error());
    }

    QElapsedTimer timer;
    timer.start();
    if (!Db::Procedures::GenerateSalary(ids, Month, Year, options, &err))
        return fail(err);
    const qint64 run = timer.elapsed();
    // The first run is one time taken at one moment of a shared machine: it is compared with the
    // raw insert of a round of its own, timed right after it in the order of every round (the
    // bulk insert, then the raw one), as each re-run is compared with the raw insert of its round.
    // (The raw insert pays no first-use cost of its own: timed first thing in a fresh process it
    // takes what it takes in the rounds.)
    double firstInsert = 0, firstRaw = 0;
    if (!timeInsert(true, &firstInsert, &err) || !timeInsert(false, &firstRaw, &err))
        return fail(err);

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
    if (hold && !Db::Procedures::GenerateSalary(ids, Month, Year, options, &err))
        return fail(err);
    options.progress = {};

    // Rounds of a re-run, the bulk insert and the raw insert: each meets the machine as it is then.
    QList<double> reruns, inserts, raws;
    for (int round = 0; round < 5; ++round) {
        double insert = 0, raw = 0;
        timer.restart();
        if (!Db::Procedures::GenerateSalary(ids, Month, Year, options, &err))
            return fail(err);
        reruns << double(timer.nsecsElapsed()) / 1e6;
        if (!timeInsert(true, &insert, &err) || !timeInsert(false, &raw, &err))
            return fail(err);
        inserts << insert;
        raws << raw;
    }
    Bench::Rounds rounds;
    rounds.times = {reruns, inserts, raws};
    const double rerunMs = rounds.medianMs(0), rawMs = rounds.medianMs(2);
    // The load the rounds ran at: the machine's load averages as they end.
    if (double load[3]; getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::printf("salary_bench first: run_ms=%lld insert_ms=%.0f raw_ms=%.0f run/raw=%.2f\n", qlonglong(run), firstInsert,
                firstRaw, double(run) / std::max(firstRaw, 1e-3));
    std::printf("salary_bench rounds: rerun_ms=%s insert_ms=%s raw_ms=%s rerun/raw=%s rerun/insert=%s\n",
                qPrintable(rounds.msText(0)), qPrintable(rounds.msText(1)), qPrintable(rounds.msText(2)),
                qPrintable(rounds.ratioText(0, 2)), qPrintable(rounds.ratioText(0, 1)));
    std::printf("salary_bench: engine=%s employees=%lld run_ms=%lld rerun_ms=%.0f insert_ms=%.0f ratio=%.2f raw_ms=%.0f "
                "raw_ratio=%.2f\n",
                target.engine == Db::Engine::PostgreSQL ? "postgresql" : "sqlite", qlonglong(ids.size()), qlonglong(run), rerunMs,
                rounds.medianMs(1), rounds.medianRatio(0, 1), rawMs,
                std::max(double(run) / std::max(firstRaw, 1e-3), rounds.medianRatio(0, 2)));
    std::fflush(stdout);
    const int result = browser ? browse() : 0;
    if (whole)
        whole->rollback();
    return result;
}
