// The functions that the programs' SQL texts call, on both engines and with the same answers.
#include "Db.h"
#include "ServerObjects.h"
#include "TestDatabase.h"

#include <QThread>
#include <cmath>

using namespace Db;

class ServerFunctionsTest : public DbTest {};
// Each test of this fixture is instantiated through HR_INSTANTIATE_ENGINES, so the same cases run
// for each engine it sets up.
HR_INSTANTIATE_ENGINES(ServerFunctionsTest);

namespace {

// An invalid QVariant stands for SQL NULL in the tables below.
QVariant nullText()
{
    // A null QVariant that still carries the QString type, so a bound parameter becomes a NULL of
    // text type.
    return QVariant(QMetaType(QMetaType::QString));
}

// A nullopt in minutes means the function must answer NULL.
struct TimDiffCase {
    QVariant from, to;
    std::optional<double> minutes;
};

// A nullptr date or unit is bound as NULL, and a nullopt span means the function must answer NULL.
struct DateDiffCase {
    const char *date;
    const char *unit;
    const char *asOf;
    std::optional<int> span;
};

} // namespace

TEST_P(ServerFunctionsTest, FnTimDiffGivesMinutesFromTheFirstTimeToTheSecond)
{
    // Seconds and a date part are accepted: 08:00:30 to 08:01 is 30 s, which is 0.5 minutes. An
    // empty string, malformed text such as 8h00 and out-of-range times such as 25:00 or 08:60 must
    // give NULL, not an error.
    const TimDiffCase cases[] = {
        {QStringLiteral("08:00"), QStringLiteral("12:00"), 240},
        {QStringLiteral("12:00"), QStringLiteral("08:00"), -240}, // negative, not wrapped round midnight
        {QStringLiteral("14:00"), QStringLiteral("14:00"), 0},
        {QStringLiteral("8:05"), QStringLiteral("08:10"), 5},
        {QStringLiteral("23:59"), QStringLiteral("00:00"), -1439},
        {QStringLiteral("08:00:30"), QStringLiteral("08:01"), 0.5},
        {QStringLiteral("2024-02-29 07:55:00"), QStringLiteral("2024-02-29 09:25:00"), 90},
        {nullText(), QStringLiteral("08:00"), std::nullopt},
        {QStringLiteral("08:00"), nullText(), std::nullopt},
        {nullText(), nullText(), std::nullopt},
        {QStringLiteral(""), QStringLiteral("08:00"), std::nullopt},
        {QStringLiteral("8h00"), QStringLiteral("09:00"), std::nullopt},
        {QStringLiteral("25:00"), QStringLiteral("09:00"), std::nullopt},
        {QStringLiteral("08:60"), QStringLiteral("09:00"), std::nullopt},
    };
    for (const TimDiffCase &c : cases) {
        const QString label = c.from.toString() + QStringLiteral(" -> ") + c.to.toString();
        QString error;
        const QVariant v = scalar(SqlText(QStringLiteral("SELECT FnTimDiff(?, ?)"), {c.from, c.to}), &error);
        // A statement error stops the test at once, so an expected NULL has to come from the
        // function itself and not from a failed query.
        ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
        if (!c.minutes) {
            EXPECT_TRUE(v.isNull()) << qPrintable(label) << " gave " << qPrintable(v.toString());
            continue;
        }
        ASSERT_FALSE(v.isNull()) << qPrintable(label);
        // A tolerance is used because times with seconds give fractional minutes.
        EXPECT_NEAR(v.toDouble(), *c.minutes, 1e-9) << qPrintable(label);
    }
}

