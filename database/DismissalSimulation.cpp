/*
 * Works out what dismissing each listed employee on a given date would cost, and stores one row
 * per employee in a temporary table. dismissalAmounts does the arithmetic from a base salary, a
 * start date and the date. UP_Do_Dismission_Simulation drops and recreates the table, then reads
 * the employees with their branch, category and base salary. It passes each one through
 * dismissalAmounts and inserts the result through one prepared statement, all inside
 * inTransaction. kColumns gives the table's layout for the dialect's expandDdl, and kNames lists
 * the same columns in the same order for the INSERT.
 */
#include "DismissalSimulation.h"
#include "BulkInsert.h"
#include "Db.h"
#include "ServerObjects.h"

#include <algorithm>

namespace Db::Procedures {

namespace {

// Sixteen columns, each with a {type} marker that the dialect's expandDdl expands. The order here,
// in kNames, in the sixteen placeholders of the INSERT and in the row list below must stay the
// same.
const char kColumns[] = "PontoID {int}, Ponto {text}, Pass {int}, Name {text}, CategoryID {int}, Category {text}, "
                        "StartDate {date}, SimulationDate {date}, Years {int}, Months {int}, Days {int}, "
                        "BaseSalary {money}, Severance {money}, HolidayPay {money}, ChristmasPay {money}, Total {money}";
// The same sixteen names without types, in kColumns' order. The employee's ID is stored in Pass.
const char kNames[] = "PontoID, Ponto, Pass, Name, CategoryID, Category, StartDate, SimulationDate, Years, Months, Days, "
                      "BaseSalary, Severance, HolidayPay, ChristmasPay, Total";

bool check(const Result &r, QString *error)
{
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

QVariant orNull(const std::optional<int> &v)
{
    // An empty span is bound as a NULL that still carries the Int type, not as an untyped invalid
    // QVariant.
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

} // namespace

std::optional<DismissalAmounts> dismissalAmounts(Money base, const QDate &start, const QDate &date)
{
    DismissalAmounts a;
    // With no valid start or date, the amounts keep their defaults and years, months and days stay
    // empty. The caller still writes a row for that employee.
    if (!start.isValid() || !date.isValid())
        return a;
    // Only this case yields nothing, so the caller skips employees who start after the simulated
    // date.
    if (start > date)
        return std::nullopt;
    // If dateDiff gives no answer, the span counts as zero months. Years and months both come from
    // this one month count, e.g. 29 months give 2 years and 5 months.
    const int totalMonths = ServerObjects::dateDiff(start, QStringLiteral("M"), date).value_or(0);
    a.years = totalMonths / 12;
    a.months = totalMonths % 12;
    a.days = int(start.addMonths(totalMonths).daysTo(date));

    const int y = *a.years;
    const QDate anniversary = start.addYears(y);
    // 365 or 366, depending on whether a 29 February lies between the last anniversary and the
    // next one.
    const int yearLength = int(anniversary.daysTo(anniversary.addYears(1)));
    const int served = int(anniversary.daysTo(date));
    // Severance is base × (y·L + served) / L, i.e. base × (y + served/L). Example: base 1000, y =
    // 2, L = 365, served = 184 gives 1000 × 914 / 365 = 2504.11.
    a.severance = base.scaled(Decimal(y * yearLength + served), Decimal(yearLength));

    // Counting starts on 1 January, or on the start date for someone hired this year. Both ends
    // are counted, so a date of 1 January gives 1 day. Example: 31 March of a 365-day year gives
    // 89 + 1 = 90 days, and the pay is base × 90/365.
    const QDate from = std::max(start, QDate(date.year(), 1, 1));
    const int worked = int(from.daysTo(date)) + 1;
    a.holidayPay = base.scaled(Decimal(worked), Decimal(date.daysInYear()));
    // Christmas pay follows the same rule and is always equal to holiday pay.
    a.christmasPay = a.holidayPay;
    a.total = a.severance + a.holidayPay + a.christmasPay;
    return a;
}

bool UP_Do_Dismission_Simulation(const QList<int> &employees, const QDate &date, QString *error)
{
    return inTransaction(error, [&] {
        const Dialect &d = dialect();
        const QString table = QStringLiteral("Tmp_Dismission_Simulation");
        // The table is dropped and recreated on each call, so rows from an earlier simulation on
        // this connection never remain.
        if (!check(exec(d.dropTempTableIfExists(table)), error))
            return false;
        if (!check(exec(d.expandDdl(QStringLiteral("CREATE TEMPORARY TABLE %1 (%2)").arg(table, QLatin1String(kColumns)))),
                   error))
            return false;

        // fn_Emp_Base_2: the category's base salary, 0 without a category.
        Recordset rs;
        // The LEFT JOINs keep employees with no branch or category, and COALESCE turns a missing
        // base salary into 0. Numbers with no Employee row produce no row. ORDER BY e.ID fixes the
        // insert order.
        const SqlText select(QStringLiteral("SELECT e.ID, e.Name, e.PontoID, p.Name AS Ponto, e.CategoryID, c.Name AS Category, "
                                            "e.StartDate, COALESCE(c.BaseSalary, 0) AS BaseSalary "
                                            "FROM Employee e LEFT JOIN Ponto p ON p.ID = e.PontoID "
                                            "LEFT JOIN Category c ON c.ID = e.CategoryID WHERE e.ID IN ") +
                             intList(employees) + QStringLiteral(" ORDER BY e.ID"));
        if (!query(select, rs, error, Numbers::Exact))
            return false;

        const QString temp = d.tempTableName(table);
        // The statement is prepared once and run once per employee with new bound values.
        Statement insert;
        if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(temp, QLatin1String(kNames)),
                            error))
            return false;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const Money base = Money::fromDb(rs.value(r, QStringLiteral("BaseSalary")));
            const QDate start = toDate(rs.value(r, QStringLiteral("StartDate")));
            const std::optional<DismissalAmounts> a = dismissalAmounts(base, start, date);
            // An employee who starts after the date gets no row and does not stop the run.
            if (!a)
                continue;
            // The order matches kNames. An invalid start date is stored as a NULL typed as a date.
            const QVariantList row{rs.value(r, QStringLiteral("PontoID")),
                                   rs.value(r, QStringLiteral("Ponto")),
                                   rs.value(r, QStringLiteral("ID")),
                                   rs.value(r, QStringLiteral("Name")),
                                   rs.value(r, QStringLiteral("CategoryID")),
                                   rs.value(r, QStringLiteral("Category")),
                                   start.isValid() ? QVariant(start) : QVariant(QMetaType(QMetaType::QDate)),
                                   date,
                                   orNull(a->years),
                                   orNull(a->months),
                                   orNull(a->days),
                                   QVariant(base),
                                   QVariant(a->severance),
                                   QVariant(a->holidayPay),
                                   QVariant(a->christmasPay),
                                   QVariant(a->total)};
            if (!insert.run(row, error))
                return false;
        }
        return true;
    });
}

} // namespace Db::Procedures
