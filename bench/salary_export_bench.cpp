// salary_export_bench: times Corlanth's salary export of one month.
//   salary_export_bench [--employees N] [--db DATABASE]
// Fills DATABASE (default: a new SQLite file in a temporary folder) with the demonstration data of
// N employees (10,000) unless it has employees already, runs the salary of one month for every
// employee, then times, each the median of three runs after a warm-up: reading the month's rows
// (the bare query), the XML export (rows with their column types, written as an XML rowset) and
// the Excel export (BasReport::ExportReport through "Salary_To_Excel.fr3"). The last line reads
//   salary_export_bench: engine=E rows=N read_ms=R xml_ms=X xlsx_ms=Y xml_ratio=X/R xlsx_ratio=Y/R
#include "Admin.h"
#include "BasReport.h"
#include "BasReportRun.h"
#include "Db.h"
#include "Demo.h"
#include "GenerateSalary.h"
#include "Migrations.h"
#include "Prompter.h"
#include "RowsetXml.h"
#include "SalaryExport.h"
#include "ServerObjects.h"
#include "Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Month = 6, Year = 2024;

int fail(const QString &what)
{
    std::fprintf(stderr, "salary_export_bench: %s\n", qPrintable(what));
    return 1;
}

// Answers every message without a word, so that the export's "done" does not stop the timing.
class QuietPrompter : public Prompter {
public:
    MsgAnswer message(const QString &, MsgIcon, MsgButtons, const QString &) override { return MsgAnswer::Ok; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return std::nullopt; }
    QString openFileName(const QString &, const QString &, const QString &) override { return QString(); }
    QString saveFileName(const QString &, const QString &, const QString &) override { return QString(); }
};

// The median of three timed runs after one untimed; -1 when a run fails.
qint64 median(const std::function<bool()> &run)
{
    if (!run())
        return -1;
    QList<qint64> times;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        if (!run())
            return -1;
        times << t.elapsed();
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

} // namespace

int main(int argc, char **argv)
{
    Settings::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    Db::ServerObjects::install();
    int employees = 10000;
    QString database;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--employees") && i + 1 < args.size())
            employees = args[++i].toInt();
        else if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            database = args[++i];
        else {
            std::fprintf(stderr, "usage: salary_export_bench [--employees N] [--db DATABASE]\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    if (database.isEmpty())
        database = dir.filePath(QStringLiteral("salary_export_bench.db"));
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
        demo.today = QDate(2024, 7, 20);
        if (!Db::Demo::generate(demo, &err))
            return fail(err);
    }
    Db::Recordset ids;
    if (!Db::query(QStringLiteral("SELECT ID FROM Employee ORDER BY ID"), ids, &err))
        return fail(err);
    QList<int> everyone;
    for (const QVariantList &row : ids.rows())
        everyone << row.at(0).toInt();
    Db::Procedures::SalaryRunOptions options;
    options.userId = 1;
    if (!Db::Procedures::GenerateSalary(everyone, Month, Year, options, &err))
        return fail(err);

    Db::Recordset branchRows;
    if (!Db::query(QStringLiteral("SELECT ID FROM Ponto ORDER BY ID"), branchRows, &err))
        return fail(err);
    QList<int> branches;
    for (const QVariantList &row : branchRows.rows())
        branches << row.at(0).toInt();
    const Db::SqlText statement = SalaryExport::statement(branches, Month, Year);

    QuietPrompter quiet;
    setPrompter(&quiet);
    BasReport::SetLocalReportFolder(QStringLiteral(HR_REPORT_FOLDER "/"));
    const QString xml = dir.filePath(QStringLiteral("maio.xml")), xlsx = dir.filePath(QStringLiteral("maio.xlsx"));
    int rows = 0;
    const qint64 read = median([&] {
        Db::Recordset rs;
        rows = Db::query(statement, rs, &err) ? rs.rowCount() : -1;
        return rows >= 0;
    });
    const qint64 xmlMs = median([&] {
        SalaryExport::Rows r;
        return SalaryExport::read(statement, r, &err) && RowsetXml::save(xml, r.columns, r.rows, &err);
    });
    const qint64 xlsxMs =
        median([&] { return BasReport::ExportReport(QString::fromLatin1(SalaryExport::ExcelTemplate), statement, xlsx); });
    setPrompter(nullptr);
    if (read < 0 || xmlMs < 0 || xlsxMs < 0)
        return fail(err.isEmpty() ? QStringLiteral("an export failed") : err);
    std::printf("salary_export_bench: files xml=%lld bytes xlsx=%lld bytes\n", qlonglong(QFileInfo(xml).size()),
                qlonglong(QFileInfo(xlsx).size()));
    const double base = double(std::max<qint64>(read, 1));
    std::printf("salary_export_bench: engine=%s rows=%d read_ms=%lld xml_ms=%lld xlsx_ms=%lld xml_ratio=%.2f xlsx_ratio=%.2f\n",
                target.engine == Db::Engine::PostgreSQL ? "postgresql" : "sqlite", rows, qlonglong(read), qlonglong(xmlMs),
                qlonglong(xlsxMs), double(xmlMs) / base, double(xlsxMs) / base);
    return 0;
}
