/*
 * Builds the report command table afresh at each call, with SQL text taken from the current
 * engine's dialect. Each Menu pairs a key with what it asks, its template file, a select list, its
 * source view and a condition function. That function turns the user's Choice into the text
 * following the source, starting with WHERE or ORDER BY. Month, year and dates are bound, and ID
 * lists come from Db::intList. menu(key) rebuilds the table and picks the entry whose key matches
 * exactly.
 */
#include "ReportMenuTable.h"
#include "Db.h"
#include "ShellCommands.h"

namespace ReportMenus {

namespace {

using Db::SqlText;

SqlText inList(const QString &column, const QList<int> &ids)
{
    return SqlText(column + QStringLiteral(" IN ") + Db::intList(ids));
}

// Both values are bound; callers append further conditions with AND.
SqlText monthYear(const Choice &c)
{
    return SqlText(QStringLiteral(" WHERE MonthID = ? AND YearID = ?"), {c.month, c.year});
}

// The full employee map's columns: ages and years of service counted by the database's
// Fn_DateDiff up to today.
QString fullMapSelect()
{
    return QStringLiteral(" SELECT Name, Gender AS Sexo, Fn_DateDiff(BirthDate, 'Y') AS Idade, StartDate, "
                          "Fn_DateDiff(StartDate, 'Y') AS Years, Fn_DateDiff(StartDate, 'M') AS Months, "
                          "Fn_DateDiff(StartDate, 'D') AS Days, Category, Ponto, Nationality, Profession, BaseSalary, "
                          "Bonus, Premio, DebitValue AS Emprestimo, Department, Despedido, Active ");
}

} // namespace

QList<Menu> menus()
{
    const Db::Dialect &d = Db::dialect();
    // today, and the monthOf and yearOf built from it, are the dialect's SQL text, pasted into the
    // select list rather than bound.
    const QString today = d.currentDate();
    QList<Menu> out;
    // The two loan reports ask nothing and filter nothing: their condition only orders the rows.
    out.push_back({QString(Cmd::MnuEmprestimo_Modelo_A), AskNothing, QStringLiteral("Emprestimo.FR3"),
                   QStringLiteral("SELECT * "), QStringLiteral(" VwEmployeesWithPendingLoan "),
                   [](const Choice &) { return SqlText(QStringLiteral(" ORDER BY Ponto, Name")); }});
    out.push_back({QString(Cmd::MnuEmprestimo_Modelo_B), AskNothing, QStringLiteral("Emprestimo_B.FR3"),
                   QStringLiteral("SELECT * "), QStringLiteral(" VwEmployeesWithPendingLoan_B "), [](const Choice &) {
                       return SqlText(QStringLiteral(" ORDER BY Ponto, Name, FaltaTypeID, DueMonthID, DueYearID"));
                   }});
    out.push_back(
        {QString(Cmd::MnuMapaEfectividade), AskBranches, QStringLiteral("Mapa de efectividade.fr3"),
         QStringLiteral("SELECT ID, Name, Ponto, Category, (BaseSalary + Premio + Bonus) AS Salary, %1 AS Month, %2 AS Year")
             .arg(d.monthOf(today), d.yearOf(today)),
         QStringLiteral("VwEmp"), [](const Choice &c) {
             // Only employees who are active and not dismissed, in the chosen branches.
             return SqlText(QStringLiteral(" WHERE Active = 1 AND Despedido = 0 AND ")) +
                    inList(QStringLiteral("PontoID"), c.branches);
         }});
    out.push_back({QString(Cmd::MnuImposto), AskMonthYear, QStringLiteral("Salary_2.fr3"), QStringLiteral("SELECT * "),
                   QStringLiteral(" VwSalary "),
                   [](const Choice &c) { return monthYear(c) + QStringLiteral(" ORDER BY Name"); }});
    // Month and year are bound first, then the branch list follows with AND.
    out.push_back({QString(Cmd::MnuRptStatment), AskBranches | AskMonthYear, QStringLiteral("Salary summary.fr3"),
                   QStringLiteral(" SELECT * "), QStringLiteral(" VwSalarySummary "), [](const Choice &c) {
                       return monthYear(c) + QStringLiteral(" AND ") + inList(QStringLiteral("PontoID"), c.branches);
                   }});
    // The charts' month and year only confirm the request: the chart covers every month the view
    // holds for the chosen branches or categories.
    out.push_back({QString(Cmd::MnuChartByBranch), AskBranches | AskMonthYear, QStringLiteral("Salary chart by branch.fr4"),
                   QStringLiteral("SELECT * "), QStringLiteral(" VwSalarySummary "), [](const Choice &c) {
                       return SqlText(QStringLiteral(" WHERE ")) + inList(QStringLiteral("PontoID"), c.branches);
                   }});
    out.push_back({QString(Cmd::MnuChartByCategorySummary), AskCategories | AskMonthYear,
                   QStringLiteral("Salary chart by Category.fr4"), QStringLiteral("SELECT * "),
                   QStringLiteral(" VwSalaryPerCategorySummary "), [](const Choice &c) {
                       return SqlText(QStringLiteral(" WHERE ")) + inList(QStringLiteral("CategoryID"), c.categories);
                   }});
    // A leave counts when it starts on any instant from the first day to the end of the last.
    out.push_back({QString(Cmd::MnyHolidayHistory), AskBranches | AskDates, QStringLiteral("HolidayHistory.fr3"),
                   QStringLiteral(" SELECT * "), QStringLiteral(" VwFerias "), [](const Choice &c) {
                       // The end is to plus one day, compared with <. Example: from the 1st to the
                       // 31st gives FromDate >= the 1st and FromDate < the 1st of the next month,
                       // so a leave starting late on the 31st still counts.
                       return SqlText(QStringLiteral(" WHERE FromDate >= ? AND FromDate < ? AND "), {c.from, c.to.addDays(1)}) +
                              inList(QStringLiteral("PontoID"), c.branches);
                   }});
    out.push_back({QString(Cmd::MnuPrintActiveEmp), AskBranches | AskNewBranchPicker, QStringLiteral("FullEmpMap.fr3"),
                   fullMapSelect(), QStringLiteral(" VwEmp "), [](const Choice &c) {
                       // ABS and COALESCE make a stored -1 count as active just like 1, and a null
                       // count as inactive (0).
                       return SqlText(QStringLiteral(" WHERE ")) + inList(QStringLiteral("PontoID"), c.branches) +
                              QStringLiteral(" AND ABS(COALESCE(Active, 0)) = 1");
                   }});
    out.push_back({QString(Cmd::MnuPrintInactiveEmp), AskBranches | AskNewBranchPicker, QStringLiteral("FullEmpMap.fr3"),
                   fullMapSelect(), QStringLiteral(" VwEmp "), [](const Choice &c) {
                       return SqlText(QStringLiteral(" WHERE ")) + inList(QStringLiteral("PontoID"), c.branches) +
                              QStringLiteral(" AND ABS(COALESCE(Active, 0)) = 0");
                   }});
    return out;
}

Menu menu(const QString &key)
{
    // Each call builds the whole table again; with no match the result is a default Menu whose key
    // is empty and whose condition is unset.
    for (const Menu &m : menus())
        if (m.key == key)
            return m;
    return {};
}

} // namespace ReportMenus
