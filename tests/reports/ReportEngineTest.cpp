/*
 * Tests the report engine from template loading through layout, painting, PDF export, charts, CSV
 * input, sorting and progress. Most tests load a template, either the fixture file or inline XML,
 * then hand it rows with setData. They then check one of three things: the Layout that layout()
 * builds for a probe image of known resolution, the pixels of a page from renderPage, or the text
 * that pdftotext reads back from an exportPdf file. The shared helpers build a 120-row staff set
 * whose totals the tests recompute themselves. Each test loads a template before setData, and
 * calls setData before layout, painting or export.
 */
#include "Csv.h"
#include "Format.h"
#include "Money.h"
#include "Progress.h"
#include "RecordingEngine.h"
#include "Report.h"
#include "ReportPrivate.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Reports;

namespace {

// Branch names for staff(), in the order their rows are generated; the fixture's group headers and
// footers are searched for in this order.
const QStringList kBranches{QStringLiteral("Central"), QStringLiteral("Harbour"), QStringLiteral("North")};
// Row counts per branch, index-aligned with kBranches: 45 + 35 + 40 = 120 rows, so ids 1 to 45 are
// Central, 46 to 80 Harbour and 81 to 120 North.
const int kSizes[] = {45, 35, 40};

// Salary is a pure function of the id, so the tests can recompute any row, branch sum or grand
// total without reading the data back; for id 1 it is 191,543.21.
double salaryOf(int id)
{
    // Kwanza salaries of a real payroll: hundreds of thousands, tens of millions per branch.
    return 185000.0 + id * 6543.21;
}

// 120 employees of three branches, as the runner hands them over (dates and money typed).
DataSet staff()
{
    // Column order matters: the tests index rows by position, 0 for ID and 3 for StartDate.
    DataSet ds;
    ds.fields = QStringList{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Ponto"), QStringLiteral("StartDate"),
                            QStringLiteral("BaseSalary")};
    // The id keeps counting across branches instead of restarting, so every name is unique;
    // zero-padding to three digits keeps "Employee 001" from being a substring of another name.
    int id = 1;
    for (int b = 0; b < 3; ++b)
        for (int i = 0; i < kSizes[b]; ++i, ++id)
            ds.rows << QVariantList{id, QStringLiteral("Employee %1").arg(id, 3, 10, QLatin1Char('0')), kBranches[b],
                                    QDate(2015 + id % 9, 1 + id % 12, 1 + id % 28), salaryOf(id)};
    return ds;
}

// Returns the PDF's text, or an empty string when pdftotext fails or runs past 60 s, so a failed
// extraction shows up as a failed "contains" check.
QString pdfText(const QString &pdf)
{
    QProcess p;
    // "-layout" keeps the cells of one printed line on one text line, which the line-based checks
    // below need to find a label beside its amount.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns the report even when loading fails; callers that pass an error check isLoaded
// themselves.
Report fixture(QString *error = nullptr)
{
    Report r;
    r.loadFromFile(QStringLiteral(HR_TEST_FIXTURES "/Fixture.fr3"), error);
    return r;
}

} // namespace

TEST(ReportEngine, FixtureRendersPagesGroupsTotalsAndNumbering)
{
    QString error;
    Report r = fixture(&error);
    ASSERT_TRUE(r.isLoaded()) << qPrintable(error);
    // The lower-case "hrdb" works against the fixture's data source, so the name passed to setData
    // is matched without regard to case.
    ASSERT_TRUE(r.setData(QStringLiteral("hrdb"), staff()));
    // A fixed print time keeps the "Printed" footer text the same from run to run.
    r.setPrintDateTime(QDateTime(QDate(2026, 2, 9), QTime(10, 0)));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("staff.pdf"));
    int pages = 0;
    ASSERT_TRUE(r.exportPdf(pdf, &error, &pages)) << qPrintable(error);
    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext gave nothing";
    // pdftotext ends each page with a form feed, which leaves an empty piece after the last page;
    // that piece is dropped so the pieces match the page count.
    QStringList pageTexts = text.split(QLatin1Char('\f'));
    if (pageTexts.last().trimmed().isEmpty())
        pageTexts.removeLast();
    ASSERT_EQ(pageTexts.size(), pages);
    ASSERT_GE(pages, 3);
    EXPECT_EQ(r.pageCount(), pages);