TEST_P(ServerFunctionsTest, RequiredHoursOfEveryScheduleRowAreRecomputedFromItsTimes)
{
    ASSERT_TRUE(exec("INSERT INTO \"group\" (ID, Name) VALUES (1, 'Normal')").ok);
    // Day 1 has no times but a stale 5, so the update must overwrite it with 0 through the
    // COALESCE defaults.
    ASSERT_TRUE(exec("INSERT INTO Schedule (GroupID, DayID, In1, Out1, In2, Out2, Periodo, WorkingTimes) VALUES "
                     "(1, 1, NULL, NULL, NULL, NULL, 0, 5),"
                     "(1, 2, '08:00', '12:00', '14:00', '18:00', 2, 0),"
                     "(1, 3, '08:00', '12:30', NULL, NULL, 1, 0),"
                     "(1, 4, '07:45', '12:00', '13:00', '16:30', 2, 0)")
                    .ok);
    // The day editor's statement, without the dbo. prefix.
    QString error;
    // FnTimDiff gives minutes, so the sum divided by 60 is hours. For day 4, 07:45 to 12:00 is 255
    // minutes and 13:00 to 16:30 is 210, so 465 / 60 = 7.75.
    const Result r =
        exec("UPDATE Schedule SET WorkingTimes = (COALESCE(FnTimDiff(In1, Out1), 0) + COALESCE(FnTimDiff(In2, Out2), 0)) / 60");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    Recordset rs;
    ASSERT_TRUE(query("SELECT DayID, WorkingTimes FROM Schedule ORDER BY DayID", rs));
    ASSERT_EQ(rs.rowCount(), 4);
    EXPECT_DOUBLE_EQ(rs.value(0, "WorkingTimes").toDouble(), 0);
    EXPECT_DOUBLE_EQ(rs.value(1, "WorkingTimes").toDouble(), 8);
    EXPECT_DOUBLE_EQ(rs.value(2, "WorkingTimes").toDouble(), 4.5); // half hours are kept
    EXPECT_DOUBLE_EQ(rs.value(3, "WorkingTimes").toDouble(), 7.75);
}

TEST_P(ServerFunctionsTest, FnDateDiffCountsWholeYearsMonthsAndDays)
{
    // A year or month counts only once its anniversary is reached: 2000-01-15 to 2024-01-14 is 23
    // years, one day short of 24. The "m" case expects 1, not NULL, so the unit is matched without
    // regard to case. The 2024-01-10 "Y" case expects 0, so a partial negative span gives 0 rather
    // than -1.
    const DateDiffCase cases[] = {
        {"2000-01-15", "Y", "2024-01-14", 23},
        {"2000-01-15", "Y", "2024-01-15", 24},
        {"2000-01-15", "M", "2000-02-14", 0},
        {"2000-01-15", "M", "2000-02-15", 1},
        {"2000-01-15", "D", "2000-02-15", 31},
        // Month ends: the anniversary of the 31st in a shorter month is that month's last day.
        {"2023-01-31", "M", "2023-02-27", 0},
        {"2023-01-31", "M", "2023-02-28", 1},
        {"2024-01-31", "M", "2024-02-28", 0},
        {"2024-01-31", "M", "2024-02-29", 1},
        {"2024-01-31", "M", "2024-04-30", 3},
        {"2024-01-31", "m", "2024-03-30", 1},
        {"2023-12-31", "M", "2024-12-31", 12},
        // Leap days.
        {"2000-02-29", "Y", "2001-02-28", 1},
        {"2000-02-29", "Y", "2004-02-28", 3},
        {"2000-02-29", "Y", "2004-02-29", 4},
        {"2023-02-28", "D", "2023-03-01", 1},
        {"2024-02-28", "D", "2024-03-01", 2},
        {"2023-03-01", "D", "2024-03-01", 366},
        // A date after the reference day gives a negative span.
        {"2025-01-01", "Y", "2024-01-01", -1},
        {"2024-03-31", "M", "2024-02-29", -1},
        {"2024-01-10", "D", "2024-01-01", -9},
        {"2024-01-10", "Y", "2024-01-01", 0},
        // NULLs and an unknown unit.
        {nullptr, "Y", "2024-01-01", std::nullopt},
        {"2024-01-01", nullptr, "2024-01-01", std::nullopt},
        {"2024-01-01", "W", "2024-02-01", std::nullopt},
    };
    for (const DateDiffCase &c : cases) {
        // Dates are bound as QDate values, not text, and a nullptr becomes a typed NULL.
        const QVariant date = c.date ? QVariant(QDate::fromString(QString::fromLatin1(c.date), Qt::ISODate)) : nullText();
        const QVariant unit = c.unit ? QVariant(QString::fromLatin1(c.unit)) : nullText();
        const QDate asOf = QDate::fromString(QString::fromLatin1(c.asOf), Qt::ISODate);
        const QString label = QStringLiteral("%1 %2 %3")
                                  .arg(QString::fromLatin1(c.date ? c.date : "NULL"),
                                       QString::fromLatin1(c.unit ? c.unit : "NULL"), QString::fromLatin1(c.asOf));
        QString error;
        const QVariant v = scalar(SqlText(QStringLiteral("SELECT Fn_DateDiff(?, ?, ?)"), {date, unit, asOf}), &error);
        ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
        if (!c.span) {
            EXPECT_TRUE(v.isNull()) << qPrintable(label) << " gave " << qPrintable(v.toString());
            continue;
        }
        ASSERT_FALSE(v.isNull()) << qPrintable(label);
        EXPECT_EQ(v.toInt(), *c.span) << qPrintable(label);
        // The C++ arithmetic answers the same.
        EXPECT_EQ(ServerObjects::dateDiff(date.toDate(), unit.toString(), asOf), c.span) << qPrintable(label);
    }
}

