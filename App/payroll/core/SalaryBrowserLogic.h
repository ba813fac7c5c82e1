#pragma once

#include "SqlText.h"

#include <QString>
#include <QVariant>
#include <optional>

// What the salary browser (FrmSalary) reads and shows, without widgets: the tree's branches and
// categories, the tree keys, the query of a node's salaries and the list's columns.
namespace SalaryBrowserLogic {

// Every branch that has a name, whoever the operator: ID, Name, by name (then number).
Db::SqlText branchesQuery();
// The named categories the branch has salaries of, in any month and year: ID, Name, by number.
Db::SqlText categoriesQuery(int branch);

// A tree node's key: "ROOT", "P<branch>" or "C<category>P<branch>" (C5P3: category 5 of branch 3).
QString branchKey(int branch);
QString categoryKey(int category, const QString &branchKey);

struct NodeFilter {
    std::optional<int> branch;
    std::optional<int> category;
};
// The branch and category a key stands for; the root and anything else: neither.
NodeFilter nodeFilter(const QString &key);

// The month's rows of VwSalary under the node, in Salary.ID order.
Db::SqlText rowsQuery(const QString &key, int month, int year);

// The list's columns: header, width in twips, the VwSalary field, money or not, and the colour of
// a money column as 0xAARRGGBB (blue what is added to pay, red what is deducted, green the net
// pay; 0 the default colour).
struct Column {
    const char *header;
    int twips;
    const char *field;
    bool money;
    quint32 colour;
};
inline constexpr int ColumnCount = 15;
const Column &column(int index);

// A money column's value as the list shows it, exactly from its cents ("#,###.00"): 1234.5 gives
// "1,234.50", 0 and NULL ".00".
QString money(const QVariant &value);

} // namespace SalaryBrowserLogic