    // The page header and "Page n of N" on every page; the report header only on the first.
    for (int p = 0; p < pages; ++p) {
        const QString &t = pageTexts[p];
        EXPECT_TRUE(t.contains(QStringLiteral("Start date"))) << "page " << p + 1;
        EXPECT_TRUE(t.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages))) << "page " << p + 1;
        EXPECT_TRUE(t.contains(QStringLiteral("Printed 09/02/2026"))) << "page " << p + 1;
        // Exact equality with p == 0 checks both sides: the header is on the first page and on no
        // other.
        EXPECT_EQ(t.contains(QStringLiteral("Employees listed: 120")), p == 0) << "page " << p + 1;
    }

    // Group headers and details in order, every employee exactly once.
    qsizetype pos = -1;
    // pos only moves forward, so each branch header, employee and footer must appear after the one
    // before it in reading order.
    int id = 1;
    for (int b = 0; b < 3; ++b) {
        // Central's totals: 45 × 185000 + 6543.21 × (1 + … + 45 = 1035) = 15,097,222.35; Harbour
        // comes to 20,902,778.05 and North to 33,703,704.20.
        const qsizetype h = text.indexOf(QStringLiteral("Branch: ") + kBranches[b], pos + 1);
        ASSERT_GT(h, pos) << qPrintable(kBranches[b]);
        pos = h;
        double total = 0;
        for (int i = 0; i < kSizes[b]; ++i, ++id) {
            const QString name = QStringLiteral("Employee %1").arg(id, 3, 10, QLatin1Char('0'));
            const qsizetype at = text.indexOf(name, pos + 1);
            ASSERT_GT(at, pos) << qPrintable(name);
            // Appearing exactly once rules out rows printed twice across a page break as well as
            // rows that are missing.
            EXPECT_EQ(text.count(name), 1) << qPrintable(name);
            pos = at;
            total += salaryOf(id);
        }
        // The group footer follows its last row with the group's count and sum.
        const QString footer = QStringLiteral("Total %1 (%2 employees)").arg(kBranches[b]).arg(kSizes[b]);
        // The search starts at pos rather than pos + 1 because the footer label can't start at the
        // last row's position anyway.
        const qsizetype f = text.indexOf(footer, pos);
        ASSERT_GT(f, pos) << qPrintable(footer);
        // The amount is searched only on the footer's own line, so an equal number elsewhere on
        // the page can't satisfy the check.
        const QString line = text.mid(f, text.indexOf(QLatin1Char('\n'), f) - f);
        EXPECT_TRUE(line.contains(formatNumber(total, QStringLiteral("#,##0.00")))) << qPrintable(line);
        pos = f;
    }
    // 120 × 185000 + 6543.21 × 7260 = 69,703,704.60, the three branch totals added together.
    double grand = 0;
    for (int i = 1; i <= 120; ++i)
        grand += salaryOf(i);
    const qsizetype g = text.indexOf(QStringLiteral("Grand total (120 employees)"));
    ASSERT_GT(g, pos);
    const QString grandLine = text.mid(g, text.indexOf(QLatin1Char('\n'), g) - g);
    EXPECT_TRUE(grandLine.contains(formatNumber(grand, QStringLiteral("#,##0.00")))) << qPrintable(grandLine);

    // Dates and money in their formats; the running sum of the last row is the grand total.
    const DataSet ds = staff();
    // Rows 0, 44, 45 and 119 are ids 1, 45, 46 and 120: the first and last of Central, the first
    // of Harbour and the last row of all.
    for (int row : {0, 44, 45, 119}) {
        const int rid = ds.rows[row][0].toInt();
        const QString name = QStringLiteral("Employee %1").arg(rid, 3, 10, QLatin1Char('0'));
        const qsizetype at = text.indexOf(name);
        const QString line = text.mid(at, text.indexOf(QLatin1Char('\n'), at) - at);
        EXPECT_TRUE(line.contains(ds.rows[row][3].toDate().toString(QStringLiteral("dd/MM/yyyy")))) << qPrintable(line);
        EXPECT_TRUE(line.contains(formatNumber(salaryOf(rid), QStringLiteral("#,##0.00")))) << qPrintable(line);
        // Only the last row's line is checked for the running sum, because only there does it
        // equal the grand total.
        if (row == 119) {
            EXPECT_TRUE(line.trimmed().endsWith(formatNumber(grand, QStringLiteral("#,##0.00")))) << qPrintable(line);
        }
    }
    EXPECT_TRUE(text.contains(QStringLiteral("387,839.51"))) << "money with grouping and cents"; // 185000 + 31 * 6543.21

    // A page that starts inside a group repeats its header above the rows.
    for (int p = 1; p < pages; ++p) {
        // Pages after the first only; each must show a "Branch: " line somewhere before its first
        // detail row.
        const QString &t = pageTexts[p];
        const qsizetype firstRow = t.indexOf(QStringLiteral("Employee "));
        if (firstRow < 0)
            continue;
        // lastIndexOf searches backwards from the first row, so a match means the group header
        // sits above the rows on that page.
        EXPECT_GE(t.lastIndexOf(QStringLiteral("Branch: "), firstRow), 0) << "page " << p + 1;
    }
}

// Checks the drawn bars against the data: one bar per branch, with heights in the same ratio as
// the salary totals.
TEST(ReportEngine, BarChartDrawsItsBars)
{
    Report r = fixture();
    ASSERT_TRUE(r.setData(QStringLiteral("HRDB"), staff()));
    // At 72 dpi one pixel is 1/72 inch; setting the dots per metre (72 / 0.0254 ≈ 2835) makes
    // layout use that resolution.
    const int dpi = 72;
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(dpi / 0.0254));
    probe.setDotsPerMeterY(qRound(dpi / 0.0254));
    // The layout is built on the probe with the same dpi as renderPage below, so band positions in
    // mm agree with the rendered pixels.
    const Layout l = r.layout(&probe);
    // The chart is in the summary band, which is on the last page.
    const int last = int(l.pages.size()) - 1;
    const PlacedBand *summary = nullptr;
    for (const PlacedBand &pb : l.pages[last].bands)
        if (pb.band->kind == BandKind::Summary)
            summary = &pb;
    ASSERT_NE(summary, nullptr);
    const Element *chart = r.findElement(QStringLiteral("Chart"));
    ASSERT_NE(chart, nullptr);
    const QImage img = r.renderPage(last, dpi);
    // Converts millimetres to pixels at 72 dpi, truncating: 25.4 mm gives 72 px.
    const auto mm = [dpi](double v) { return int(v * dpi / 25.4); };
    // The chart's rectangle is offset by the summary band's y on the page as well as by its own
    // position inside the band.
    const QRect area(mm(15 + chart->rect.x()), mm(12 + summary->y + chart->rect.y()), mm(chart->rect.width()),
                     mm(chart->rect.height()));
    // Bars in the chart's colour, one per branch, their heights in the ratio of the branch totals.
    QList<int> barHeights;
    int inBar = 0;
    // Scans the chart area one column at a time, counting the pixels in each column that are near
    // the bar colour.
    for (int x = area.left(); x <= area.right(); ++x) {
        int h = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor c = img.pixelColor(x, y);
            // A tolerance of 12 per channel lets anti-aliased edges count as bar pixels.
            if (std::abs(c.red() - 0x2f) < 12 && std::abs(c.green() - 0x5d) < 12 && std::abs(c.blue() - 0x8a) < 12)
                ++h;
        }
        // A column with more than 2 such pixels is part of a bar. A new bar starts only when the
        // column before it wasn't in one; neighbouring bar columns merge, and the bar keeps its
        // tallest column.
        if (h > 2 && !inBar)
            barHeights << h;
        else if (h > 2)
            barHeights.last() = std::max(barHeights.last(), h);
        inBar = h > 2;
    }
    ASSERT_EQ(barHeights.size(), 3);
    double totals[3] = {0, 0, 0};
    int id = 1;
    for (int b = 0; b < 3; ++b)
        for (int i = 0; i < kSizes[b]; ++i)
            totals[b] += salaryOf(id++);
    // Expected ratios from the branch totals are about 1.38 for Harbour and 2.23 for North against
    // Central, with 0.06 allowed for pixel rounding.
    for (int b = 1; b < 3; ++b)
        EXPECT_NEAR(double(barHeights[b]) / barHeights[0], totals[b] / totals[0], 0.06);
}

