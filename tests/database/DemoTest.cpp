// hrdb demo: the demonstration company on both engines.
#include "Demo.h"
#include "Db.h"
#include "Migrations.h"
#include "Money.h"
#include "Passwords.h"
#include "TestDatabase.h"
#include "WallClock.h"

#include <QCryptographicHash>

using namespace Db;

class DemoTest : public DbTest {
protected:
    // These options fix the reference day and the operator password, so the rows depend only on
    // the employee count and the seed.
    static Demo::Options options(int employees, unsigned seed)
    {
        Demo::Options o;
        o.employees = employees;
        o.seed = seed;
        o.today = QDate(2024, 3, 15);
        // This password is later checked against the stored hashes of the three operators.
        o.operatorPassword = QStringLiteral("demo-operators");
        return o;
    }

    // A digest of the rows that the seed decides.
    static QByteArray fingerprint()
    {
        QCryptographicHash h(QCryptographicHash::Sha256);
        // Every query has an ORDER BY, so the digest compares content in a fixed row order.
        const char *queries[] = {
            "SELECT ID, Name, PontoID, CategoryID, GroupID, BancoID, NoConta, BirthDate, StartDate, RelationShipID FROM Employee "
            "ORDER BY ID",
            "SELECT EmployeeID, Name, BirthDate FROM Filhos ORDER BY ID",
            "SELECT EmployeeID, MaquinaID, Time FROM Attendance ORDER BY EmployeeID, Time, MaquinaID",
            "SELECT EmployeeID, MonthID, YearID, Valor FROM Absence ORDER BY EmployeeID",
        };
        for (const char *q : queries) {
            Recordset rs;
            EXPECT_TRUE(query(QString::fromLatin1(q), rs));
            for (int r = 0; r < rs.rowCount(); ++r)
                for (int c = 0; c < rs.fieldCount(); ++c) {
                    const QVariant v = rs.value(r, c);
                    // Dates and times read back differently per engine; compare their ISO text.
                    QString text = v.toString();
                    if (v.typeId() == QMetaType::QDateTime)
                        text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    else if (v.typeId() == QMetaType::QDate)
                        text = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
                    h.addData(text.toUtf8());
                    // A separator follows every value, so the rows "1","23" and "12","3" give
                    // different digests.
                    h.addData("|");
                }
        }
        return h.result();
    }
};
HR_INSTANTIATE_ENGINES(DemoTest);

