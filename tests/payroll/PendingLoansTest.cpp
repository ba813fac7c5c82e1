// The pending-loans printout of a date range and chosen debt types.
#include "BasData.h"
#include "Clock.h"
#include "FixedClock.h"
#include "FrmPrintEmprestimo.h"
#include "LoanFixture.h"
#include "LoanStore.h"
#include "RecordingEngine.h"

#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The printout's rows as the report runner reads them: select list, " FROM ", source, condition.
Db::SqlText pendingLoans(const QDate &from, const QDate &to, const QList<int> &types)
{
    // Joins the report query's pieces as the report runner does, so the SQL tested here is the SQL
    // that gets printed.
    const BasReport::ReportQuery q = LoanStore::pendingLoansReport(from, to, types);
    return Db::SqlText(q.selectList + QStringLiteral(" FROM ") + q.source + QStringLiteral(" ")) + q.where;
}

// Adds one cash-shortage debt with three instalments to the loan fixture's data and points reports
// at the build's report folder.
class PendingLoansTest : public LoanFixture {
protected:
    void SetUp() override
    {
        LoanFixture::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER);
        // Employee 7: a cash shortage of 2 instalments in 2024 and one in 2025; employee 12's debt 40
        // has unpaid February and April 2024 (loans).
        run("INSERT INTO Falta (ID, EmployeeID, FaltaTypeID, Valor, Date, Periodo) VALUES (41, 7, 3, 1500000000, '2024-01-02', "
            "3)");
        // Unpaid instalments for February 2024, March 2024 and January 2025, with cent parts that
        // must survive summing: the first two add to 1,000,000,000.25.
        run("INSERT INTO FaltaDetails (FaltaID, Seq, DueMonthID, DueYearID, Paid, Valor) VALUES "
            "(41, 1, 2, 2024, 0, 500000000), (41, 2, 3, 2024, 0, 500000000.25), (41, 3, 1, 2025, 0, 499999999.75)");
    }
    void TearDown() override
    {
        // The report path is cleared before the base tear-down runs.
        BasData::ReportPath.clear();
        LoanFixture::TearDown();
    }
};

TEST_P(PendingLoansTest, SumsPerEmployeeAndTypeInsideTheRangeOnly)
{
    Db::Recordset rs;
    // February to December 2024, types 1 and 3. Employee 7 gets February plus March (500,000,000 +
    // 500,000,000.25), while January 2025 falls outside; Exact keeps the .25.
    ASSERT_TRUE(Db::query(pendingLoans({2024, 2, 1}, {2024, 12, 31}, {1, 3}), rs, nullptr, Db::Numbers::Exact));
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.value(0, "ID").toInt(), 12); // type 1 first
    EXPECT_EQ(Money::fromDb(rs.value(0, "FaltaAmount")), Money::fromUnits(600000));
    EXPECT_EQ(rs.value(1, "ID").toInt(), 7);
    EXPECT_EQ(Money::fromDb(rs.value(1, "FaltaAmount")), Money::fromCents(100000000025));

    // A one-day range on 1 March still catches March's instalment alone, 500,000,000.25.
    ASSERT_TRUE(Db::query(pendingLoans({2024, 3, 1}, {2024, 3, 1}, {3}), rs, nullptr, Db::Numbers::Exact));
    ASSERT_EQ(rs.rowCount(), 1); // an instalment is dated on its month's first day
    EXPECT_EQ(Money::fromDb(rs.value(0, "FaltaAmount")), Money::fromCents(50000000025));
    ASSERT_TRUE(Db::query(pendingLoans({2024, 12, 31}, {2024, 1, 1}, {1, 3}), rs));
    EXPECT_EQ(rs.rowCount(), 0); // reversed dates: empty
}

TEST_P(PendingLoansTest, OkAsksForATypeThenPrintsTheChosenTemplate)
{
    // The fixed clock makes 20 June 2024 today, and the window takes its from date from it.
    const FixedClock clock(QDateTime(QDate(2024, 6, 20), QTime(9, 0)));
    RecordingEngine engine;
    TestPrompter prompts;
    FrmPrintEmprestimo w;
    ASSERT_TRUE(w.Prepare());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(w.DtFrom->date(), QDate(2024, 6, 20));
    EXPECT_FALSE(w.opta->isChecked() || w.optb->isChecked());
    // With no type selected, OK only prompts: no preview is made, and the button stays usable.
    w.Command1_Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("select at least one type")});
    EXPECT_TRUE(engine.previews().isEmpty());
    EXPECT_TRUE(w.Command1->isEnabled());

    // Selects the first and third list entries, with a range wide enough to cover every
    // instalment.
    w.Lst->item(0)->setSelected(true);
    w.Lst->item(2)->setSelected(true);
    w.DtFrom->setDate({2024, 1, 1});
    w.DtTo->setDate({2025, 12, 31});
    // The cases run in order and a radio choice persists between them. With no option the D
    // template prints, then opta prints C, then optb prints D again.
    const struct {
        QRadioButton *option;
        const char *templ;
    } cases[] = {{nullptr, "Emprestimo_D.fr3"}, {w.opta, "Emprestimo_C.fr3"}, {w.optb, "Emprestimo_D.fr3"}};
    for (const auto &c : cases) {
        if (c.option)
            c.option->setChecked(true);
        // The engine is cleared before each click so that exactly one preview per case is counted.
        engine.clear();
        w.Command1_Click();
        ASSERT_EQ(engine.previews().size(), 1) << c.templ;
        EXPECT_TRUE(engine.previews()[0].templatePath.endsWith(QString::fromLatin1(c.templ)));
        EXPECT_EQ(engine.previews()[0].rows.rows.size(), 2);
        EXPECT_TRUE(engine.previews()[0].hasLogo);
    }
    // Saves a screenshot only when the environment names a directory.
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        w.show();
        w.grab().save(dir + QStringLiteral("/FrmPrintEmprestimo.png"));
    }
}