// With no rows at all, the report still makes exactly one page, with its summary and page
// numbering.
TEST(ReportEngine, EmptyDataStillPrintsOnePageWithZeroTotals)
{
    Report r = fixture();
    DataSet none;
    none.fields = staff().fields;
    ASSERT_TRUE(r.setData(QStringLiteral("HRDB"), none));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("empty.pdf"));
    int pages = 0;
    // A null error pointer is accepted by exportPdf.
    ASSERT_TRUE(r.exportPdf(pdf, nullptr, &pages));
    EXPECT_EQ(pages, 1);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Grand total (0 employees)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
    // No group header is printed, because there are no rows to group.
    EXPECT_FALSE(text.contains(QStringLiteral("Branch:")));
}

// "picture1" and "Picture1" both find the element, so element names are matched without regard to
// case; "DB" finds nothing, so there is no partial match.
TEST(ReportEngine, ObjectsAreFoundByNameAndPicturesSet)
{
    Report r = fixture();
    EXPECT_NE(r.findElement(QStringLiteral("picture1")), nullptr);
    EXPECT_NE(r.findElement(QStringLiteral("Title")), nullptr);
    EXPECT_EQ(r.findElement(QStringLiteral("Nothing")), nullptr);
    EXPECT_NE(r.findData(QStringLiteral("HRDB")), nullptr);
    EXPECT_EQ(r.findData(QStringLiteral("DB")), nullptr);
    EXPECT_FALSE(r.setData(QStringLiteral("DB"), staff()));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // setPicture succeeds only for a picture element; on a text element it returns false.
    EXPECT_TRUE(r.setPicture(QStringLiteral("Picture1"), logo));
    EXPECT_FALSE(r.setPicture(QStringLiteral("Title"), logo)); // a text is no picture
    // The logo is painted in the report header.
    const QImage page = r.renderPage(0, 72);
    // Counts the pure-red pixels in the top-left 150 × 100 px of the first page at 72 dpi; more
    // than 200 shows that the 40 × 20 logo was drawn there.
    int red = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x)
            red += page.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_GT(red, 200);

    // The preview and the designer go through the engine in force.
    RecordingEngine rec;
    // rec records each preview and design request; one preview is expected, and it carries the
    // logo set above.
    r.showPreview();
    r.design();
    ASSERT_EQ(rec.previews().size(), 1);
    EXPECT_TRUE(rec.previews()[0].hasLogo);
    EXPECT_EQ(rec.designed().size(), 1);
}

