// salary_export_bench: times Corlanth's salary export of one month.
//   salary_export_bench [--employees N] [--db DATABASE]
// Fills DATABASE (default: a new SQLite file in a temporary folder) with the demonstration data of
// N employees (10,000) unless it has employees already, runs the salary of one month for every
// employee, then times, in five interleaved rounds after a warm-up: reading the month's rows
// (the bare query), the XML export (rows with their column types, written as an XML rowset) and
// the Excel export (BasReport::ExportReport through "Salary_To_Excel.fr3"). The last line gives
// the median times and the medians of the rounds' ratios to the read, with the goals (XML at
// most 3 times the read, Excel at most 5 times: libxlsxwriter alone, at its fixed compression,
// takes about 3 times the read):
//   salary_export_bench: engine=E rows=N read_ms=R xml_ms=X xlsx_ms=Y xml_ratio=.. xlsx_ratio=.. xml_goal=met|missed xlsx_goal=..
#include "Admin.h"
#include "BasReport.h"
#include "BasReportRun.h"
#include "Bench.h"
#include "BenchDb.h"
#include "Db.h"
#include "Demo.h"
#include "GenerateSalary.h"
#include "Migrations.h"
#include "NumericLocale.h"
#include "Prompter.h"
#include "Report.h"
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

} // namespace

int main(int argc, char **argv)
{
    Settings::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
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
    Db::DbTarget target;
    QString err;
    if (!Bench::openDemo(database, employees, QDate(2024, 7, 20), &err, &target))
        return fail(err);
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
    // Interleaved rounds after an untimed one, so that a busy moment weighs on every task alike.
    Bench::Rounds rounds;
    const bool timed = rounds.run(
        5, {
               [&] {
                   Db::Recordset rs;
                   rows = Db::query(statement, rs, &err) ? rs.rowCount() : -1;
                   return rows >= 0;
               },
               [&] {
                   SalaryExport::Rows r;
                   return SalaryExport::read(statement, r, &err) && RowsetXml::save(xml, r.columns, r.rows, &err);
               },
               [&] { return BasReport::ExportReport(QString::fromLatin1(SalaryExport::ExcelTemplate), statement, xlsx); },
           });
    const qint64 read = timed ? qint64(rounds.medianMs(0)) : -1, xmlMs = timed ? qint64(rounds.medianMs(1)) : -1,
                 xlsxMs = timed ? qint64(rounds.medianMs(2)) : -1;
    // Where the XML export's time goes: the rows with their column types, then the document.
    qint64 xmlReadMs = -1, xmlWriteMs = -1;
    {
        SalaryExport::Rows r;
        QElapsedTimer t;
        t.start();
        if (SalaryExport::read(statement, r, &err)) {
            xmlReadMs = t.restart();
            if (RowsetXml::save(xml, r.columns, r.rows, &err))
                xmlWriteMs = t.elapsed();
        }
    }
    // Where the Excel export's time goes: the template and its sorted rows, then the workbook.
    qint64 fillMs = -1, writeMs = -1;
    {
        Db::Recordset rs;
        Reports::Report report;
        QElapsedTimer t;
        t.start();
        if (Db::query(statement, rs, &err) &&
            report.loadFromFile(QStringLiteral(HR_REPORT_FOLDER "/") + QString::fromLatin1(SalaryExport::ExcelTemplate), &err)) {
            report.setData(QStringLiteral("Salary"), Reports::DataSet{rs.fields(), rs.rows()});
            fillMs = t.restart();
            if (report.exportXlsx(xlsx, &err))
                writeMs = t.elapsed();
        }
    }
    setPrompter(nullptr);
    if (read < 0 || xmlMs < 0 || xlsxMs < 0)
        return fail(err.isEmpty() ? QStringLiteral("an export failed") : err);
    std::printf("salary_export_bench: files xml=%lld bytes xlsx=%lld bytes\n", qlonglong(QFileInfo(xml).size()),
                qlonglong(QFileInfo(xlsx).size()));
    std::printf("salary_export_bench: xml parts: read_ms=%lld write_ms=%lld\n", qlonglong(xmlReadMs), qlonglong(xmlWriteMs));
    std::printf("salary_export_bench: xlsx parts: read_and_fill_ms=%lld write_ms=%lld\n", qlonglong(fillMs), qlonglong(writeMs));
    const double xmlRatio = rounds.medianRatio(1, 0), xlsxRatio = rounds.medianRatio(2, 0);
    std::printf("salary_export_bench: engine=%s rows=%d read_ms=%lld xml_ms=%lld xlsx_ms=%lld xml_ratio=%.2f xlsx_ratio=%.2f "
                "xml_goal=%s xlsx_goal=%s\n",
                target.engine == Db::Engine::PostgreSQL ? "postgresql" : "sqlite", rows, qlonglong(read), qlonglong(xmlMs),
                qlonglong(xlsxMs), xmlRatio, xlsxRatio, xmlRatio <= 3 ? "met" : "missed", xlsxRatio <= 5 ? "met" : "missed");
    return 0;
}
