// The punch writer that a terminal's read and a record file's import store through: how a row's
// date and time are read, and what a write stores, skips or keeps aside.
#include "AttendanceWriter.h"
#include "BasSecurity.h"
#include "ColumnTexts.h"
#include "DataReader.h"
#include "Db.h"
#include "DbTarget.h"
#include "TestDatabase.h"
#include "TestLogin.h"

#include <QLocale>
#include <algorithm>

namespace {

struct LocaleGuard {
    explicit LocaleGuard(const QLocale &l) : m_old(QLocale()) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(m_old); }
    QLocale m_old;
};

LogRow row(int employee, const char *date, const char *time, int maquina = 5)
{
    return LogRow{employee, maquina, QString::fromUtf8(date), QString::fromUtf8(time)};
}

} // namespace

TEST(RecordImportTimeTest, DatesReadDayFirstInEveryLocale)
{
    struct Case {
        const char *date;
        const char *time;
        QDateTime expected; // invalid: does not read
    };
    const QList<Case> cases{
        {"5/3/2011", "8:5", QDateTime(QDate(2011, 3, 5), QTime(8, 5))},
        {"05/03/2011", "08:05", QDateTime(QDate(2011, 3, 5), QTime(8, 5))},
        {"25/12/2011", "23:59", QDateTime(QDate(2011, 12, 25), QTime(23, 59))},
        {"1/1/2024", "0:0", QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
        {"29/2/2024", "12:30:45", QDateTime(QDate(2024, 2, 29), QTime(12, 30))}, // seconds dropped
        {" 5/3/2011 ", " 8:5 ", QDateTime(QDate(2011, 3, 5), QTime(8, 5))},
        {"29/2/2023", "8:5", {}},
        {"31/4/2011", "8:5", {}},
        {"5/13/2011", "8:5", {}},
        {"0/3/2011", "8:5", {}},
        {"5/3/11", "8:5", {}},
        {"5-3-2011", "8:5", {}},
        {"2011/3/5", "8:5", {}},
        {"5/3/2011/1", "8:5", {}},
        {"+5/3/2011", "8:5", {}},
        {"٥/3/2011", "8:5", {}}, // other digits than 0-9
        {"", "8:5", {}},
        {"5/3/2011", "", {}},
        {"5/3/2011", "24:00", {}},
        {"5/3/2011", "8:60", {}},
        {"5/3/2011", "8:5:60", {}},
        {"5/3/2011", "8", {}},
        {"5/3/2011", "8:5:0:0", {}},
        {"5/3/2011", "8.05", {}},
        {"5/3/2011", "-1:5", {}},
    };
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Portuguese, QLocale::Angola),
                                  QLocale(QLocale::Japanese, QLocale::Japan)}) {
        LocaleGuard guard(locale);
        for (const Case &c : cases) {
            const std::optional<QDateTime> at =
                AttendanceWriter::recordTime(QString::fromUtf8(c.date), QString::fromUtf8(c.time));
            EXPECT_EQ(at.has_value(), c.expected.isValid()) << c.date << " " << c.time << " in " << qPrintable(locale.name());
            if (at && c.expected.isValid()) {
                EXPECT_EQ(*at, c.expected) << c.date << " " << c.time;
            }
        }
    }
    EXPECT_EQ(AttendanceWriter::boundTime(QDateTime(QDate(2011, 3, 5), QTime(8, 5))), QStringLiteral("2011-03-05 08:05:00"));
}