// Each bad template must fail to load, leave the report unloaded and give an error containing its
// reason, compared without case. The last case is truncated XML with an empty expected reason, so
// any error text is enough there.
TEST(ReportEngine, MalformedTemplatesAreRefusedWithTheirReason)
{
    const struct {
        const char *xml;
        const char *reason;
    } cases[] = {
        {"<report><detail height='5'><text>[Name</text></detail></report>", "unclosed"},
        {"<report><detail height='5'><text>[Total(X)]</text></detail></report>", "unknown function"},
        {"<report><detail height='5'><text>[Sum(X, week)]</text></detail></report>", "unknown scope"},
        {"<report><detail height='5'><script/></detail></report>", "unknown element"},
        {"<report><query sql='SELECT 1'/></report>", "unknown element"},
        {"<report><group><header height='5'/></group></report>", "key"},
        {"<report><page size='B9'/></report>", "page size"},
        {"<rapport/>", "not a report"},
        {"<report><detail height='x'/></report>", "height"},
        {"<report><detail height='5'>", ""},
    };
    for (const auto &c : cases) {
        Report r;
        QString error;
        EXPECT_FALSE(r.loadFromData(QByteArray(c.xml), QString(), &error)) << c.xml;
        EXPECT_FALSE(r.isLoaded()) << c.xml;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason), Qt::CaseInsensitive)) << c.xml << " -> " << qPrintable(error);
    }
    // A template file that doesn't exist also fails to load and gives a non-empty error.
    Report r;
    QString error;
    EXPECT_FALSE(r.loadFromFile(QStringLiteral("/no/such/template.fr3"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// A text with grow='true' makes its detail band taller when the text wraps, and the band after it
// moves down to make room.
TEST(ReportEngine, GrowingTextMakesItsBandTaller)
{
    Report r;
    ASSERT_TRUE(r.loadFromData("<report><data name='HRDB'/>"
                               "<detail height='6'><text x='0' y='0' w='40' h='6' grow='true'>[Note]</text>"
                               "<text x='40' y='0' w='20' h='6' border='all'>[[x]] [ID]</text></detail></report>"));
    DataSet ds;
    ds.fields = QStringList{QStringLiteral("ID"), QStringLiteral("Note")};
    ds.rows << QVariantList{1, QStringLiteral("short")};
    ds.rows << QVariantList{2, QStringLiteral("a much longer note that cannot fit on one line of forty millimetres and wraps")};
    r.setData(QStringLiteral("HRDB"), ds);
    // 300 dpi keeps text measuring fine-grained, so the wrap of the long note is decided at near
    // print resolution.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(300 / 0.0254));
    probe.setDotsPerMeterY(qRound(300 / 0.0254));
    const Layout l = r.layout(&probe);
    ASSERT_EQ(l.pages.size(), 1);
    // Exactly two bands: the template has only a detail band, and there are two rows.
    ASSERT_EQ(l.pages[0].bands.size(), 2);
    // The short note fits, so its band keeps the template height of 6 mm.
    EXPECT_DOUBLE_EQ(l.pages[0].bands[0].height, 6);
    // The long note wraps inside 40 mm, so its band grows beyond 10 mm and starts right below the
    // first band at y = 6.
    EXPECT_GT(l.pages[0].bands[1].height, 10);
    EXPECT_DOUBLE_EQ(l.pages[0].bands[1].y, 6);
    // Doubled brackets print as brackets.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("grow.pdf"));
    ASSERT_TRUE(r.exportPdf(pdf));
    // "[[x]]" prints as "[x]" rather than being read as a field, and "[ID]" of the second row
    // prints 2.
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("[x] 2")));
}

namespace {

// The columns of dark pixels in a strip of a page: first and last, -1 when there are none.
std::pair<int, int> inkColumns(const QImage &img, int top, int bottom)
{
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = top; y <= bottom; ++y)
            if (qGray(img.pixel(x, y)) < 160) {
                if (first < 0)
                    first = x;
                last = x;
                // Only the first dark pixel of each column is needed to mark that column as inked,
                // so the scan moves on to the next column.
                break;
            }
    return {first, last};
}

// The rows of dark pixels in a strip of a page.
int inkHeight(const QImage &img, int top, int bottom)
{
    int first = -1, last = -1;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    // Ink height is inclusive: rows 5 to 7 give 3; a strip with no dark pixel gives 0.
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

// A number never loses digits: too wide for its box, it prints smaller, and too wide even then,
// it runs over the box on its free side. A text is still cut short.
TEST(ReportEngine, AmountsNeverLoseDigits)
{
    // 2,400 salaries of hundreds of thousands: a total above a billion.
    DataSet ds;
    // The summary prints a sum of Salary in five boxes and the last row's Name in a sixth.
    ds.fields = QStringList{QStringLiteral("Name"), QStringLiteral("Salary")};
    double total = 0;
    for (int i = 0; i < 2400; ++i) {
        // The salaries cycle through 97 steps of 7350.25 above 250,000, so 2,400 of them add up to
        // more than a billion and need at least 16 characters printed.
        const double salary = 250000.0 + (i % 97) * 7350.25;
        ds.rows << QVariantList{QStringLiteral("Maria Fernanda Kapenda Tchissola Sebastião %1").arg(i), salary};
        total += salary;
    }
    ASSERT_GT(total, 1e9);
    // This exact string must appear in full, once for each box that prints the sum.
    const QString printed = formatNumber(total, QStringLiteral("#,##0.00"));

    // One strip of 10 mm per case, every box 100 mm from the left margin.
    const struct {
        const char *label;
        const char *width;
        const char *align;
        const char *content;
    } cases[] = {
        {"fits", "60", "right", "[Sum(Salary)|#,##0.00]"},
        {"shrinks", "33", "right", "[Sum(Salary)|#,##0.00]"},
        {"runs over on the left", "15", "right", "[Sum(Salary)|#,##0.00]"},
        {"runs over on the right", "15", "left", " [Sum(Salary)|#,##0.00] "},
        {"runs over on both sides", "15", "center", "[Sum(Salary)|#,##0.00]"},
        {"text is cut short", "15", "right", "[Name]"},
    };
    // With a 10 mm margin on a 260 mm page and no other bands, the summary starts at the top of
    // the body; the pixel conversion below relies on that.
    QByteArray xml = "<report><page width='260' height='120' margin='10'/><data name='HRDB'/><summary height='70'>";
    // Box i sits at y = i × 10 mm, 8 mm tall, at x = 100 mm, with the width, alignment and content
    // of case i.
    for (int i = 0; i < int(std::size(cases)); ++i)
        xml += QStringLiteral("<text x='100' y='%1' w='%2' h='8' size='10' bold='true' align='%3'>%4</text>")
                   .arg(i * 10)
                   .arg(QLatin1String(cases[i].width), QLatin1String(cases[i].align), QLatin1String(cases[i].content))
                   .toUtf8();
    xml += "</summary></report>";
    Report r;
    QString error;
    ASSERT_TRUE(r.loadFromData(xml, QString(), &error)) << qPrintable(error);
    ASSERT_TRUE(r.setData(QStringLiteral("HRDB"), ds));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("amounts.pdf"));
    ASSERT_TRUE(r.exportPdf(pdf, &error)) << qPrintable(error);
    const QString text = pdfText(pdf);
    // Five boxes print the sum, whatever their width; all five must show every digit.
    EXPECT_EQ(text.count(printed), 5) << qPrintable(text);
    // The name box keeps a start of the name, ends with an ellipsis, and never shows the full name
    // with its number.
    EXPECT_TRUE(text.contains(QStringLiteral("Mari"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Sebastião 2399"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("…"))) << qPrintable(text);

    // The page is rendered at 300 dpi so that a 2-pixel slack is well under a character width.
    const int dpi = 300;
    const QImage img = r.renderPage(0, dpi);
    // Page-absolute pixels for a distance in mm from the body's edge; at 300 dpi px(100) = 110 ×
    // 300 / 25.4 ≈ 1299.
    const auto px = [dpi](double mm) { return int(std::lround((10 + mm) * dpi / 25.4)); };
    const int slack = 2;
    struct Ink {
        int first, last, height;
    };
    QList<Ink> ink;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // Each case is measured only inside its own 8 mm strip, so the ink of one box can't spill
        // into the check for another.
        const auto [first, last] = inkColumns(img, px(i * 10), px(i * 10 + 8));
        ink << Ink{first, last, inkHeight(img, px(i * 10), px(i * 10 + 8))};
        ASSERT_GE(first, 0) << cases[i].label;
    }
    // left is the box's left edge in pixels; right(width) is its right edge.
    const int left = px(100);
    const auto right = [&px](const char *width) { return px(100 + QByteArray(width).toDouble()); };
    // At full size, and smaller but inside its box.
    EXPECT_GE(ink[0].first, left - slack);
    EXPECT_LE(ink[0].last, right(cases[0].width) + slack);
    EXPECT_GE(ink[1].first, left - slack);
    EXPECT_LE(ink[1].last, right(cases[1].width) + slack);
    // The shrunk sum is lower than the full-size one but keeps at least 60% of its height.
    EXPECT_LT(ink[1].height, ink[0].height);
    EXPECT_GE(ink[1].height, ink[0].height * 0.6);
    // Over the free side only.
    EXPECT_LT(ink[2].first, left - slack);
    // Right-aligned and too wide, the sum runs over the left edge only.
    EXPECT_LE(ink[2].last, right(cases[2].width) + slack);
    // Left-aligned, it runs over the right edge only; centred (case 4), it runs over both.
    EXPECT_GE(ink[3].first, left - slack);
    EXPECT_GT(ink[3].last, right(cases[3].width) + slack);
    EXPECT_LT(ink[4].first, left - slack);
    EXPECT_GT(ink[4].last, right(cases[4].width) + slack);
    // The text stays in its box.
    EXPECT_GE(ink[5].first, left - slack);
    EXPECT_LE(ink[5].last, right(cases[5].width) + slack);
}

// Runs the command-line tool on a shipped template with rows from a CSV file and checks the PDF
// text, then checks a wrong call's exit code.
TEST(ReportEngine, ToolRendersCsvRowsThroughTheShippedTemplate)
{
    // The first template of the report folder over rows shaped like the employee view.
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("emp.csv"));
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ID,Name,Category,Ponto,Department,StartDate,BaseSalary,Premio,Bonus,Transport,DebitValue,GroupName,Politine,"
                "FixedNote,VarNote,Active,Despedido\n");
        // 70 rows: ids up to 40 are Central and the rest Harbour. The name holds a comma, so it is
        // quoted. Row 1 has month 02, and only row 3 carries a 1 in the last column.
        for (int i = 1; i <= 70; ++i)
            f.write(
                QStringLiteral("%1,\"Silva, Ana %1\",Clerk,%2,Accounts,2020-%3-15,%4,10,20,5.5,0,Day shift,2024-01-02,,,1,%5\n")
                    .arg(i)
                    .arg(i <= 40 ? QStringLiteral("Central") : QStringLiteral("Harbour"))
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(185000 + i * 6543.25, 0, 'f', 2)
                    .arg(i == 3 ? 1 : 0)
                    .toUtf8());
    }
    // 70 × 185000 + 6543.25 × 2485 = 29,209,976.25, the grand total the PDF must show in full.
    double total = 0;
    for (int i = 1; i <= 70; ++i)
        total += 185000 + i * 6543.25;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    QProcess p;
    // The tool takes the template, the output PDF and "--csv" with the data file.
    p.start(QStringLiteral(HR_REPORT_TOOL),
            {QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"), pdf, QStringLiteral("--csv"), csv});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = pdfText(pdf);
    // The trailing space keeps "Silva, Ana 10" to "Silva, Ana 19" from matching as row 1.
    EXPECT_TRUE(text.contains(QStringLiteral("Silva, Ana 1 ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Silva, Ana 70")));
    EXPECT_TRUE(text.contains(QStringLiteral("Central")));
    EXPECT_TRUE(text.contains(QStringLiteral("15/02/2020"))); // dates day first
    // Row 1's salary, 185000 + 6543.25 = 191,543.25.
    EXPECT_TRUE(text.contains(QStringLiteral("191,543.25"))); // money grouped, two decimals
    EXPECT_TRUE(text.contains(formatNumber(total, QStringLiteral("#,##0.00")))) << "the grand total in full";
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of ")));

    // Wrong use is refused with the usage text.
    QProcess bad;
    bad.start(QStringLiteral(HR_REPORT_TOOL), {QStringLiteral("only-one")});
    ASSERT_TRUE(bad.waitForFinished(60000));
    // A call with one argument gives exit code 2, separate from the 0 of a good run.
    EXPECT_EQ(bad.exitCode(), 2);
}

TEST(ReportEngine, CsvReaderKeepsQuotedFields)
{
    DataSet ds;
    QString error;
    // Covers a CRLF header line, a doubled quote inside quotes that becomes one quote, a line
    // break inside quotes that is kept, and an empty last field that becomes null.
    ASSERT_TRUE(parseCsv("A,B\r\n1,\"x, \"\"y\"\"\"\n2,\"two\nlines\"\n3,\n", ds, &error)) << qPrintable(error);
    ASSERT_EQ(ds.rows.size(), 3);
    EXPECT_EQ(ds.rows[0][1].toString(), QStringLiteral("x, \"y\""));
    EXPECT_EQ(ds.rows[1][1].toString(), QStringLiteral("two\nlines"));
    EXPECT_TRUE(ds.rows[2][1].isNull());
    // A row with fewer fields than the header is refused, and so is a quote left open at the end
    // of the input.
    EXPECT_FALSE(parseCsv("A,B\n1\n", ds, &error));
    EXPECT_FALSE(parseCsv("A\n\"open\n", ds, &error));
}

// The sort in the data element orders the rows that rows() returns, before any layout.
TEST(ReportEngine, TemplateSetsThePrintOrder)
{
    Report r;
    ASSERT_TRUE(r.loadFromData("<report><data name='HRDB' sort='Ponto, Salary desc'/><detail height='5'/></report>"));
    DataSet ds;
    // The field is "ponto" while the sort names "Ponto", so sort keys are matched to fields
    // without regard to case.
    ds.fields = QStringList{QStringLiteral("ID"), QStringLiteral("ponto"), QStringLiteral("Salary")};
    // Traced: id 3 (null) comes first; then central and Central as one key, by Salary descending:
    // 4 (1000), then 2 ("80" as 80); then North: 6 (1200), 1 and 5 (900 each, kept in the order
    // given).
    ds.rows << QVariantList{1, QStringLiteral("North"), 900.0} << QVariantList{2, QStringLiteral("central"), QStringLiteral("80")}
            << QVariantList{3, QVariant(), 1.0} << QVariantList{4, QStringLiteral("Central"), 1000.0}
            << QVariantList{5, QStringLiteral("North"), 900.0} << QVariantList{6, QStringLiteral("North"), 1200.0};
    ASSERT_TRUE(r.setData(QStringLiteral("HRDB"), ds));
    QList<int> ids;
    for (const QVariantList &row : r.rows().rows)
        ids << row[0].toInt();
    // Null first, text without regard to case, numbers (or numeric text) by value, ties as given.
    EXPECT_EQ(ids, (QList<int>{3, 4, 2, 6, 1, 5}));
}

namespace {
// A 1-pixel image at 300 dpi (11811 dots per metre), used only for layout's text measuring and
// resolution.
QImage probeDevice()
{
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(300 / 0.0254));
    probe.setDotsPerMeterY(qRound(300 / 0.0254));
    return probe;
}

// "GH0:0-2" for a group header of level 0 over rows 0 to 2, "D:1" for a detail of row 1 ...
QStringList sequence(const Report &r, const Layout &l)
{
    // Each entry is "page/band", with pages counted from 1, so a band moved to another page shows
    // up in the string.
    QStringList out;
    for (int p = 0; p < l.pages.size(); ++p) {
        for (const PlacedBand &pb : l.pages[p].bands) {
            const Band *b = pb.band;
            QString s;
            switch (b->kind) {
            case BandKind::Detail:
                s = QStringLiteral("D:%1").arg(pb.row);
                break;
            case BandKind::GroupHeader:
            case BandKind::GroupFooter: {
                int level = 0;
                // A band's group level is the index of the group whose header or footer is that
                // band, found by comparing addresses. Level 0 is the outer group, and a band of no
                // group stays at level 0.
                for (int k = 0; k < r.reportTemplate().groups.size(); ++k) {
                    const Group &g = r.reportTemplate().groups[k];
                    if ((g.header && &*g.header == b) || (g.footer && &*g.footer == b))
                        level = k;
                }
                // scopeFirst and scopeLast are the first and last row indexes the group band
                // covers.
                s = QStringLiteral("%1%2:%3-%4")
                        .arg(b->kind == BandKind::GroupHeader ? QStringLiteral("GH") : QStringLiteral("GF"))
                        .arg(level)
                        .arg(pb.scopeFirst)
                        .arg(pb.scopeLast);
                break;
            }
            case BandKind::Summary:
                s = QStringLiteral("S");
                break;
            case BandKind::PageHeader:
                s = QStringLiteral("PH");
                break;
            default:
                s = QStringLiteral("?");
            }
            // No page header is expected in the layouts compared below; PH and ? appear only if
            // such bands are placed.
            out << QStringLiteral("%1/%2").arg(p + 1).arg(s);
        }
    }
    return out;
}
} // namespace

// Rows A/X, A/X, A/Y and B/Y: the inner group restarts when the outer key changes, so Y under A
// (row 2) and Y under B (row 3) close and open separately.
TEST(ReportEngine, NestedGroupsOpenAndCloseInOrder)
{
    Report r;
    ASSERT_TRUE(r.loadFromData("<report><data name='HRDB'/>"
                               "<group key='Ponto'><header height='5'/><footer height='5'/></group>"
                               "<group key='Dept'><header height='5'/><footer height='5'/></group>"
                               "<detail height='5'/><summary height='5'/></report>"));
    DataSet ds;
    ds.fields = QStringList{QStringLiteral("Ponto"), QStringLiteral("Dept")};
    // The same department under two branches is two groups.
    ds.rows << QVariantList{QStringLiteral("A"), QStringLiteral("X")} << QVariantList{QStringLiteral("A"), QStringLiteral("X")}
            << QVariantList{QStringLiteral("A"), QStringLiteral("Y")} << QVariantList{QStringLiteral("B"), QStringLiteral("Y")};
    r.setData(QStringLiteral("HRDB"), ds);
    QImage probe = probeDevice();
    // Each footer closes only after the last row of its scope, inner before outer, and the summary
    // comes last.
    EXPECT_EQ(sequence(r, r.layout(&probe)).join(QLatin1Char(' ')),
              QStringLiteral("1/GH0:0-2 1/GH1:0-1 1/D:0 1/D:1 1/GF1:0-1 1/GH1:2-2 1/D:2 1/GF1:2-2 1/GF0:0-2 "
                             "1/GH0:3-3 1/GH1:3-3 1/D:3 1/GF1:3-3 1/GF0:3-3 1/S"));
}

// Keeps a group header from being left alone at the foot of a page.
TEST(ReportEngine, GroupHeaderNeverStaysAloneAtTheFootOfAPage)
{
    // 50 mm of body: the header of the second group would fit at 40 mm, its first row would not.
    Report r;
    // Page 60 mm with 5 mm margins leaves 50 mm of body. Group a's header and three rows use 40
    // mm, so b's 10 mm header alone would fit but its first row would not.
    ASSERT_TRUE(r.loadFromData("<report><page width='100' height='60' margin='5'/><data name='HRDB'/>"
                               "<group key='G' repeatHeader='false'><header height='10'/></group>"
                               "<detail height='10'/></report>"));
    DataSet ds;
    ds.fields = QStringList{QStringLiteral("G")};
    // Rows 0 to 2 are group a and rows 3 to 4 group b.
    for (const char *g : {"a", "a", "a", "b", "b"})
        ds.rows << QVariantList{QString::fromLatin1(g)};
    r.setData(QStringLiteral("HRDB"), ds);
    QImage probe = probeDevice();
    // b's header moves to page 2 with its rows; with repeatHeader='false', page 2 has no repeated
    // header for a.
    EXPECT_EQ(sequence(r, r.layout(&probe)).join(QLatin1Char(' ')),
              QStringLiteral("1/GH0:0-2 1/D:0 1/D:1 1/D:2 2/GH0:3-4 2/D:3 2/D:4"));
}

// A chart of a few employees per branch labels its grid in whole numbers, each once; a format
// with decimals may step by halves.
TEST(ReportEngine, ChartGridLabelsPrintExactlyInTheirFormat)
{
    // labels must each appear as a whole word in the PDF; notPrinted must not.
    struct Case {
        const char *format;
        QStringList labels; // every one printed
        QStringList notPrinted;
    };
    // Counts per branch are 2, 1 and 1. With no decimals the labels are whole numbers only; with
    // one decimal the grid steps by 0.5 up to 2.0 and shows no 2.5.
    const QList<Case> cases{
        {"#,##0", {"0", "1", "2", "3", "4"}, {"0.5", "1.5"}},
        {"#,##0.0", {"0.0", "0.5", "1.0", "1.5", "2.0"}, {"2.5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        Report r;
        ASSERT_TRUE(r.loadFromData(QStringLiteral("<report><data name='HRDB'/><detail height='0'/><summary height='80'>"
                                                  "<barChart x='0' y='0' w='150' h='70' category='Ponto' aggregate='count' "
                                                  "format='%1'/></summary></report>")
                                       .arg(QLatin1String(c.format))
                                       .toUtf8()));
        DataSet ds;
        ds.fields = QStringList{QStringLiteral("Ponto")};
        for (const char *p : {"Benguela", "Benguela", "Huambo", "Lobito"})
            ds.rows << QVariantList{QString::fromLatin1(p)};
        r.setData(QStringLiteral("HRDB"), ds);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
        ASSERT_TRUE(r.exportPdf(pdf));
        // Splitting into words makes the match exact, so "1" is not found inside "1.0" or "10".
        const QStringList words = pdfText(pdf).simplified().split(QLatin1Char(' '));
        for (const QString &l : c.labels)
            EXPECT_TRUE(words.contains(l)) << qPrintable(l) << " in " << qPrintable(words.join(QLatin1Char(' ')));
        for (const QString &l : c.notPrinted)
            EXPECT_FALSE(words.contains(l)) << qPrintable(l);
    }
}

// A bar's label is the exact sum (or mean) of its category, as the totals are: a thousand amounts
// near ten thousand million each, as doubles from the database.
TEST(ReportEngine, ChartBarLabelsAreExactSums)
{
    // Each amount is just under ten thousand million with cents, and 500 rows go to each branch,
    // so each branch sum is near five million million.
    DataSet ds;
    ds.fields = QStringList{QStringLiteral("Ponto"), QStringLiteral("Transport")};
    Money lobito, sede;
    for (int i = 0; i < 1000; ++i) {
        // i % 7 varies the amounts by multiples of 12,345.67, so the cents differ between rows.
        const Money m = Money::fromCents(999999999999 - 1234567LL * (i % 7));
        (i % 2 ? lobito : sede) += m;
        ds.rows << QVariantList{QString::fromLatin1(i % 2 ? "Lobito" : "Sede"), m.toReal()};
    }
    // Adding 250 before dividing the cents by 500 rounds the Lobito mean to the nearest cent.
    const Money mean = Money::fromCents((lobito.cents() + 250) / 500); // 500 rows each; no half cent here
    // The sum chart must label both branches; the average chart is checked only for Lobito's mean.
    for (const auto &[aggregate, labels] :
         {std::pair{"sum", QStringList{lobito.formatted(u"#,##0.00"), sede.formatted(u"#,##0.00")}},
          std::pair{"avg", QStringList{mean.formatted(u"#,##0.00")}}}) {
        SCOPED_TRACE(aggregate);
        Report r;
        ASSERT_TRUE(r.loadFromData(QStringLiteral("<report><data name='HRDB'/><detail height='0'/><summary height='80'>"
                                                  "<barChart x='0' y='0' w='180' h='70' category='Ponto' value='Transport' "
                                                  "aggregate='%1' format='#,##0.00' size='6'/></summary></report>")
                                       .arg(QLatin1String(aggregate))
                                       .toUtf8()));
        r.setData(QStringLiteral("HRDB"), ds);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
        ASSERT_TRUE(r.exportPdf(pdf));
        const QString text = pdfText(pdf);
        for (const QString &l : labels)
            EXPECT_TRUE(text.contains(l)) << qPrintable(l) << " in " << qPrintable(text);
    }
}

// The payslip lists the earnings and deductions that are not zero one under the other: a line of
// zero leaves no gap, and label and amount stay on one line.
TEST(ReportEngine, PayslipLinesOfZeroLeaveNoGap)
{
    // Only the payslip lines whose amounts are not zero are printed, and they close up with no
    // gaps.
    Report r;
    QString error;
    ASSERT_TRUE(r.loadFromFile(QStringLiteral(HR_REPORT_FOLDER "/Recibo de salario.fr3"), &error)) << qPrintable(error);
    DataSet ds;
    ds.fields =
        QStringList{"EmployeeID", "Name",   "Month", "YearID", "Base", "Subido", "Bonus",  "Premio",  "Transport",  "OtherBonus",
                    "ExtraTime",  "Family", "Gross", "IRT",    "SS",   "FaltaP", "FaltaC", "Absence", "Emprestimo", "NETUSD"};
    // Base 385,000 plus family 12,500 gives gross 397,500; less SS 11,550 and loan 25,000, the net
    // is 360,950. Every other earning and deduction is zero.
    ds.rows << QVariantList{32767, "Ana Tavares", "Junho", 2024, 385000.0, 0.0, 0.0, 0.0, 0.0,     0.0,
                            0.0,   12500.0,       397500,  0.0,  11550.0,  0.0, 0.0, 0.0, 25000.0, 360950.0};
    r.setData(QStringLiteral("HRDB"), ds);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("payslip.pdf"));
    ASSERT_TRUE(r.exportPdf(pdf, &error)) << qPrintable(error);
    const QStringList lines = pdfText(pdf).split(QLatin1Char('\n'));
    auto lineOf = [&](const QString &label) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(label))
                return i;
        return -1;
    };
    const int base = lineOf(QStringLiteral("Base salary")), family = lineOf(QStringLiteral("Family allowance"));
    ASSERT_GE(base, 0);
    // The family allowance line comes right after base salary, so the zero lines between them left
    // no empty line.
    EXPECT_EQ(family, base + 1);
    EXPECT_TRUE(lines.value(base).contains(QStringLiteral("385,000.00")));
    EXPECT_TRUE(lines.value(family).contains(QStringLiteral("12,500.00")));
    const int ss = lineOf(QStringLiteral("Social security")), loan = lineOf(QStringLiteral("Loan instalments"));
    ASSERT_GE(ss, 0);
    EXPECT_EQ(loan, ss + 1);
    EXPECT_TRUE(lines.value(loan).contains(QStringLiteral("25,000.00")));
    for (const char *zero : {"Bonus", "Premium", "Income tax", "Cash shortage", "Absence"})
        EXPECT_EQ(lineOf(QString::fromLatin1(zero)), -1) << zero;
}