TEST_P(ServerFunctionsTest, FnDateDiffWithoutReferenceCountsToTodayOnStoredDates)
{
    // The full employee map's select list, over a stored column.
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(exec("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1)").ok);
    ASSERT_TRUE(exec(SqlText("INSERT INTO Employee (ID, Name, PontoID, BirthDate, StartDate) VALUES (7, 'Ana', 1, ?, ?)",
                             {today.addYears(-30), today.addDays(-40)}))
                    .ok);
    Recordset rs;
    QString error;
    // Without a third argument the span runs to the current date. EndDate is never inserted, so
    // its span must be NULL.
    ASSERT_TRUE(query("SELECT Fn_DateDiff(BirthDate,'Y') AS Idade, Fn_DateDiff(StartDate,'Y') AS Years, "
                      "Fn_DateDiff(StartDate,'M') AS Months, Fn_DateDiff(StartDate,'D') AS Days, "
                      "Fn_DateDiff(EndDate,'D') AS Never FROM Employee",
                      rs, &error))
        << qPrintable(error);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.value(0, "Idade").toInt(), 30);
    EXPECT_EQ(rs.value(0, "Years").toInt(), 0);
    // The expected months come from the C++ dateDiff, because 40 days back may cross one month
    // anniversary or none, depending on today's date.
    EXPECT_EQ(rs.value(0, "Months").toInt(), *ServerObjects::dateDiff(today.addDays(-40), QStringLiteral("M"), today));
    EXPECT_EQ(rs.value(0, "Days").toInt(), 40);
    EXPECT_TRUE(rs.value(0, "Never").isNull());
}