// Employees 12, 112, 120 and 13 at branch 1 and terminal 5 there; operator 7 logged in.
class RecordImportWriterTest : public DbTest {
protected:
    static constexpr int Operator = 7;

    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        TestLogin::logIn({.id = Operator});
        exec("INSERT INTO Ponto (ID, Name) VALUES (1, 'Central')");
        exec(
            "INSERT INTO Employee (ID, Name, PontoID) VALUES (12, 'ANA', 1), (112, 'Mariana Costa', 1), (120, 'Pedro Silva', 1), "
            "(13, 'Joao Santos', 1)");
        exec("INSERT INTO Maquina (ID, PontoID, IP, Note) VALUES (5, 1, '10.0.0.5', 'Entrada')");
    }

    static void exec(const char *sql)
    {
        const Db::Result r = Db::exec(Db::SqlText(QString::fromUtf8(sql)));
        ASSERT_TRUE(r.ok) << sql << ": " << qPrintable(r.error);
    }

    // A record typed by the operator (no terminal).
    static void addRecord(int employee, const QDateTime &time)
    {
        const Db::Result r = Db::exec(Db::SqlText(QStringLiteral("INSERT INTO Attendance (EmployeeID, MaquinaID, Time, UserID)"
                                                                 " VALUES (?, ?, ?, ?)"),
                                                  {employee, QVariant(QMetaType(QMetaType::Int)), time, Operator}));
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
    }

    static int count(const QString &sql) { return Db::scalar(Db::SqlText(sql)).toInt(); }

    struct Stored {
        int employee;
        QVariant maquina;
        QDateTime time;
        int user;
        bool operator==(const Stored &) const = default;
    };

    QList<Stored> stored()
    {
        Db::Recordset rs;
        EXPECT_TRUE(Db::query(
            Db::SqlText(QStringLiteral("SELECT EmployeeID, MaquinaID, Time, UserID FROM Attendance ORDER BY EmployeeID, Time")),
            rs));
        QList<Stored> out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << Stored{rs.value(r, 0).toInt(), rs.value(r, 1).isNull() ? QVariant() : QVariant(rs.value(r, 1).toInt()),
                          Db::toDateTime(rs.value(r, 2)), rs.value(r, 3).toInt()};
        return out;
    }

    // Time as the engine keeps it, as text: the minute with ":00" seconds.
    QStringList storedTimeTexts()
    {
        const QString text =
            Db::dialect().isPostgres() ? QStringLiteral("to_char(Time, 'YYYY-MM-DD HH24:MI:SS')") : QStringLiteral("Time");
        return columnTexts(Db::SqlText(QStringLiteral("SELECT ") + text + QStringLiteral(" FROM Attendance ORDER BY Time")));
    }

    void TearDown() override
    {
        AttendanceWriter::setFaultBeforeRow(-1);
        BasSecurity::ResetLoginState();
        DbTest::TearDown();
    }
};

TEST_P(RecordImportWriterTest, RowsAreStoredSkippedOrKeptAndEachCountedOnce)
{
    LocaleGuard guard(QLocale(QLocale::English, QLocale::UnitedStates)); // month first: must not matter
    LogTable rows;
    rows.append(row(12, "5/3/2011", "8:5"));
    rows.append(row(112, "25/12/2011", "23:59:41"));
    rows.append(row(999, "5/3/2011", "8:6"));   // no such employee: kept
    rows.append(row(12, "31/2/2011", "8:5"));   // no such day: skipped
    rows.append(row(120, "5/3/2011", "25:00")); // no such time: skipped
    rows.append(row(12, "5/3/2011", "8:5:59")); // the same minute and terminal as the first: adds nothing
    rows.append(row(12, "5/3/2011", "8:5", 6)); // another terminal, the same minute: a record of its own
    rows.append(row(-4, "5/3/2011", "8:7"));    // kept as well
    rows.append(row(13, "6/3/2011", "17:00", 2147483647));
    // Numbers a terminal sent that fit no column: kept aside with what it sent.
    const LogRow wild = DataReader::row(5, 12, 123456, 12, 31, 8, 5);
    rows.append(wild);

    QList<std::pair<int, int>> progress;
    AttendanceWriter writer(41);
    writer.setProgress([&](int done, int total) { progress.append({done, total}); });
    const AttendanceWriteResult r = writer.write(rows);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.stored, 4);
    EXPECT_EQ(r.alreadyStored, 1);
    EXPECT_EQ(r.skipped, 3);
    EXPECT_EQ(r.unknown, 2);
    // Every row that is not a punch is kept aside, in the table's order, with its reason.
    auto kept = [](LogRow row, const char *reason) {
        row.Reason = QString::fromUtf8(reason);
        return row;
    };
    LogTable keptAside;
    keptAside.append(kept(row(999, "5/3/2011", "8:6"), "unknown employee"));
    keptAside.append(kept(row(12, "31/2/2011", "8:5"), "unreadable date or time"));
    keptAside.append(kept(row(120, "5/3/2011", "25:00"), "unreadable date or time"));
    keptAside.append(kept(row(-4, "5/3/2011", "8:7"), "unknown employee"));
    keptAside.append(kept(wild, "unreadable date or time: the terminal sent 31/12/123456 8:5"));
    EXPECT_EQ(r.keptAside, keptAside);
    EXPECT_EQ(progress.size(), rows.size());
    for (int i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress[i], std::make_pair(i + 1, int(rows.size())));

    const QList<Stored> expected{
        {12, 5, QDateTime(QDate(2011, 3, 5), QTime(8, 5)), 41},
        {12, 6, QDateTime(QDate(2011, 3, 5), QTime(8, 5)), 41},
        {13, 2147483647, QDateTime(QDate(2011, 3, 6), QTime(17, 0)), 41},
        {112, 5, QDateTime(QDate(2011, 12, 25), QTime(23, 59)), 41},
    };
    QList<Stored> got = stored();
    std::sort(got.begin(), got.end(), [](const Stored &a, const Stored &b) {
        return std::pair(a.employee, a.maquina.toInt()) < std::pair(b.employee, b.maquina.toInt());
    });
    EXPECT_EQ(got, expected);
    EXPECT_EQ(storedTimeTexts(),
              (QStringList{"2011-03-05 08:05:00", "2011-03-05 08:05:00", "2011-03-06 17:00:00", "2011-12-25 23:59:00"}));
}