// Paints each page of one layout in turn and checks that the salary sums are built once, on the
// layout's shared totals, and not again for each page.
TEST(ReportEngine, GroupSumsAreBuiltOncePerLayoutNotPerPage)
{
    // Painting every page of a layout must not walk all rows again for each page that prints a
    // sum: the running totals belong to the layout and are shared by its pages.
    QString error;
    Report r = fixture(&error);
    ASSERT_TRUE(r.isLoaded()) << qPrintable(error);
    ASSERT_TRUE(r.setData(QStringLiteral("hrdb"), staff()));
    QImage page(400, 600, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(50 / 0.0254));
    page.setDotsPerMeterY(qRound(50 / 0.0254));
    const Layout l = r.layout(&page);
    ASSERT_GE(l.pages.size(), 3);
    ASSERT_TRUE(l.totals);
    // The column index of BaseSalary in the rows the report holds, used as the key into the shared
    // sums.
    const int salary = r.rows().indexOf(QStringLiteral("BaseSalary"));
    const double *built = nullptr;
    for (int p = 0; p < l.pages.size(); ++p) {
        QPainter painter(&page);
        r.paintPage(painter, &page, l, p);
        painter.end();
        ASSERT_TRUE(l.totals->sums.contains(salary)) << "page " << p + 1;
        // The address of the sums after the first page is kept; every later page must show the
        // same one, or the sums were built again.
        if (!built)
            built = l.totals->sums[salary].constData();
        EXPECT_EQ(l.totals->sums[salary].constData(), built) << "rebuilt on page " << p + 1;
    }
}