TEST_P(PendingLoansTest, CorlanthSpeaksItsOwnWords)
{
    // Switching the edition changes both the window title and the prompt wording.
    setEdition(Edition::Corlanth);
    TestPrompter prompts;
    FrmPrintEmprestimo w;
    ASSERT_TRUE(w.Prepare());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Impressão"));
    w.Command1_Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Selecionar pelo menos um tipo")});
    if (const QString dir = qEnvironmentVariable("HR_SCREENSHOT_DIR"); !dir.isEmpty()) {
        w.show();
        w.grab().save(dir + QStringLiteral("/FrmPrintEmprestimo-corlanth.png"));
    }
}

HR_INSTANTIATE_ENGINES(PendingLoansTest);

} // namespace

// hr-report renders the three loan templates over the demonstration company.
#include "Demo.h"
#include "Format.h"
#include "Migrations.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs the report tool on a template, database and query to make a PDF, then extracts the PDF's
// text with its layout kept. If either process fails or exceeds 300000 ms, a failure is recorded
// and an empty string is returned.
QString renderText(const QString &templ, const QString &database, const QString &query, const QString &pdf)
{
    QProcess tool;
    tool.start(QStringLiteral(HR_REPORT_TOOL), {QStringLiteral(HR_REPORT_FOLDER "/") + templ, pdf, QStringLiteral("--db"),
                                                database, QStringLiteral("--sql"), query});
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

// A plain database fixture; the test builds its own demonstration data.
class PendingLoansTemplates : public DbTest {};

TEST_P(PendingLoansTemplates, RenderOverTheDemoWithAnEmployeeNumberAndAnAmount)
{
    QString error;
    ASSERT_TRUE(Db::migrate(&error)) << qPrintable(error);
    // A fixed seed and date make the demonstration data repeatable.
    Db::Demo::Options o;
    o.employees = 120;
    o.seed = 1;
    o.today = QDate(2024, 3, 15);
    o.operatorPassword = QStringLiteral("demo-operators");
    ASSERT_TRUE(Db::Demo::generate(o, &error)) << qPrintable(error);
    Db::Recordset rs;
    // Totals each debt's instalments together with its employee. The first row, by FaltaID, is the
    // debt the debit note prints.
    ASSERT_TRUE(Db::query("SELECT d.FaltaID, f.EmployeeID, SUM(d.Valor) FROM FaltaDetails d JOIN Falta f ON f.ID = d.FaltaID "
                          "GROUP BY d.FaltaID, f.EmployeeID ORDER BY d.FaltaID",
                          rs));
    ASSERT_GT(rs.rowCount(), 0);
    const int falta = rs.value(0, 0).toInt();
    const QString employee = rs.value(0, 1).toString();
    // Formatted with the templates' "#,##0.00" pattern so the string can be found in the extracted
    // PDF text.
    const QString noteTotal = Reports::formatValue(rs.value(0, 2), QStringLiteral("#,##0.00"));
    // The pending-loans select list, built with an empty range and no types, applied directly to
    // the B view for types 1 to 3 and grouped and ordered for the printout.
    const QString modelQuery =
        LoanStore::pendingLoansReport({}, {}, {}).selectList +
        QStringLiteral(" FROM VwEmployeesWithPendingLoan_B WHERE FaltaTypeID IN (1,2,3) GROUP BY ID, Name, "
                       "Ponto, FaltaTypeID, FaltaTypeName, CategoryName ORDER BY FaltaTypeID, Ponto, Name");
    // The total of every pending portion and the lowest employee ID. Both must appear in each loan
    // template's output.
    ASSERT_TRUE(
        Db::query(Db::SqlText(QStringLiteral("SELECT SUM(PortionAmount), MIN(ID) FROM VwEmployeesWithPendingLoan_B")), rs));
    const QString pendingTotal = Reports::formatValue(rs.value(0, 0), QStringLiteral("#,##0.00"));
    const QString pendingEmployee = rs.value(0, 1).toString();
    // The test's connections are closed before the separate tool process opens the same database.
    Db::closeAllConnections();
    QTemporaryDir dir;
    const QString db = TestDatabase::commandLineTarget(m_target);
    const QString note = renderText(QStringLiteral("Nota de debito.fr3"), db,
                                    QStringLiteral("SELECT * FROM VwFaltaDetail WHERE FaltaID = %1 ORDER BY Seq, ID").arg(falta),
                                    dir.filePath(QStringLiteral("n.pdf")));
    EXPECT_TRUE(note.contains(employee)) << qPrintable(note);
    EXPECT_TRUE(note.contains(noteTotal)) << qPrintable(noteTotal);
    // Both templates render the same query into the same PDF path, one after the other.
    for (const char *templ : {"Emprestimo_C.fr3", "Emprestimo_D.fr3"}) {
        const QString text = renderText(QString::fromLatin1(templ), db, modelQuery, dir.filePath(QStringLiteral("m.pdf")));
        EXPECT_TRUE(text.contains(pendingEmployee)) << templ;
        EXPECT_TRUE(text.contains(pendingTotal)) << templ << " " << qPrintable(pendingTotal);
    }
}

HR_INSTANTIATE_ENGINES(PendingLoansTemplates);

} // namespace