TEST_P(RecordImportWriterTest, AWriteOfRowsStoredBeforeAddsNothing)
{
    LogTable rows;
    for (int m = 0; m < 30; ++m)
        rows.append(LogTable::record(112, 5, 2011, 9, 1 + m % 7, 8 + m / 7, m));
    // A record typed by an operator at the same minute stays apart from the terminal's.
    addRecord(112, QDateTime(QDate(2011, 9, 1), QTime(8, 0)));
    const AttendanceWriteResult first = AttendanceWriter(Operator).write(rows);
    ASSERT_TRUE(first.ok) << qPrintable(first.error);
    EXPECT_EQ(first.stored, 30);
    const AttendanceWriteResult second = AttendanceWriter(Operator).write(rows);
    ASSERT_TRUE(second.ok) << qPrintable(second.error);
    EXPECT_EQ(second.stored, 0);
    EXPECT_EQ(second.alreadyStored, 30);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 31);
}

// A row is a repeat exactly when Attendance holds the same employee, terminal and stored time, or
// an earlier row of the table is that punch; the check reads the stored punches by employee, in
// slices, over the rows' span.
TEST_P(RecordImportWriterTest, ARowIsARepeatExactlyWhenItsPunchIsStoredOrEarlierInTheTable)
{
    // Employees beyond the first slice of the stored punches' read.
    QStringList many;
    for (int id = 1000; id < 1600; ++id)
        many << QStringLiteral("(%1, 'E%1', 1)").arg(id);
    exec(("INSERT INTO Employee (ID, Name, PontoID) VALUES " + many.join(u',')).toUtf8().constData());
    const QDate day(2011, 9, 1);
    const auto stored = [](int employee, const QVariant &machine, const QDateTime &at) {
        const Db::Result r = Db::exec(
            Db::SqlText(QStringLiteral("INSERT INTO Attendance (EmployeeID, MaquinaID, Time, UserID) VALUES (?, ?, ?, ?)"),
                        {employee, machine, at, Operator}));
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    };
    stored(12, 5, QDateTime(day, QTime(8, 0)));
    stored(12, 5, QDateTime(day, QTime(17, 59)));
    stored(12, 6, QDateTime(day, QTime(9, 0)));
    stored(12, QVariant(QMetaType(QMetaType::Int)), QDateTime(day, QTime(8, 1))); // typed, no terminal
    stored(13, 5, QDateTime(day, QTime(8, 2)));
    stored(112, 5, QDateTime(day, QTime(8, 30, 15)));       // seconds of its own: not the minute's punch
    stored(12, 5, QDateTime(day.addDays(1), QTime(8, 0)));  // after the rows' span
    stored(12, 5, QDateTime(day.addDays(-1), QTime(8, 0))); // before it
    stored(1599, 5, QDateTime(day, QTime(12, 0)));

    struct Case {
        int employee;
        int machine;
        QTime time;
        bool repeat;
    };
    const QList<Case> cases{
        {12, 5, QTime(8, 0), true},     // the first minute of the span, stored
        {12, 5, QTime(17, 59), true},   // the last, stored
        {12, 5, QTime(9, 0), false},    // stored at another terminal only
        {12, 6, QTime(9, 0), true},     // that terminal's
        {12, 5, QTime(8, 1), false},    // stored typed only
        {12, 5, QTime(8, 2), false},    // stored for another employee only
        {13, 5, QTime(8, 2), true},     // that employee's
        {112, 5, QTime(8, 30), false},  // stored at 8:30:15, not 8:30:00
        {1599, 5, QTime(12, 0), true},  // an employee of the read's second slice
        {1000, 5, QTime(12, 0), false}, // one of its first
        {120, 5, QTime(10, 0), false},  // new ...
        {120, 5, QTime(10, 0), true},   // ... and the same punch again in the table
        {120, 7, QTime(10, 0), false},  // the same minute at another terminal
    };
    LogTable rows;
    int repeats = 0;
    for (const Case &c : cases) {
        rows.append(LogTable::record(c.employee, c.machine, day.year(), day.month(), day.day(), c.time.hour(), c.time.minute()));
        repeats += c.repeat;
    }
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM Attendance"));
    const AttendanceWriteResult r = AttendanceWriter(Operator).write(rows);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.alreadyStored, repeats);
    EXPECT_EQ(r.stored, int(cases.size()) - repeats);
    EXPECT_TRUE(r.keptAside.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), before + r.stored);
    for (const Case &c : cases)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance WHERE EmployeeID = %1 AND MaquinaID = %2 AND Time = '%3'")
                            .arg(c.employee)
                            .arg(c.machine)
                            .arg(AttendanceWriter::boundTime(QDateTime(day, c.time)))),
                  1)
            << c.employee << " " << c.machine << " " << qPrintable(c.time.toString());
}

