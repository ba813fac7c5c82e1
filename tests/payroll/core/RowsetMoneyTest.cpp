// The salary export's XML rowset of one month is the same file from SQLite as from PostgreSQL:
// every amount a decimal of two places, declared so on both engines, never in exponent form.
#include "Db.h"
#include "Money.h"
#include "RowsetXml.h"
#include "SalaryExport.h"
#include "TestDatabase.h"

#include <QRegularExpression>

using namespace Db;

namespace {

// May 2024 of two branches, with amounts a double would print in exponent form (300 000,
// 1 000 000, 0.5), above a billion, negative, and the most a money column keeps.
QByteArray exportedMonth(Engine engine, QString *error)
{
    const DbTarget target = TestDatabase::create(engine, error);
    if (!target.isValid())
        return {};
    const char *statements[] = {
        "INSERT INTO Ponto (ID, Name, IsHeadOffice) VALUES (1, 'Sede', 1), (2, 'Lobito', 0)",
        "INSERT INTO Category (ID, Name, BaseSalary) VALUES (1, 'Gerente', 300000)",
        "INSERT INTO Banco (ID, Name) VALUES (1, 'BFA')",
        "INSERT INTO Employee (ID, Name, PontoID, CategoryID) VALUES (1001, 'Ana Kiala', 1, 1), (1002, 'Bruno Sousa', 1, 1), "
        "(1003, 'Carla Neto', 2, 1)",
        "INSERT INTO Salary (EmployeeID, MonthID, YearID, PontoID, CategoryID, BancoID, NoConta, Base, Subido, Bonus, Premio, "
        "Transport, OtherBonus, ExtraTime, Children, Family, Gross, IRT, SS, FaltaP, FaltaC, Absence, Emprestimo, NetUSD) VALUES "
        "(1001, 5, 2024, 1, 1, 1, '0040 1', 300000, 1000000, 0.5, 0.1, 9999999999.99, 20000000, 1014545.45, 2, 5000, "
        "10021315546.04, 2500000.07, 300639466.38, 0, 0, 0, 0, 9718176079.59), "
        "(1002, 5, 2024, 1, 1, NULL, NULL, 300000, 0, 0, 0, 0, 0, 0, 0, 0, 300000, 49250, 9000, 1500.5, 0.01, 10227.27, "
        "1234567.89, -1005045.67), "
        "(1003, 5, 2024, 2, 1, 1, '0040 3', 9999999999999.99, 0, 0, 0, 0, 0, 0, 0, 0, 9999999999999.99, 0, 0, 0, 0, 0, 0, "
        "9999999999999.99)",
    };
    QByteArray xml;
    for (const char *sql : statements) {
        const Result r = exec(SqlText(QString::fromLatin1(sql)));
        if (!r.ok) {
            *error = r.error;
            TestDatabase::drop(target);
            return {};
        }
    }
    SalaryExport::Rows rows;
    if (SalaryExport::read(SalaryExport::statement({1, 2}, 5, 2024), rows, error))
        xml = RowsetXml::toXml(rows.columns, rows.rows);
    TestDatabase::drop(target);
    return xml;
}

TEST(RowsetMoney, TheSameMonthGivesTheSameFileFromEitherEngine)
{
    HR_NEED_POSTGRES();
    QString error;
    const QByteArray lite = exportedMonth(Engine::SQLite, &error);
    ASSERT_FALSE(lite.isEmpty()) << qPrintable(error);
    const QByteArray pg = exportedMonth(Engine::PostgreSQL, &error);
    ASSERT_FALSE(pg.isEmpty()) << qPrintable(error);
    // Line by line first, so that a difference shows where it is.
    const QList<QByteArray> liteLines = lite.split('\n'), pgLines = pg.split('\n');
    for (qsizetype i = 0; i < std::min(liteLines.size(), pgLines.size()); ++i)
        ASSERT_EQ(liteLines[i].toStdString(), pgLines[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(lite, pg);

    const QString text = QString::fromUtf8(lite);
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\"-?[0-9.]+[eE][-+]?[0-9]+\"")))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QLatin1String("dt:type=\"float\""))) << qPrintable(text);
    for (const char *amount :
         {"Base=\"300000.00\"", "Subido=\"1000000.00\"", "Bonus=\"0.50\"", "Premio=\"0.10\"", "Transport=\"9999999999.99\"",
          "NETUSD=\"-1005045.67\"", "FaltaC=\"0.01\"", "Gross=\"9999999999999.99\""})
        EXPECT_TRUE(text.contains(QLatin1String(amount))) << amount;
    EXPECT_EQ(text.count(QLatin1String("dt:type=\"number\" rs:dbtype=\"numeric\" dt:maxLength=\"19\" rs:scale=\"2\" "
                                       "rs:precision=\"18\"")),
              16);
}

} // namespace
