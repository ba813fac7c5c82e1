/*
 * Builds the SQL that the salary printing window runs. The branch, employee and salary-count
 * queries go straight to the database. The map and bank-list conditions are joined to a select
 * list and VwSalary into BasReport::ReportQuery values for the report runner. Branch numbers are
 * written into the text through Db::intList, while month and year are bound in that order, so
 * every condition's two placeholders match its parameters.
 */
#include "SalaryPrintouts.h"

namespace SalaryPrintouts {

namespace {

// Starts with a space and the WHERE keyword so that the runner can append it straight after the
// source name; the first placeholder takes the month, the second the year.
Db::SqlText monthOfBranches(const QList<int> &branches, int month, int year)
{
    // An empty branch list is passed to Db::intList as it is; the month and year binding is the
    // same whatever the list holds.
    return Db::SqlText(QStringLiteral(" WHERE PontoID IN ") + Db::intList(branches) +
                           QStringLiteral(" AND MonthID = ? AND YearID = ?"),
                       {month, year});
}

} // namespace

Db::SqlText branchesQuery(bool byName)
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM Ponto ORDER BY ") +
                       (byName ? QStringLiteral("Name, ID") : QStringLiteral("ID")));
}

Db::SqlText employeesQuery(const QList<int> &branches)
{
    return Db::SqlText(QStringLiteral("SELECT ID, Name, Category FROM VwEmp WHERE PontoID IN ") + Db::intList(branches) +
                       QStringLiteral(" ORDER BY Name, ID"));
}

Db::SqlText countQuery(const QList<int> &branches, int month, int year)
{
    return Db::SqlText(
        QStringLiteral("SELECT Count(ID) AS MyRecords FROM Salary WHERE MonthID = ? AND YearID = ? AND PontoID IN ") +
            Db::intList(branches),
        {month, year});
}

QString paymentFilter(Payment payment)
{
    switch (payment) {
    case Payment::Cash:
        return QStringLiteral("  AND BancoID = 0");
    case Payment::Banco:
        return QStringLiteral("  AND BancoID <> 0");
    case Payment::All:
        break;
    }
    return QString();
}

Db::SqlText mapCondition(const QList<int> &branches, int month, int year, Payment payment)
{
    return monthOfBranches(branches, month, year) + paymentFilter(payment);
}

Db::SqlText bankListCondition(const QList<int> &branches, int month, int year, bool byBankAndName)
{
    // COALESCE turns a NULL bank name into '', so one comparison drops both NULL and empty names,
    // and the payment filter is never added here.
    Db::SqlText where = monthOfBranches(branches, month, year) + " AND COALESCE(Banco, '') <> ''";
    // ORDER BY must come after every condition, so it is appended last; without the flag the rows
    // come in whatever order the view gives.
    if (byBankAndName)
        where += " ORDER BY Banco, Name";
    return where;
}

BasReport::ReportQuery mapReport(const QList<int> &branches, int month, int year, Payment payment)
{
    return {QStringLiteral("SELECT * "), QStringLiteral("VwSalary"), mapCondition(branches, month, year, payment)};
}

BasReport::ReportQuery bankListReport(const QList<int> &branches, int month, int year, bool byBankAndName)
{
    return {QStringLiteral("SELECT * "), QStringLiteral("VwSalary"), bankListCondition(branches, month, year, byBankAndName)};
}

} // namespace SalaryPrintouts
