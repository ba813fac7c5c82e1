// Renders the employees main list over 5,000 generated employees to a PDF and reports the time
// of each pass and the page count. Not a test: run it by hand.
//   report_bench [ROWS] [OUTPUT.pdf]
#include "Report.h"
#include "Settings.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    Settings::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    QTemporaryDir dir;
    const QString output = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.pdf"));

    Reports::Report report;
    QString error;
    if (!report.loadFromFile(QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"), &error)) {
        std::fprintf(stderr, "report_bench: %s\n", qPrintable(error));
        return 1;
    }
    report.setPicture(QStringLiteral("Picture1"), QImage(QStringLiteral(HR_REPORT_FOLDER "/LOGO.JPG")));

    QRandomGenerator rng(20240601);
    const QStringList first{QStringLiteral("Ana"),  QStringLiteral("João"),   QStringLiteral("Maria"),  QStringLiteral("Pedro"),
                            QStringLiteral("Rosa"), QStringLiteral("Carlos"), QStringLiteral("Helena"), QStringLiteral("Miguel")};
    const QStringList last{QStringLiteral("Silva"),  QStringLiteral("Costa"),    QStringLiteral("Pereira"),
                           QStringLiteral("Santos"), QStringLiteral("Ferreira"), QStringLiteral("Almeida")};
    const QStringList branches{QStringLiteral("Central"), QStringLiteral("Harbour"),    QStringLiteral("North Market"),
                               QStringLiteral("Airport"), QStringLiteral("South Road"), QStringLiteral("Riverside")};
    Reports::DataSet ds;
    ds.fields = QStringList{QStringLiteral("ID"),         QStringLiteral("Name"),       QStringLiteral("Category"),
                            QStringLiteral("Ponto"),      QStringLiteral("Department"), QStringLiteral("StartDate"),
                            QStringLiteral("BaseSalary"), QStringLiteral("Premio"),     QStringLiteral("Bonus"),
                            QStringLiteral("Transport"),  QStringLiteral("DebitValue"), QStringLiteral("GroupName"),
                            QStringLiteral("Politine")};
    for (int i = 1; i <= count; ++i) {
        ds.rows << QVariantList{i,
                                last[rng.bounded(int(last.size()))] + QLatin1Char(' ') + first[rng.bounded(int(first.size()))],
                                QStringLiteral("Clerk"),
                                branches[rng.bounded(int(branches.size()))],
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

    QElapsedTimer t;
    t.start();
    report.setData(QStringLiteral("HRDB"), ds);
    const qint64 sortMs = t.restart();
    int pages = 0;
    if (!report.exportPdf(output, &error, &pages)) {
        std::fprintf(stderr, "report_bench: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 pdfMs = t.elapsed();
    std::printf("rows %d: sort %lld ms, layout and PDF %lld ms, %d pages, %lld KiB\n", count, static_cast<long long>(sortMs),
                static_cast<long long>(pdfMs), pages, static_cast<long long>(QFileInfo(output).size() / 1024));
    return 0;
}
