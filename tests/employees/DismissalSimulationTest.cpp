/*
 * Checks the dismissal amounts to the cent, first as a pure calculation and then through the
 * procedure that writes them into Tmp_Dismission_Simulation. The fixture adds two categories and
 * five employees; their starts, a missing start date and a missing category drive the procedure's
 * rows. It also fixes the work date at 30 September 2024 for the list's command. simulated() reads
 * the current connection's table as text lines, so the procedure must run on that same connection
 * first. The last tests show that each connection keeps its own rows, and that only an
 * administrator's command runs the procedure and prints its report.
 */
#include "DismissalSimulation.h"
#include "EmployeeActions.h"
#include "EmployeeFixture.h"
#include "RecordingEngine.h"
#include "TestPrompter.h"

#include <QThread>

using Db::Procedures::dismissalAmounts;
using Db::Procedures::DismissalAmounts;

// The amounts to the cent: the two worked examples, starts on 29 February, no start date, a start
// after the date.
TEST(DismissalSimulationAmounts, ToTheCent)
{
    struct Case {
        const char *name;
        qint64 baseUnits;
        QDate start, date;
        int years, months, days;
        const char *severance, *holiday, *total;
    };
    // This is the date of the worked examples and the fixture's work date.
    const QDate t(2024, 9, 30);
    // The expected severances fit base × (whole years + days since the last anniversary / days in
    // that year of service). For example, 120000 × (8 + 204/365) = 1027068.49, and 450000 × (5 +
    // 330/366) = 2655737.70, where the year of service holds 29 February. Holiday pay is base ×
    // days of the calendar year up to the date, both ends included, / days in that year: 120000 ×
    // 274/366 = 89836.07. The total adds severance and twice the holiday pay.
    const QList<Case> cases{
        {"eight years", 120000, QDate(2016, 3, 10), t, 8, 6, 20, "1027068.49", "89836.07", "1206740.63"},
        {"this year", 90000, QDate(2024, 7, 1), t, 0, 2, 29, "22438.36", "22622.95", "67684.26"},
        {"29 February, leap anniversary", 100000, QDate(2020, 2, 29), t, 4, 7, 1, "458630.14", "74863.39", "608356.92"},
        {"29 February, on 28 February", 100000, QDate(2020, 2, 29), QDate(2025, 2, 28), 5, 0, 0, "500000", "16164.38",
         "532328.76"},
        {"29 February, day after", 100000, QDate(2020, 2, 29), QDate(2025, 3, 1), 5, 0, 1, "500273.97", "16438.36", "533150.69"},
        {"leap year of service", 450000, QDate(2018, 11, 5), t, 5, 10, 25, "2655737.7", "336885.25", "3329508.2"},
        {"started that day", 200000, t, t, 0, 0, 0, "0", "546.45", "1092.9"},
        {"no category", 0, QDate(2016, 3, 10), t, 8, 6, 20, "0", "0", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DismissalAmounts> a = dismissalAmounts(Money::fromUnits(c.baseUnits), c.start, c.date);
        ASSERT_TRUE(a.has_value());
        // A start on 29 February reaches its anniversary on 28 February of a common year. So on 28
        // February 2025 the count is 5 years, 0 months, 0 days, and on 1 March it is 5, 0, 1.
        EXPECT_EQ(a->years, c.years);
        EXPECT_EQ(a->months, c.months);
        EXPECT_EQ(a->days, c.days);
        EXPECT_EQ(a->severance.toPlain(), QString::fromUtf8(c.severance));
        EXPECT_EQ(a->holidayPay.toPlain(), QString::fromUtf8(c.holiday));
        // Christmas pay is expected to equal holiday pay in every case.
        EXPECT_EQ(a->christmasPay, a->holidayPay);
        EXPECT_EQ(a->total.toPlain(), QString::fromUtf8(c.total));
    }
    // An invalid start date still yields amounts, with years empty and a zero total. A start after
    // the date yields no amounts at all.
    const std::optional<DismissalAmounts> none = dismissalAmounts(Money::fromUnits(120000), QDate(), t);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->years.has_value());
    EXPECT_TRUE(none->total.isZero());
    EXPECT_FALSE(dismissalAmounts(Money::fromUnits(120000), t.addDays(1), t).has_value());
}

