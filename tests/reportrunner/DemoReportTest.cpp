// The shipped employee list over the demonstration company: every total prints in full.
#include "Db.h"
#include "Demo.h"
#include "Format.h"
#include "Migrations.h"
#include "TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kTemplate = QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3");
const QString kQuery = QStringLiteral("SELECT * FROM VwEmp");
const char *const kMoney[] = {"BaseSalary", "Premio", "Bonus", "Transport", "DebitValue"};

// One line of the printed list: a branch's footer or the list's summary, with its totals.
struct TotalsLine {
    QString caption; // "Sede: 52 employee(s)", "All branches: 120 employee(s)"
    QStringList amounts;
};

QString money(const QVariant &v)
{
    return Reports::formatValue(v, QStringLiteral("#,##0.00"));
}

// The totals as the database sums them, per branch and for the whole list.
QList<TotalsLine> totalsBySql()
{
    QString sums;
    for (const char *column : kMoney)
        sums += QStringLiteral(", SUM(%1)").arg(QLatin1String(column));
    QList<TotalsLine> out;
    Db::Recordset rs;
    EXPECT_TRUE(Db::query(QStringLiteral("SELECT Ponto, COUNT(*)") + sums + QStringLiteral(" FROM (") + kQuery +
                              QStringLiteral(") AS q GROUP BY Ponto ORDER BY Ponto"),
                          rs));
    for (int r = 0; r < rs.rowCount(); ++r) {
        TotalsLine line{QStringLiteral("%1: %2 employee(s)").arg(rs.value(r, 0).toString()).arg(rs.value(r, 1).toInt()), {}};
        for (int c = 2; c < rs.fieldCount(); ++c)
            line.amounts << money(rs.value(r, c));
        out << line;
    }
    EXPECT_TRUE(
        Db::query(QStringLiteral("SELECT COUNT(*)") + sums + QStringLiteral(" FROM (") + kQuery + QStringLiteral(") AS q"), rs));
    if (rs.rowCount() == 1) {
        TotalsLine all{QStringLiteral("All branches: %1 employee(s)").arg(rs.value(0, 0).toInt()), {}};
        for (int c = 1; c < rs.fieldCount(); ++c)
            all.amounts << money(rs.value(0, c));
        out << all;
    }
    return out;
}

// Renders the list with hr-report and gives the PDF's text; empty (with a failure) when it cannot.
QString renderList(const QString &database, const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral(HR_REPORT_TOOL),
               {kTemplate, pdf, QStringLiteral("--db"), database, QStringLiteral("--sql"), kQuery});
    if (!tool.waitForFinished(300000) || tool.exitCode() != 0) {
        ADD_FAILURE() << "hr-report: " << tool.readAllStandardError().toStdString();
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

// Every totals line is printed, with each of its amounts in full on the same line.
void expectTotals(const QString &text, const QList<TotalsLine> &totals)
{
    ASSERT_FALSE(totals.isEmpty());
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const TotalsLine &t : totals) {
        QString printed;
        for (const QString &l : lines)
            if (l.contains(t.caption))
                printed = l;
        ASSERT_FALSE(printed.isEmpty()) << qPrintable(t.caption);
        for (const QString &amount : t.amounts)
            EXPECT_TRUE(printed.contains(amount)) << qPrintable(amount) << " in " << qPrintable(printed);
        EXPECT_FALSE(printed.contains(QStringLiteral("…"))) << qPrintable(printed);
    }
}

Db::Demo::Options demo(int employees)
{
    Db::Demo::Options o;
    o.employees = employees;
    o.seed = 1;
    o.today = QDate(2024, 3, 15);
    o.operatorPassword = QStringLiteral("demo-operators");
    return o;
}

} // namespace

class DemoReportTest : public DbTest {};
HR_INSTANTIATE_ENGINES(DemoReportTest);

TEST_P(DemoReportTest, EmployeesMainListPrintsEveryTotalInFull)
{
    QString error;
    ASSERT_TRUE(Db::migrate(&error)) << qPrintable(error);
    ASSERT_TRUE(Db::Demo::generate(demo(120), &error)) << qPrintable(error);
    const QList<TotalsLine> totals = totalsBySql();
    Db::closeAllConnections(); // SQLite: let the tool read the file on its own
    QTemporaryDir dir;
    const QString text = renderList(TestDatabase::commandLineTarget(m_target), dir.filePath(QStringLiteral("list.pdf")));
    expectTotals(text, totals);
}

// A company large enough that its salaries total above a billion (the smallest such demonstration
// company, to keep the suite quick): those totals still print in full (one engine; the engines
// differ in nothing the printout sees).
TEST(DemoReport, TotalsAboveABillionPrintInFull)
{
    QString error;
    const Db::DbTarget target = TestDatabase::create(Db::Engine::SQLite, &error);
    ASSERT_FALSE(target.path.isEmpty()) << qPrintable(error);
    ASSERT_TRUE(Db::migrate(&error)) << qPrintable(error);
    ASSERT_TRUE(Db::Demo::generate(demo(6000), &error)) << qPrintable(error);
    const QList<TotalsLine> totals = totalsBySql();
    ASSERT_FALSE(totals.isEmpty());
    // "1,234,567,890.12": ten digits before the point.
    EXPECT_GE(totals.last().amounts.first().count(QLatin1Char(',')), 3) << "a total above a billion";
    Db::closeAllConnections();
    QTemporaryDir dir;
    const QString text = renderList(TestDatabase::commandLineTarget(target), dir.filePath(QStringLiteral("list.pdf")));
    expectTotals(text, totals);
    TestDatabase::drop(target);
}
