/*
 * Supplies the salary browser's tree and grid: branch and category queries for the tree, keys that
 * encode a node, and the VwSalary query for a chosen node, month and year. A key made by branchKey
 * or categoryKey is parsed back by nodeFilter, and rowsQuery turns that filter into bound
 * conditions. The fixed column table gives each grid column its caption, width and field.
 */
#include "SalaryBrowserLogic.h"
#include "NumberFormat.h"

namespace SalaryBrowserLogic {

namespace {

constexpr quint32 kAdded = 0xff0000ffu;
constexpr quint32 kDeducted = 0xffff0000u;
constexpr quint32 kNet = 0xff00c000u;

// Each amount column carries one of the three group constants above: added, deducted or net. The
// text columns carry 0.
const Column kColumns[ColumnCount] = {
    {"Pass", 700, "EmployeeID", false, 0},    {"Nome", 2000, "Name", false, 0},
    {"Filial", 1200, "Ponto", false, 0},      {"Categoria", 1200, "Category", false, 0},
    {"Base", 800, "Base", true, kAdded},      {"Subsido", 800, "Subido", true, kAdded},
    {"Bonus", 800, "Bonus", true, kAdded},    {"Bono", 800, "Family", true, kAdded},
    {"IRT", 800, "IRT", true, kDeducted},     {"SS", 800, "SS", true, kDeducted},
    {"F P", 800, "FaltaP", true, kDeducted},  {"F C", 800, "FaltaC", true, kDeducted},
    {"ABS", 800, "Absence", true, kDeducted}, {"EMP", 800, "Emprestimo", true, kDeducted},
    {"Liquido", 1200, "NETUSD", true, kNet},
};

} // namespace

Db::SqlText branchesQuery()
{
    // Branches without a name are left out; equal names fall back to ID order.
    return Db::SqlText(QStringLiteral("SELECT ID, Name FROM Ponto WHERE Name IS NOT NULL ORDER BY Name, ID"));
}

Db::SqlText categoriesQuery(int branch)
{
    // Lists only the categories that appear on at least one salary of the branch.
    return Db::SqlText(QStringLiteral("SELECT DISTINCT ID, Name FROM Category WHERE Name IS NOT NULL "
                                      "AND ID IN (SELECT CategoryID FROM Salary WHERE PontoID = ?) "
                                      "ORDER BY ID"),
                       {branch});
}

QString branchKey(int branch)
{
    return QStringLiteral("P%1").arg(branch);
}

QString categoryKey(int category, const QString &branchKey)
{
    // Example: category 3 in branch 7 gives "C3P7", which nodeFilter splits at the 'P'.
    return QStringLiteral("C%1").arg(category) + branchKey;
}

NodeFilter nodeFilter(const QString &key)
{
    NodeFilter f;
    bool ok = false;
    if (key.startsWith(QLatin1Char('C'))) {
        const qsizetype p = key.indexOf(QLatin1Char('P'));
        if (p < 0)
            return f;
        // The digits between 'C' and the first 'P' are the category, and the rest is the branch.
        // Both must parse as numbers, otherwise the filter stays empty.
        const int category = key.mid(1, p - 1).toInt(&ok);
        bool okBranch = false;
        const int branch = key.mid(p + 1).toInt(&okBranch);
        if (ok && okBranch) {
            f.category = category;
            f.branch = branch;
        }
    } else if (key.startsWith(QLatin1Char('P'))) {
        const int branch = key.mid(1).toInt(&ok);
        if (ok)
            f.branch = branch;
    }
    return f;
}

Db::SqlText rowsQuery(const QString &key, int month, int year)
{
    const NodeFilter f = nodeFilter(key);
    Db::SqlText sql(QStringLiteral("SELECT * FROM VwSalary WHERE "));
    // Each optional condition ends in "AND ", so the month and year condition always closes the
    // WHERE. A key of neither form filters on month and year only.
    if (f.branch)
        sql += Db::SqlText(QStringLiteral("PontoID = ? AND "), {*f.branch});
    if (f.category)
        sql += Db::SqlText(QStringLiteral("CategoryID = ? AND "), {*f.category});
    // Neither engine keeps a view's order of its own: the rows come as the salary run wrote them.
    return sql + Db::SqlText(QStringLiteral("MonthID = ? AND YearID = ? ORDER BY ID"), {month, year});
}

const Column &column(int index)
{
    return kColumns[index];
}

QString money(const QVariant &value)
{
    // Grid amounts are decoded as Money and shown grouped, the same form the settings use for base
    // salaries.
    return NumberFormat::groupedAmount(Money::fromDb(value));
}

} // namespace SalaryBrowserLogic