class DismissalSimulationTest : public EmployeeFixture {
protected:
    void SetUp() override
    {
        EmployeeFixture::SetUp();
        // The inserts need the base fixture's database, so nothing runs when its setup failed or
        // skipped the test.
        if (HasFatalFailure() || IsSkipped())
            return;
        exec(QStringLiteral("INSERT INTO Category (ID, Name, BaseSalary) VALUES (4, 'Tecnico', 120000), (5, 'Auxiliar', 90000)"));
        addEmployee(60, "Joana Pires", 1, 4, 1, 0, QDate(2016, 3, 10), 0);
        addEmployee(61, "Luis Faria", 3, 5, 1, 0, QDate(2024, 7, 1), 0);
        addEmployee(62, "Marta Gomes", 3, 5, 1, 0, QDate(2024, 10, 1), 0); // starts after the date
        addEmployee(63, "Nuno Alves", 1, 4, 1, 0, QDate(2020, 1, 1), 0);
        // StartDate is set to NULL after the insert (and CategoryID below) to give one row without
        // a start date and one without a base salary.
        exec(QStringLiteral("UPDATE Employee SET StartDate = NULL WHERE ID = 63"));
        addEmployee(64, "Olga Cruz", 1, 4, 1, 0, QDate(2019, 1, 1), 0);
        exec(QStringLiteral("UPDATE Employee SET CategoryID = NULL WHERE ID = 64"));
        // ReportPath and WorkDate are process-wide and read by the list's command. TearDown clears
        // both so later tests do not inherit them.
        BasData::ReportPath = QStringLiteral(HR_REPORT_FOLDER);
        BasMain::WorkDate = QDate(2024, 9, 30);
    }
    void TearDown() override
    {
        BasData::ReportPath.clear();
        BasMain::WorkDate = QDate();
        EmployeeFixture::TearDown();
    }

    // Pass, Ponto, Years, BaseSalary, Severance, HolidayPay, ChristmasPay, Total as text.
    static QStringList simulated()
    {
        Db::Recordset rs;
        QString error;
        EXPECT_TRUE(Db::query(Db::SqlText(QStringLiteral("SELECT Pass, Ponto, Years, BaseSalary, Severance, HolidayPay, "
                                                         "ChristmasPay, Total FROM Tmp_Dismission_Simulation ORDER BY Pass")),
                              rs, &error, Db::Numbers::Exact))
            << qPrintable(error);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList parts;
            // Pass, Ponto and Years are read as text, with NULL as an empty string. This leaves
            // two spaces in the line of an employee without a start date.
            for (int c = 0; c < 3; ++c)
                parts << (rs.value(r, c).isNull() ? QString() : rs.value(r, c).toString());
            // The five money columns are read as plain decimals, which drop trailing zeros, as the
            // expected 2655737.7 shows.
            for (int c = 3; c < 8; ++c)
                parts << Money::fromDb(rs.value(r, c)).toPlain();
            out << parts.join(QLatin1Char(' '));
        }
        return out;
    }
};
HR_INSTANTIATE_ENGINES(DismissalSimulationTest);

// The procedure's rows: the worked examples, no start date, a start after the date, no category,
// and numbers without an employee.
TEST_P(DismissalSimulationTest, ProcedureFillsTheConnectionsTable)
{
    QString error;
    // Employee 62 starts after the date and 999 has no employee, so neither gets a row. Employee
    // 63 has no start date and gets zeros with empty years; 64 has no category and gets a base of
    // 0, with its years still counted.
    ASSERT_TRUE(Db::Procedures::UP_Do_Dismission_Simulation({60, 61, 62, 63, 64, 999}, QDate(2024, 9, 30), &error))
        << qPrintable(error);
    EXPECT_EQ(simulated(), (QStringList{"60 Ponto Central 8 120000 1027068.49 89836.07 89836.07 1206740.63",
                                        "61 Ponto Sul 0 90000 22438.36 22622.95 22622.95 67684.26",
                                        "63 Ponto Central  120000 0 0 0 0", "64 Ponto Central 5 0 0 0 0 0"}));
    // A second run replaces the rows.
    ASSERT_TRUE(Db::Procedures::UP_Do_Dismission_Simulation({61}, QDate(2024, 9, 30), &error)) << qPrintable(error);
    EXPECT_EQ(simulated(), QStringList{"61 Ponto Sul 0 90000 22438.36 22622.95 22622.95 67684.26"});
}