TEST_P(RecordImportWriterTest, AWriteThatFailsAnywhereStoresNothing)
{
    LogTable rows;
    for (int m = 0; m < 6; ++m)
        rows.append(LogTable::record(12, 5, 2011, 9, 1, 8, m));
    for (int k = 0; k < 6; ++k) {
        AttendanceWriter::setFaultBeforeRow(k);
        const AttendanceWriteResult r = AttendanceWriter(Operator).write(rows);
        EXPECT_FALSE(r.ok) << "fault at " << k;
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(r.stored, 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Attendance")), 0) << "fault at " << k;
    }
    AttendanceWriter::setFaultBeforeRow(-1);
    const AttendanceWriteResult clean = AttendanceWriter(Operator).write(rows);
    EXPECT_TRUE(clean.ok) << qPrintable(clean.error);
    EXPECT_EQ(clean.stored, 6);

    // A database that cannot be reached at all: the write says so and stores nothing.
    Db::DbTarget gone;
    gone.path = QStringLiteral("/nonexistent-folder/hr.db");
    Db::setTarget(gone);
    const AttendanceWriteResult lost = AttendanceWriter(Operator).write(rows);
    Db::setTarget(m_target);
    EXPECT_FALSE(lost.ok);
    EXPECT_FALSE(lost.error.isEmpty());
}

TEST_P(RecordImportWriterTest, TheCurrentOperatorSignsTheRows)
{
    LogTable rows;
    rows.append(row(12, "5/3/2011", "8:5"));
    BasSecurity::CurrentUserID = 44;
    AttendanceWriter writer;
    BasSecurity::CurrentUserID = Operator;
    EXPECT_EQ(writer.userId(), 44);
    ASSERT_TRUE(writer.write(rows).ok);
    EXPECT_EQ(count(QStringLiteral("SELECT UserID FROM Attendance")), 44);
}

HR_INSTANTIATE_ENGINES(RecordImportWriterTest);
