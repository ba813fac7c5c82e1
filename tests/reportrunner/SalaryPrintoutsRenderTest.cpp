// The salary printouts' templates over the demonstration company's salary month: each PDF holds
// an employee's number and his net pay (or sales bonus) in full, the map and the bank list their
// total, and the payslips one page per employee.
#include "Db.h"
#include "Demo.h"
#include "Format.h"
#include "Migrations.h"
#include "TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int Month = 5, Year = 2024; // the month before the demonstration's day

QString money(const QVariant &v)
{
    return Reports::formatValue(v, QStringLiteral("#,##0.00"));
}

// The PDF's text, pages separated by form feeds; empty (with a failure) when it cannot be made.
QString render(const QString &database, const QString &templ, const QString &sql, const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral(HR_REPORT_TOOL), {QStringLiteral(HR_REPORT_FOLDER "/") + templ, pdf, QStringLiteral("--db"),
                                                database, QStringLiteral("--sql"), sql});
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

struct Expected {
    Expected(QString t, QString q, QString column, bool withTotal, bool pages)
        : templ(std::move(t)), sql(std::move(q)), valueColumn(std::move(column)), total(withTotal), pagePerRow(pages)
    {
    }
    QString templ;
    QString sql;
    QString valueColumn; // the amount printed beside each employee
    bool total;          // the sum of that column is printed
    bool pagePerRow;
    QStringList numbers, amounts;
    QString sum;
    int rows = 0;
};

// What the database says the printout must show.
void fill(Expected &e)
{
    Db::Recordset rs;
    ASSERT_TRUE(Db::query(e.sql, rs));
    ASSERT_GT(rs.rowCount(), 1) << qPrintable(e.templ);
    e.rows = rs.rowCount();
    double sum = 0;
    for (int r = 0; r < rs.rowCount(); ++r) {
        e.numbers << rs.value(r, QStringLiteral("EmployeeID")).toString();
        e.amounts << money(rs.value(r, e.valueColumn));
        sum += rs.value(r, e.valueColumn).toDouble();
    }
    e.sum = money(sum);
}

} // namespace

class SalaryPrintoutsRenderTest : public DbTest {};
HR_INSTANTIATE_ENGINES(SalaryPrintoutsRenderTest);

TEST_P(SalaryPrintoutsRenderTest, EachTemplatePrintsTheDemonstrationMonth)
{
    QString error;
    ASSERT_TRUE(Db::migrate(&error)) << qPrintable(error);
    Db::Demo::Options o;
    o.employees = 120;
    o.today = QDate(2024, 6, 20);
    o.operatorPassword = QStringLiteral("demo-operators");
    ASSERT_TRUE(Db::Demo::generate(o, &error)) << qPrintable(error);
    // The branch with the most employees paid through a bank.
    const int branch = Db::scalar(Db::SqlText(QStringLiteral("SELECT PontoID FROM VwSalary WHERE MonthID = ? AND YearID = ? AND "
                                                             "COALESCE(Banco, '') <> '' GROUP BY PontoID ORDER BY COUNT(*) DESC, "
                                                             "PontoID") +
                                                  Db::dialect().limit(1),
                                              {Month, Year}))
                           .toInt();
    ASSERT_GT(branch, 0);
    const QString month = QStringLiteral(" PontoID = %1 AND MonthID = %2 AND YearID = %3").arg(branch).arg(Month).arg(Year);
    QList<Expected> cases = {
        {"Salary.fr3", "SELECT * FROM VwSalary WHERE" + month, "NETUSD", true, false},
        {"Recibo de salario.fr3", "SELECT * FROM VwSalary WHERE" + month, "NETUSD", false, true},
        {"EmpBankAccNum.fr3", "SELECT * FROM VwSalary WHERE" + month + " AND COALESCE(Banco, '') <> ''", "NETUSD", true, false},
        {"Bonus of monthly sale.FR3", "SELECT * FROM VwBonusOfSale WHERE" + month, "Bonus", true, false},
        {"Salary_To_Excel.fr3", "SELECT * FROM VwSalary WHERE" + month, "NETUSD", true, false},
    };
    for (Expected &e : cases)
        fill(e);
    Db::closeAllConnections(); // SQLite: let the tool read the file on its own
    QTemporaryDir dir;
    for (const Expected &e : cases) {
        const QString text =
            render(TestDatabase::commandLineTarget(m_target), e.templ, e.sql, dir.filePath(QStringLiteral("p.pdf")));
        ASSERT_FALSE(text.isEmpty()) << qPrintable(e.templ);
        // Every employee's number and amount, in full (names may end in "…", numbers never do).
        for (int i = 0; i < e.rows; ++i) {
            EXPECT_TRUE(text.contains(e.numbers[i])) << qPrintable(e.templ) << " " << qPrintable(e.numbers[i]);
            EXPECT_TRUE(text.contains(e.amounts[i])) << qPrintable(e.templ) << " " << qPrintable(e.amounts[i]);
        }
        if (e.total) {
            EXPECT_TRUE(text.contains(e.sum)) << qPrintable(e.templ) << " total " << qPrintable(e.sum);
        }
        if (e.pagePerRow) {
            const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
            int printed = 0;
            for (const QString &p : pages)
                if (!p.trimmed().isEmpty())
                    ++printed;
            EXPECT_EQ(printed, e.rows);
            // Each page names its employee and his net pay.
            for (int i = 0; i < std::min<int>(e.rows, printed); ++i)
                EXPECT_TRUE(pages[i].contains(QStringLiteral("Net pay"))) << i;
        }
    }
}