TEST_P(ServerFunctionsTest, ActualMembersCountsTheBranchsActiveEmployeesOfTheCategory)
{
    ASSERT_TRUE(exec("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Norte', 0)").ok);
    ASSERT_TRUE(
        exec("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Operador', 100), (2, 'Gerente', 500), (3, 'Vazia', 0)").ok);
    // Branch 1, category 1: two counted, one inactive, one dismissed; branch 2: one; category 2 at branch 1: one.
    ASSERT_TRUE(exec("INSERT INTO Employee (ID, Name, PontoID, CategoryID, Active, Despedido) VALUES "
                     "(1, 'A', 1, 1, 1, 0), (2, 'B', 1, 1, 1, 0), (3, 'C', 1, 1, 0, 0), (4, 'D', 1, 1, 0, 1),"
                     "(5, 'E', 2, 1, 1, 0), (6, 'F', 1, 2, 1, 0), (7, 'G', 1, NULL, 1, 0)")
                    .ok);
    // Category 3 has no row at all, and branch 2 has none for category 2. The branch query and the
    // view below rely on these gaps.
    ASSERT_TRUE(exec("INSERT INTO Ponto_Category (PontoID, CategoryID, MaxAllowed) VALUES (1, 1, 3), (2, 1, 1), (1, 2, 0)").ok);

    struct Case {
        QVariant ponto, category;
        int members;
    };
    // Only employees with the given branch and category, Active 1 and Despedido 0 are counted:
    // branch 1, category 1 counts A and B but not inactive C or dismissed D. Branch 9, the empty
    // category 3 and NULL arguments must read as 0.
    const Case cases[] = {{1, 1, 2}, {2, 1, 1}, {1, 2, 1},          {2, 2, 0},
                          {1, 3, 0}, {9, 1, 0}, {nullText(), 1, 0}, {1, nullText(), 0}};
    for (const Case &c : cases) {
        QString error;
        const QVariant v = scalar(SqlText("SELECT ActualMembers(?, ?)", {c.ponto, c.category}), &error);
        ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
        EXPECT_EQ(v.toInt(), c.members) << qPrintable(c.ponto.toString()) << "/" << qPrintable(c.category.toString());
    }

    // The branch manager's statement: categories of branch 1 with actual and allowed staff.
    Recordset rs;
    QString error;
    // The correlated subquery gives NULL where branch 1 has no row for the category, as for
    // category 3.
    ASSERT_TRUE(query("SELECT ID, Name, ActualMembers(1, ID) AS ActualMembers, (SELECT MaxAllowed FROM Ponto_Category "
                      "WHERE PontoID = 1 AND CategoryID = Category.ID) AS test FROM Category ORDER BY ID",
                      rs, &error))
        << qPrintable(error);
    ASSERT_EQ(rs.rowCount(), 3);
    EXPECT_EQ(rs.value(0, "ActualMembers").toInt(), 2);
    EXPECT_EQ(rs.value(0, "test").toInt(), 3);
    EXPECT_TRUE(rs.value(2, "test").isNull());

    // VwPontoDetail counts the same way; diff is the allowed less the actual staff.
    ASSERT_TRUE(query("SELECT ID, CategoryID, MaxAllowed, ActualMembers, diff, ActualMembers(ID, CategoryID) AS Fn "
                      "FROM VwPontoDetail ORDER BY ID, CategoryID",
                      rs, &error))
        << qPrintable(error);
    // Six rows agrees with one row per branch and category pair: two branches by three categories.
    ASSERT_EQ(rs.rowCount(), 6);
    for (int r = 0; r < rs.rowCount(); ++r)
        EXPECT_EQ(rs.value(r, "ActualMembers").toInt(), rs.value(r, "Fn").toInt()) << r;
    EXPECT_EQ(rs.value(0, "diff").toInt(), 1);  // branch 1, category 1: 3 allowed, 2 actual
    EXPECT_EQ(rs.value(1, "diff").toInt(), -1); // branch 1, category 2: 0 allowed, 1 actual
    EXPECT_TRUE(rs.value(2, "MaxAllowed").isNull());
    EXPECT_EQ(rs.value(2, "diff").toInt(), 0);
    EXPECT_EQ(rs.value(3, "diff").toInt(), 0); // branch 2, category 1: 1 allowed, 1 actual
    // Among branches 1 and 2 and categories 1 and 2, only branch 1, category 2 has more staff than
    // allowed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VwPontoDetail WHERE ID IN (1, 2) AND CategoryID IN (1, 2) AND diff < 0").toInt(), 1);
}

TEST_P(ServerFunctionsTest, FunctionsExistOnEveryNewConnection)
{
    bool ok = false;
    QString error;
    // The queries run on a thread created just for them, so they go through connections that
    // thread opens, and the functions must be present there too.
    QThread *t = QThread::create([&] {
        // The && chain stops at the first wrong answer, leaving ok false.
        ok = scalar("SELECT FnTimDiff('08:00', '09:30')", &error).toDouble() == 90 &&
             scalar("SELECT Fn_DateDiff('2020-01-01', 'Y', '2021-01-01')", &error).toInt() == 1 &&
             scalar("SELECT ActualMembers(1, 1)", &error).toInt() == 0;
        // The thread closes its connections before it ends, so none outlive the thread that opened
        // them.
        closeAllConnections();
    });
    t->start();
    // ok and error are read only after wait returns, when the thread has finished writing them.
    t->wait();
    delete t;
    EXPECT_TRUE(ok) << qPrintable(error);
}
