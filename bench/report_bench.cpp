// Renders the employees main list over 5,000 generated employees to a PDF and reports the time
// of each pass and the page count. Not a test: run it by hand.
//   report_bench [ROWS] [OUTPUT.pdf] [--groups G] [--runs N] [--payslips]
// --groups spreads the rows over G branches (6 by default), each closing with a footer of sums.
// --payslips prints ROWS payslips ("Recibo de salario.fr3", one page each) instead of the list.
// The PDF is written N times (3); the last line gives the median time and the process's peak
// memory (its largest resident size, the rows and the pages included):
//   report_bench: rows=R groups=G pages=P ms=T peak_mib=M
#include "Bench.h"
#include "Money.h"
#include "NumericLocale.h"
#include "PrintMemory.h"
#include "Report.h"
#include "Settings.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

// Builds a generated data set, either employee list rows spread over branches or one payslip row
// per employee with amounts in cents, loads the matching report template and times exporting it to
// PDF several times. Setting the data is timed on its own, before the export loop. Each export
// writes the same output file, and the page count kept is the last run's. The final line gives the
// median export time and the process's peak resident size from getrusage.
int main(int argc, char **argv)
{
    // Freed memory stays with the process from one printed page to the next (PrintMemory.h).
    Reports::keepMemoryBetweenPages();
    // The platform has to be chosen before QGuiApplication is constructed, since Qt picks its
    // platform plugin when the application object is built.
    Settings::useOffscreenPlatformUnlessSet();
    QGuiApplication app(argc, argv); // a PDF needs fonts and painting, no widgets
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    // Numeric options pass through std::max(1, ...), so a value that is not a number (toInt gives
    // 0) or is negative becomes 1.
    int count = 5000, groups = 6, runs = 3;
    bool payslips = false;
    // Without an OUTPUT argument the PDF goes into a temporary directory that is removed on exit,
    // so it is kept only when a path is given.
    QTemporaryDir dir;
    QString output = dir.filePath(QStringLiteral("bench.pdf"));
    const QStringList args = app.arguments();
    // plain counts positional arguments: the first is ROWS, the second OUTPUT. Because of the &&
    // chain, ++plain only runs when the earlier tests pass, and it yields 1 or 2, so it never
    // fails the test. For example "report_bench 200 out.pdf --runs 5" gives 200 rows, out.pdf and
    // 5 runs. A third positional argument, an unknown option or an option with no value after it
    // prints the usage and exits with 2.
    for (int i = 1, plain = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--groups") && i + 1 < args.size())
            groups = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--payslips"))
            payslips = true;
        else if (!args[i].startsWith(QLatin1String("--")) && plain == 0 && ++plain)
            count = std::max(1, args[i].toInt());
        else if (!args[i].startsWith(QLatin1String("--")) && plain == 1 && ++plain)
            output = args[i];
        else {
            std::fprintf(stderr, "usage: report_bench [ROWS] [OUTPUT.pdf] [--groups G] [--runs N] [--payslips]\n");
            return 2;
        }
    }

    Reports::Report report;
    QString error;
    // HR_REPORT_FOLDER is joined to the file name as adjacent string literals at compile time.
    const QString templ = payslips ? QStringLiteral(HR_REPORT_FOLDER "/Recibo de salario.fr3")
                                   : QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3");
    if (!report.loadFromFile(templ, &error)) {
        std::fprintf(stderr, "report_bench: %s\n", qPrintable(error));
        return 1;
    }
    report.setPicture(QStringLiteral("Picture1"), QImage(QStringLiteral(HR_REPORT_FOLDER "/LOGO.JPG")));

    // A fixed seed makes every invocation generate the same names, branches and amounts, so
    // timings of different builds compare the same rows.
    QRandomGenerator rng(20240601);
    const QStringList first{QStringLiteral("Ana"),  QStringLiteral("João"),   QStringLiteral("Maria"),  QStringLiteral("Pedro"),
                            QStringLiteral("Rosa"), QStringLiteral("Carlos"), QStringLiteral("Helena"), QStringLiteral("Miguel")};
    const QStringList last{QStringLiteral("Silva"),  QStringLiteral("Costa"),    QStringLiteral("Pereira"),
                           QStringLiteral("Santos"), QStringLiteral("Ferreira"), QStringLiteral("Almeida")};
    QStringList branches{QStringLiteral("Central"), QStringLiteral("Harbour"),    QStringLiteral("North Market"),
                         QStringLiteral("Airport"), QStringLiteral("South Road"), QStringLiteral("Riverside")};
    // Any count other than six replaces the names with numbered ones, padded to five digits, for
    // example "Branch 00003". Row i goes to branches[(i - 1) % groups], so with 6 groups row 7
    // lands in the first branch again.
    if (groups != int(branches.size())) {
        branches.clear();
        for (int g = 1; g <= groups; ++g)
            branches << QStringLiteral("Branch %1").arg(g, 5, 10, QLatin1Char('0'));
    }
    Reports::DataSet ds;
    if (payslips) {
        // A month's salaries in kwanza: base pay of some hundred thousand, the usual additions and
        // deductions, some of them zero (a line left out).
        ds.fields = QStringList{
            QStringLiteral("EmployeeID"), QStringLiteral("Name"),       QStringLiteral("Category"),  QStringLiteral("Department"),
            QStringLiteral("Ponto"),      QStringLiteral("Banco"),      QStringLiteral("NoConta"),   QStringLiteral("Children"),
            QStringLiteral("Month"),      QStringLiteral("YearID"),     QStringLiteral("Base"),      QStringLiteral("Absence"),
            QStringLiteral("Bonus"),      QStringLiteral("Emprestimo"), QStringLiteral("ExtraTime"), QStringLiteral("FaltaC"),
            QStringLiteral("FaltaP"),     QStringLiteral("Family"),     QStringLiteral("IRT"),       QStringLiteral("OtherBonus"),
            QStringLiteral("Premio"),     QStringLiteral("SS"),         QStringLiteral("Subido"),    QStringLiteral("Transport"),
            QStringLiteral("Gross"),      QStringLiteral("NETUSD")};
        // Amounts are whole cents wrapped in Money. The base lies between 8,000,000 and 47,999,999
        // cents because bounded(40'000'000) never returns its bound.
        const auto kz = [](qint64 cents) { return QVariant::fromValue(Money::fromCents(cents)); };
        for (int i = 1; i <= count; ++i) {
            const qint64 base = 8'000'000 + rng.bounded(40'000'000);
            // bounded(n) ? 0 : amount pays the amount only when the draw is 0. That is about one
            // row in three for the bonus, one in four for the premio, one in five for the absence
            // and one in six for the loan.
            const qint64 bonus = rng.bounded(3) ? 0 : 750'000, transport = 500'000, family = 200'000;
            const qint64 premio = rng.bounded(4) ? 0 : 1'000'000, absence = rng.bounded(5) ? 0 : 350'000;
            const qint64 gross = base + bonus + transport + family + premio - absence;
            // Integer division truncates the percentages: a gross of 10,000,001 cents gives ss
            // 300,000 and irt 1,500,000. The net in the last column is gross less ss, irt and
            // loan.
            const qint64 ss = gross * 3 / 100, irt = gross * 15 / 100, loan = rng.bounded(6) ? 0 : 1'200'000;
            ds.rows << QVariantList{i,
                                    last[rng.bounded(int(last.size()))] + QLatin1Char(' ') +
                                        first[rng.bounded(int(first.size()))],
                                    QStringLiteral("Clerk"),
                                    QStringLiteral("Accounts"),
                                    branches[(i - 1) % groups],
                                    QStringLiteral("BAI"),
                                    QStringLiteral("%1").arg(100000000 + i),
                                    rng.bounded(4),
                                    6,
                                    2024,
                                    kz(base),
                                    kz(absence),
                                    kz(bonus),
                                    kz(loan),
                                    kz(0),
                                    kz(0),
                                    kz(0),
                                    kz(family),
                                    kz(irt),
                                    kz(0),
                                    kz(premio),
                                    kz(ss),
                                    kz(0),
                                    kz(transport),
                                    kz(gross),
                                    kz(gross - ss - irt - loan)};
        }
    } else {
        ds.fields = QStringList{QStringLiteral("ID"),         QStringLiteral("Name"),       QStringLiteral("Category"),
                                QStringLiteral("Ponto"),      QStringLiteral("Department"), QStringLiteral("StartDate"),
                                QStringLiteral("BaseSalary"), QStringLiteral("Premio"),     QStringLiteral("Bonus"),
                                QStringLiteral("Transport"),  QStringLiteral("DebitValue"), QStringLiteral("GroupName"),
                                QStringLiteral("Politine")};
        // These rows carry plain doubles, not Money: the base salary 800 + bounded(320000) / 100.0
        // runs from 800.00 to 3999.99.
        for (int i = 1; i <= count; ++i) {
            ds.rows << QVariantList{i,
                                    last[rng.bounded(int(last.size()))] + QLatin1Char(' ') +
                                        first[rng.bounded(int(first.size()))],
                                    QStringLiteral("Clerk"),
                                    branches[(i - 1) % groups],
                                    QStringLiteral("Accounts"),
                                    QDate(2010, 1, 1).addDays(rng.bounded(5000)),
                                    800 + rng.bounded(320000) / 100.0,
                                    rng.bounded(3) ? 0.0 : 75.5,
                                    rng.bounded(4) ? 0.0 : 100.0,
                                    25.0,
                                    rng.bounded(5) ? 0.0 : 120.0,
                                    QStringLiteral("Day shift"),
                                    QDate(2024, 1, 2)};
        }
    }

    QElapsedTimer t;
    t.start();
    // Only setData falls in this first interval, and restart hands back its milliseconds, which
    // are printed under the label "sort".
    report.setData(QStringLiteral("HRDB"), ds);
    const qint64 sortMs = t.restart();
    int pages = 0;
    QList<qint64> times;
    // Each run overwrites the same file. pages is overwritten by each export, so the summary shows
    // the last run's count.
    for (int r = 0; r < runs; ++r) {
        t.restart();
        if (!report.exportPdf(output, &error, &pages)) {
            std::fprintf(stderr, "report_bench: %s\n", qPrintable(error));
            return 1;
        }
        times << t.elapsed();
        std::printf("run %d: layout and PDF %lld ms\n", r + 1, static_cast<long long>(times.last()));
    }
    std::printf("rows %d: sort %lld ms, %d pages, %lld KiB\n", count, static_cast<long long>(sortMs), pages,
                static_cast<long long>(QFileInfo(output).size() / 1024));
    // The peak resident size is read as KiB, as Linux reports ru_maxrss, and dividing by 1024
    // gives MiB. It covers the generated rows and the laid-out pages.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("report_bench: rows=%d groups=%d pages=%d ms=%lld peak_mib=%.1f\n", count, groups, pages,
                static_cast<long long>(Bench::median(times)), double(usage.ru_maxrss) / 1024.0);
    return 0;
}