// Two connections (two workstations) each see only their own simulation.
TEST_P(DismissalSimulationTest, EachConnectionSeesOnlyItsOwnRows)
{
    QString error;
    ASSERT_TRUE(Db::Procedures::UP_Do_Dismission_Simulation({60}, QDate(2024, 9, 30), &error)) << qPrintable(error);
    QStringList other;
    bool otherOk = false;
    // The thread runs the procedure and the read on a connection of its own, so its rows stay
    // apart from those written above on this thread's connection.
    QThread *t = QThread::create([&] {
        QString e;
        otherOk = Db::Procedures::UP_Do_Dismission_Simulation({61, 64}, QDate(2024, 9, 30), &e);
        other = simulated();
        // The thread's connections are closed inside the thread, before it ends.
        Db::closeAllConnections();
    });
    t->start();
    t->wait();
    delete t;
    EXPECT_TRUE(otherOk);
    EXPECT_EQ(other, (QStringList{"61 Ponto Sul 0 90000 22438.36 22622.95 22622.95 67684.26", "64 Ponto Central 5 0 0 0 0 0"}));
    // This connection still holds only employee 60's row after the other thread's run.
    EXPECT_EQ(simulated(), QStringList{"60 Ponto Central 8 120000 1027068.49 89836.07 89836.07 1206740.63"});
    // The shared table of the schema stays empty.
    EXPECT_EQ(Db::scalar(Db::SqlText(Db::dialect().isPostgres()
                                         ? QStringLiteral("SELECT COUNT(*) FROM public.Tmp_Dismission_Simulation")
                                         : QStringLiteral("SELECT COUNT(*) FROM main.Tmp_Dismission_Simulation")))
                  .toInt(),
              0);
}

// The list's member: administrators only; it simulates the selection on the work date and prints
// the whole table.
TEST_P(DismissalSimulationTest, MemberIsForAdministratorsAndPrintsTheSelection)
{
    // CurrentUserIsAdmin is set only further down, so the first run goes as a non-administrator.
    logIn({});
    RecordingEngine engine;
    FrmEmployee &w = openList();
    w.LV->clearSelection();
    // Employees 60 to 62 are selected. Employee 62 starts after the work date, so the printed
    // report holds only 60 and 61.
    for (int id : {60, 61, 62})
        w.LV->selectionModel()->select(w.model()->index(w.model()->rowOf(id), 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    {
        TestPrompter p;
        WindowRegistry::run(QString(Cmd::EmployeeDoDismissSamulation));
        EXPECT_EQ(p.texts(), QStringList{"Permission denied"});
        EXPECT_EQ(p.shown.first().icon, MsgIcon::Critical);
        EXPECT_TRUE(engine.previews().isEmpty());
        // The procedure has not run: this connection holds no simulation table.
        Db::Recordset none;
        // The query must fail because the per-connection table was never created on this
        // connection. Postgres names its temporary schema pg_temp, and SQLite names it temp.
        EXPECT_FALSE(Db::query(Db::SqlText(QStringLiteral("SELECT * FROM ") +
                                           (Db::dialect().isPostgres() ? QStringLiteral("pg_temp.tmp_dismission_simulation")
                                                                       : QStringLiteral("temp.Tmp_Dismission_Simulation"))),
                               none));
    }
    BasSecurity::CurrentUserIsAdmin = true;
    TestPrompter p;
    WindowRegistry::run(QString(Cmd::EmployeeDoDismissSamulation));
    EXPECT_TRUE(p.texts().isEmpty()) << qPrintable(p.texts().join(QLatin1Char('|')));
    ASSERT_EQ(engine.previews().size(), 1);
    const RecordingEngine::Shown shown = engine.previews().first();
    EXPECT_TRUE(shown.templatePath.endsWith(QStringLiteral("Dismission_Samulation.Fr3")));
    EXPECT_TRUE(shown.hasLogo);
    // Columns are found by name in the recorded rows rather than by position.
    const int pass = shown.rows.indexOf(QStringLiteral("Pass"));
    const int total = shown.rows.indexOf(QStringLiteral("Total"));
    QStringList printed;
    for (const QVariantList &r : shown.rows.rows)
        printed << r.value(pass).toString() + QLatin1Char(' ') + Money::fromDb(r.value(total)).toPlain();
    EXPECT_EQ(printed, (QStringList{"60 1206740.63", "61 67684.26"}));
}
