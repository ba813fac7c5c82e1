// hr-report: renders a report template to a PDF file.
//   hr-report TEMPLATE OUTPUT.pdf --csv FILE [--logo IMAGE]
//   hr-report TEMPLATE OUTPUT.pdf --db DATABASE --sql "SELECT ..." [--logo IMAGE]
// DATABASE is an SQLite file path, a libpq string ("host=... dbname=...") or a postgresql:// URI.
// The rows go to the template's first data component (HRDB in the programs' templates).
// A report reads: the database is opened read-only, and the query must be exactly one statement
// that the engine says only reads and that calls no server function reaching beyond reading
// (Db::readOnlyQuery); anything else is refused before it runs. On PostgreSQL it runs under the
// report login (Settings::reportDbUser) when one is set. The whole run, the query and the layout of
// the pages, is held to a time limit (RunDeadline.h), and the query's rows to a limit on their
// memory (settings); past either the tool says so and ends with status 1, and writes nothing.
#include "Csv.h"
#include "Db.h"
#include "FailureLog.h"
#include "NumericLocale.h"
#include "PrintMemory.h"
#include "ReadOnlyQuery.h"
#include "Report.h"
#include "RunDeadline.h"
#include "ServerObjects.h"
#include "Settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <future>
#include <new>

namespace {

const char *usageText()
{
    return "usage: hr-report TEMPLATE OUTPUT.pdf --csv FILE [--logo IMAGE]\n"
           "       hr-report TEMPLATE OUTPUT.pdf --db DATABASE --sql QUERY [--logo IMAGE]\n"
           "       hr-report --help\n"
           "DATABASE: an SQLite file, a libpq string or a postgresql:// URI, opened for reading only.\n"
           "QUERY: one statement that only reads and returns rows; anything else is refused.\n"
           "       It is stopped once its rows take HR_REPORT_MAX_MB megabytes of memory (1024);\n"
           "       the whole run is stopped after HR_REPORT_TIMEOUT_S seconds (300).\n"
           "       On PostgreSQL it runs under HR_REPORT_DB_USER, the login that may only read, when set.\n"
           "The logo goes to the picture Picture1; by default LOGO.JPG beside the template.\n";
}

int usage()
{
    std::fputs(usageText(), stderr);
    return 2;
}

int fail(const QString &text)
{
    RunDeadline::finish(); // said once: this failure, or the time limit's
    Log::failure(QStringLiteral("hr-report"), text);
    return 1;
}

int run(const QStringList &args)
{
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (args.size() < 5)
        return usage();
    const QString templ = args[1], output = args[2];
    QString csv, database, sql, logo;
    for (int i = 3; i < args.size(); ++i) {
        const QString a = args[i];
        if (i + 1 >= args.size())
            return usage();
        if (a == QLatin1String("--csv"))
            csv = args[++i];
        else if (a == QLatin1String("--db"))
            database = args[++i];
        else if (a == QLatin1String("--sql"))
            sql = args[++i];
        else if (a == QLatin1String("--logo"))
            logo = args[++i];
        else
            return usage();
    }
    if (csv.isEmpty() == (database.isEmpty() || sql.isEmpty()))
        return usage();

    QElapsedTimer timer;
    timer.start();
    const int timeoutS = Settings::reportQueryTimeoutSeconds();
    RunDeadline::start(timeoutS * 1000, QStringLiteral("the report was stopped: it ran longer than %1 s, the time a report "
                                                       "may take; nothing was written.")
                                            .arg(timeoutS));
    Reports::Report report;
    QString error;
    if (!report.loadFromFile(templ, &error))
        return fail(error);

    if (logo.isEmpty()) {
        // LOGO.JPG beside the template, found without regard to case.
        const QFileInfo t(templ);
        for (const QFileInfo &f : t.absoluteDir().entryInfoList(QDir::Files))
            if (f.fileName().compare(QLatin1String("LOGO.JPG"), Qt::CaseInsensitive) == 0)
                logo = f.absoluteFilePath();
    }
    // The logo is decoded while the rows are read.
    std::future<QImage> logoImage;
    if (!logo.isEmpty())
        logoImage = std::async(std::launch::async, [logo] { return QImage(logo); });

    Reports::DataSet rows;
    if (!csv.isEmpty()) {
        if (!Reports::readCsv(csv, rows, &error))
            return fail(QStringLiteral("%1: %2").arg(csv, error));
    } else {
        // The report login, where one is set; the password as the programs take it, never in the arguments.
        const QString user = Settings::reportDbUser().isEmpty() ? Settings::defaultDbUser() : Settings::reportDbUser();
        Db::DbTarget target = Db::DbTarget::parse(database, user, &error);
        if (!error.isEmpty())
            return fail(error);
        if (!target.isValid())
            return usage();
        if (target.engine == Db::Engine::PostgreSQL && target.password.isEmpty())
            target.password = Settings::dbPasswordFor(target.user);
        target.readOnly = true;
        Db::setFailureLog(false); // each failure is said once, below
        Db::setTarget(target);
        // Only the columns the template reads are kept: a report over a wide view prints a few.
        Db::Recordset rs;
        // The server stops the statement too (the watch of the whole run ends only this program).
        const Db::ReadLimits limits{.timeoutMs = timeoutS * 1000,
                                    .maxBytes = qint64(Settings::reportMaxRowsMegabytes()) * 1024 * 1024};
        if (!Db::readOnlyQuery(sql, rs, &error, report.reportTemplate().fields(), limits))
            return fail(error);
        rows.fields = rs.fields();
        rows.rows = rs.rows();
    }
    if (!report.reportTemplate().dataNames.isEmpty())
        report.setData(report.reportTemplate().dataNames.first(), rows);

    if (logoImage.valid())
        report.setPicture(QStringLiteral("Picture1"), logoImage.get());

    // The last page painted, the PDF is written whole whatever the time.
    report.setProgress([](qint64 done, qint64 total) {
        if (done >= total)
            RunDeadline::finish();
        return true;
    });
    int pages = 0;
    if (!report.exportPdf(output, &error, &pages))
        return fail(error);
    RunDeadline::finish();
    std::fprintf(stderr, "hr-report: %lld rows, %d pages, %lld ms\n", static_cast<long long>(rows.rows.size()), pages,
                 static_cast<long long>(timer.elapsed()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Freed memory stays with the process from one printed page to the next (PrintMemory.h).
    Reports::keepMemoryBetweenPages();
    Settings::useOffscreenPlatformUnlessSet();
    QGuiApplication app(argc, argv); // a PDF needs fonts and painting, no widgets
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    Db::ServerObjects::install(); // the query may read views that call the database's functions
    int rc = 1;
    try {
        rc = run(app.arguments());
    } catch (const std::bad_alloc &) {
        // What the memory limit of the rows did not foresee: said, not an abort.
        fail(QStringLiteral("there is not enough memory for this report; nothing was written."));
    }
    Db::closeAllConnections();
    return rc;
}