TEST_P(DemoTest, FillsAPlausibleCompany)
{
    // As hrdb demo does: bring the schema up to date (here: already initialised), then fill it.
    QString error;
    // Migrating a schema that is already initialised must succeed.
    ASSERT_TRUE(migrate(&error)) << qPrintable(error);
    ASSERT_TRUE(Demo::generate(options(60, 7), &error)) << qPrintable(error);

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Ponto").toInt(), 4);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Ponto WHERE IsHeadOffice = 1").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Employee").toInt(), 60);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT PontoID) FROM Employee").toInt(), 4);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Employee WHERE Img IS NOT NULL").toInt(), 0);
    // A bank and an account number are either both set or both null; this counts the rows where
    // exactly one is null.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Employee WHERE (BancoID IS NULL) <> (NoConta IS NULL)").toInt(), 0);
    const int cash = scalar("SELECT COUNT(*) FROM Employee WHERE BancoID IS NULL").toInt();
    EXPECT_GT(cash, 0);
    // Of 60 employees, some but fewer than 30 are paid in cash.
    EXPECT_LT(cash, 30);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Employee WHERE Taxable IS NOT NULL AND Taxable <> 1").toInt(), 0);
    EXPECT_GT(scalar("SELECT COUNT(*) FROM Filhos").toInt(), 0);
    EXPECT_GT(scalar("SELECT COUNT(*) FROM Category WHERE BaseSalary > 0").toInt(), 5);
    EXPECT_GE(scalar("SELECT COUNT(*) FROM Department").toInt(), 4);
    // There are seven schedule rows per group; for example, 3 groups give 21 rows. "group" is
    // quoted because it is a reserved word.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Schedule").toInt(), 7 * scalar("SELECT COUNT(*) FROM \"group\"").toInt());
    EXPECT_GT(scalar("SELECT COUNT(*) FROM Holiday").toInt(), 0);
    EXPECT_GE(scalar("SELECT COUNT(*) FROM Maquina").toInt(), 4);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Transferancia").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM EmployeeHistory WHERE HistoryTypeID = 5").toInt(), 1);

    // Two months of records up to the day before the reference day, none on a holiday.
    EXPECT_GT(scalar("SELECT COUNT(*) FROM Attendance").toInt(), 60 * 30);
    // The earliest record is no more than 62 days before 2024-03-15, that is, not before
    // 2024-01-13.
    EXPECT_EQ(toDate(scalar("SELECT MIN(Time) FROM Attendance")).daysTo(QDate(2024, 3, 15)) <= 62, true);
    // The latest record is before midnight at the start of the reference day.
    EXPECT_LT(toDateTime(scalar("SELECT MAX(Time) FROM Attendance")), WallClock::at(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VwAttendance a JOIN Holiday h ON h.Date = " + dialect().dateOf("a.Time")).toInt(), 0);
    EXPECT_GT(scalar("SELECT COUNT(*) FROM Attendance WHERE MaquinaID IS NULL").toInt(), 0);
    // Some arrive late: a first sign after 08:10 on the office schedule.
    EXPECT_GT(scalar("SELECT COUNT(*) FROM VwAttendance WHERE " + dialect().textOf("Time") + " LIKE '%08:1%'").toInt(), 0);
    // February's absence values are there, most of them negative or zero.
    EXPECT_GT(scalar("SELECT COUNT(*) FROM Absence WHERE MonthID = 2 AND YearID = 2024").toInt(), 30);

    // Three operators besides user 1, with their own rights and branches, passwords hashed.
    Recordset rs;
    ASSERT_TRUE(query("SELECT ID, Name, Pass, IsAdmin FROM \"user\" WHERE ID <> 1 ORDER BY ID", rs));
    ASSERT_EQ(rs.rowCount(), 3);
    for (int r = 0; r < rs.rowCount(); ++r) {
        EXPECT_EQ(rs.value(r, "IsAdmin").toInt(), 0);
        // The stored Pass differs from the plain password yet verifies against it, so it holds a
        // hash.
        EXPECT_NE(rs.value(r, "Pass").toString(), QStringLiteral("demo-operators"));
        EXPECT_TRUE(Passwords::verify(rs.value(r, "Pass").toString(), QStringLiteral("demo-operators")));
    }
    // Users 2 and 3 are linked to different numbers of branches, while user 1 is linked to all
    // four.
    EXPECT_NE(scalar("SELECT COUNT(*) FROM User_Ponto WHERE UserID = 2").toInt(),
              scalar("SELECT COUNT(*) FROM User_Ponto WHERE UserID = 3").toInt());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM User_Ponto WHERE UserID = 1").toInt(), 4);
    // User 4 holds operation 24 but not operation 3.
    EXPECT_GT(scalar("SELECT COUNT(*) FROM User_Operation WHERE UserID = 4 AND OperationID = 24").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM User_Operation WHERE UserID = 4 AND OperationID = 3").toInt(), 0);

    // New rows written by the programs afterwards get fresh keys.
    const Result r = insert(SqlText("INSERT INTO Department (Name) VALUES (?)", {QStringLiteral("Nova")}));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    // A key above 1 shows that the key sequence continues after the demo's own rows.
    EXPECT_GT(r.newId.toInt(), 1);
}

TEST_P(DemoTest, TheSameSeedGivesTheSameRows)
{
    QString error;
    ASSERT_TRUE(Demo::generate(options(25, 3), &error)) << qPrintable(error);
    const QByteArray first = fingerprint();
    // A second database with the same seed.
    const DbTarget other = TestDatabase::create(GetParam(), &error);
    ASSERT_TRUE(other.isValid()) << qPrintable(error);
    ASSERT_TRUE(Demo::generate(options(25, 3), &error)) << qPrintable(error);
    const QByteArray second = fingerprint();
    TestDatabase::drop(other);
    setTarget(m_target);
    EXPECT_EQ(first, second);
}

TEST_P(DemoTest, RefusesADatabaseThatHoldsData)
{
    QString error;
    ASSERT_TRUE(Demo::generate(options(5, 1), &error)) << qPrintable(error);
    // A second run on the filled database fails, explains why and leaves the 5 employees as they
    // were.
    EXPECT_FALSE(Demo::generate(options(5, 1), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Employee").toInt(), 5);
}

// In a company of ten thousand, every debt's instalments add up to the debt, to the cent.
TEST_P(DemoTest, EveryDebtsInstalmentsAddUpToIt)
{
    QString error;
    ASSERT_TRUE(Demo::generate(options(10000, 5), &error)) << qPrintable(error);
    const int debts = scalar("SELECT COUNT(*) FROM Falta").toInt();
    EXPECT_GT(debts, 500);
    Recordset rs;
    // Numbers::Exact reads the sums without floating-point rounding, so Money::fromDb can compare
    // them to the cent.
    ASSERT_TRUE(query(SqlText("SELECT f.ID, f.Valor, SUM(d.Valor) FROM Falta f JOIN FaltaDetails d ON d.FaltaID = f.ID "
                              "GROUP BY f.ID, f.Valor ORDER BY f.ID"),
                      rs, &error, Numbers::Exact))
        << qPrintable(error);
    // Because of the inner join, equal counts mean that every debt has at least one instalment.
    EXPECT_EQ(rs.rowCount(), debts);
    QStringList wrong;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (Money::fromDb(rs.value(r, 1)) != Money::fromDb(rs.value(r, 2)))
            wrong << rs.value(r, 0).toString();
    // At most the first ten wrong debt IDs are shown.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " debts: " << qPrintable(wrong.mid(0, 10).join(u' '));
}