// Checks that progress is called once per page with the page total, and that a callback returning
// false cancels the work.
TEST(ReportEngine, ProgressCountsThePagesAndACancelStopsTheWorkLeavingNoFile)
{
    QString error;
    Report r = fixture(&error);
    ASSERT_TRUE(r.isLoaded()) << qPrintable(error);
    ASSERT_TRUE(r.setData(QStringLiteral("hrdb"), staff()));
    QList<qint64> seen;
    qint64 pagesInAll = 0;
    // Returning true lets the work go on; done and total are counted in pages.
    r.setProgress([&](qint64 done, qint64 total) {
        seen << done;
        pagesInAll = total;
        return true;
    });
    QTemporaryDir dir;
    int pages = 0;
    ASSERT_TRUE(r.exportPdf(dir.filePath(QStringLiteral("all.pdf")), &error, &pages)) << qPrintable(error);
    EXPECT_FALSE(r.cancelled());
    EXPECT_EQ(pagesInAll, pages);
    // One call per page, with the last call reporting every page done.
    EXPECT_EQ(seen.size(), pages);
    EXPECT_EQ(seen.last(), pages);

    // Cancelled after the second page: printing stops there and says so.
    seen.clear();
    // Returns false once done reaches 2, so the work stops after the second page.
    r.setProgress([&](qint64 done, qint64) {
        seen << done;
        return done < 2;
    });
    QPdfWriter writer(dir.filePath(QStringLiteral("cut.pdf")));
    // A cancelled print returns 0 pages, and the progress callback is not called again after the
    // false answer.
    EXPECT_EQ(r.print(&writer), 0);
    EXPECT_TRUE(r.cancelled());
    EXPECT_EQ(seen, (QList<qint64>{1, 2}));

    // An Excel export cancelled on its way leaves no file, and a file it was to replace stays whole.
    const QString xlsx = dir.filePath(QStringLiteral("staff.xlsx"));
    QFile old(xlsx);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Cancels at the first progress call.
    r.setProgress([](qint64, qint64) { return false; });
    EXPECT_FALSE(r.exportXlsx(xlsx, &error));
    EXPECT_TRUE(r.cancelled());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    old.close();
    // The cancelled print still leaves cut.pdf, while the cancelled Excel export leaves only the
    // older staff.xlsx and no temporary beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("all.pdf"), QStringLiteral("cut.pdf"), QStringLiteral("staff.xlsx")}));
}

