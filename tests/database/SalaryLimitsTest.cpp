// Hour counts and amounts at and beyond what a salary row holds, through the whole run on both
// engines: a month computes exactly up to the largest amount, and one cent beyond it stops the run
// with a message naming the employee, leaving every row and every instalment mark as it was.
#include "Db.h"
#include "GenerateSalary.h"
#include "Money.h"
#include "TestDatabase.h"

using namespace Db;

namespace {

Money kz(const char *text)
{
    return Money::fromDecimal(QString::fromLatin1(text)).value();
}

class SalaryLimits : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // One employee of 160 000 a month, not taxed, with an instalment due in June.
        run("INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1)");
        run("INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Caixa', 160000)");
        run("INSERT INTO Employee (ID, Name, PontoID, CategoryID, Transport, OtherBonus, ExtraTime, Taxable) VALUES "
            "(1003, 'Domingos Kiala', 1, 1, 0, 0, 0, NULL)");
        run("INSERT INTO Falta (ID, EmployeeID, FaltaTypeID, Valor) VALUES (1, 1003, 1, 3000)");
        run("INSERT INTO FaltaDetails (ID, FaltaID, Seq, DueMonthID, DueYearID, Paid, Valor) VALUES (1, 1, 1, 6, 2024, 0, 3000)");
        ASSERT_TRUE(resyncIdentity(QStringLiteral("Falta")));
        ASSERT_TRUE(resyncIdentity(QStringLiteral("FaltaDetails")));
    }

    static void run(const SqlText &sql)
    {
        const Result r = exec(sql);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    static QString generate()
    {
        QString error;
        const bool ok = Procedures::GenerateSalary({1003}, 6, 2024, {}, &error);
        EXPECT_EQ(ok, error.isEmpty()) << qPrintable(error);
        return error;
    }
    // The June row and the instalment's mark: "ID|ExtraTime|Absence|Gross|NetUSD|SalaryID".
    static QString month()
    {
        Recordset rs;
        EXPECT_TRUE(query(SqlText("SELECT s.ID, s.ExtraTime, s.Absence, s.Gross, s.NetUSD, fd.SalaryID FROM FaltaDetails fd "
                                  "LEFT JOIN Salary s ON s.EmployeeID = 1003 AND s.MonthID = 6 AND s.YearID = 2024"),
                          rs, nullptr, Numbers::Exact));
        if (rs.rowCount() != 1)
            return QStringLiteral("%1 rows").arg(rs.rowCount());
        QStringList out{rs.value(0, 0).toString()};
        for (int c = 1; c <= 4; ++c)
            out << Money::fromDb(rs.value(0, c)).toDecimal();
        out << rs.value(0, 5).toString();
        return out.join(u'|');
    }
};
HR_INSTANTIATE_ENGINES(SalaryLimits);

TEST_P(SalaryLimits, HourCountsComputeExactlyOrStopTheRunNamingTheEmployee)
{
    const struct {
        const char *extra;   // Employee.ExtraTime, hours
        const char *absence; // the month's absence value, hours; nullptr: none
        // What the row holds, or the words the failure says (nothing then changes).
        const char *extraTime, *absenceAmount, *gross;
        const char *failure;
    } cases[] = {
        {"744", nullptr, "1014545.45", "0.00", "1174545.45", nullptr},
        {"35000000", nullptr, "47727272727.27", "0.00", "47727432727.27", nullptr},
        {"40000000", nullptr, "54545454545.45", "0.00", "54545614545.45", nullptr},
        // The largest whole count of hours whose gross pay a row still holds, and one hour more.
        {"7333333215", nullptr, "9999999838636.36", "0.00", "9999999998636.36", nullptr},
        {"7333333216", nullptr, nullptr, nullptr, nullptr, "The Gross of employee 1003 (Domingos Kiala) is beyond"},
        {"9000000000", nullptr, nullptr, nullptr, nullptr, "The ExtraTime of employee 1003 (Domingos Kiala) is beyond"},
        {"-9000000000", nullptr, "0.00", "0.00", "160000.00", nullptr}, // negative overtime pays nothing
        {"10000000000", nullptr, nullptr, nullptr, nullptr, "The ExtraTime of employee 1003 (Domingos Kiala), 10000000000 hours"},
        // Missing hours cost at most the base, however many.
        {"0", "-40000000", "0.00", "160000.00", "160000.00", nullptr},
        {"0", "-9000000000", "0.00", "160000.00", "160000.00", nullptr},
        {"0", "-1e15", nullptr, nullptr, nullptr, "The Absence of employee 1003 (Domingos Kiala), -1000000000000000 hours"},
    };
    ASSERT_EQ(generate(), QString());
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 h overtime, %2 h absence").arg(QLatin1String(c.extra), QLatin1String(c.absence)).toStdString());
        run(SqlText("UPDATE Employee SET ExtraTime = ? WHERE ID = 1003", {QString::fromLatin1(c.extra).toDouble()}));
        run("DELETE FROM Absence");
        if (c.absence)
            run(SqlText("INSERT INTO Absence (EmployeeID, MonthID, YearID, Valor) VALUES (1003, 6, 2024, ?)",
                        {QString::fromLatin1(c.absence).toDouble()}));
        const QString before = month();
        const QString error = generate();
        if (c.failure) {
            EXPECT_TRUE(error.startsWith(QLatin1String(c.failure))) << qPrintable(error);
            EXPECT_TRUE(error.contains(QLatin1String("nothing of the run was stored"))) << qPrintable(error);
            EXPECT_EQ(month(), before);
            continue;
        }
        ASSERT_EQ(error, QString());
        const QStringList row = month().split(u'|');
        ASSERT_EQ(row.size(), 6);
        EXPECT_EQ(row[1], QLatin1String(c.extraTime));
        EXPECT_EQ(row[2], QLatin1String(c.absenceAmount));
        EXPECT_EQ(row[3], QLatin1String(c.gross));
        EXPECT_EQ(kz(qPrintable(row[4])), kz(c.gross) - kz(c.absenceAmount) - kz("3000"));
        EXPECT_EQ(row[5], row[0]) << "the instalment is paid by the new row";
    }
}

} // namespace