// Checks that the progress dialog belongs to the window that started the work, that its label
// counts the pages, and that its Cancel stops the work.
TEST(ReportEngine, WorkProgressShowsInTheWindowThatStartedTheWorkAndCancels)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    {
        // With the default delay, a single quick step shows no dialog at all.
        WorkProgress quick(QStringLiteral("Printing"), QStringLiteral("page"), &window);
        EXPECT_TRUE(quick.step(1, 10));
        EXPECT_EQ(quick.dialog(), nullptr) << "work of less than a second shows nothing";
    }
    // A delay of 0 shows the dialog at the first step.
    WorkProgress progress(QStringLiteral("Printing"), QStringLiteral("page"), &window, 0);
    EXPECT_TRUE(progress.step(3, 1134));
    ASSERT_NE(progress.dialog(), nullptr);
    EXPECT_EQ(progress.dialog()->parentWidget(), &window);
    EXPECT_TRUE(progress.dialog()->isVisible());
    // The total is printed with thousands grouping: 1134 shows as 1,134.
    EXPECT_TRUE(progress.dialog()->labelText().contains(QStringLiteral("page 3 of 1,134")))
        << qPrintable(progress.dialog()->labelText());
    // After Cancel in the dialog, the next step returns false and the progress reports itself
    // cancelled.
    progress.dialog()->cancel();
    EXPECT_FALSE(progress.step(4, 1134));
    EXPECT_TRUE(progress.cancelled());
}
