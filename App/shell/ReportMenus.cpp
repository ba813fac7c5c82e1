#include "ReportMenus.h"
#include "BasReportRun.h"
#include "Pickers.h"
#include "WindowRegistry.h"

namespace ReportMenus {

bool ask(const Menu &m, Choice &choice)
{
    if (m.asks & AskBranches) {
        choice.branches = pickers().branches((m.asks & AskNewBranchPicker) != 0);
        if (choice.branches.isEmpty())
            return false;
    }
    if (m.asks & AskCategories) {
        choice.categories = pickers().categories();
        if (choice.categories.isEmpty())
            return false;
    }
    if (m.asks & AskMonthYear) {
        if (!pickers().monthYear(choice.month, choice.year) || choice.month == 0 || choice.year == 0)
            return false;
    }
    if (m.asks & AskDates) {
        if (!pickers().dates(choice.from, choice.to))
            return false;
    }
    return true;
}

bool run(const Menu &m)
{
    Choice choice;
    if (!ask(m, choice))
        return false;
    // A dated report's heading names the period asked for, also when no row falls in it.
    QVariantMap values;
    if (m.asks & AskDates)
        values = {{QStringLiteral("PeriodFrom"), choice.from}, {QStringLiteral("PeriodTo"), choice.to}};
    BasReport::RunReport(m.templ, m.selectList, m.source, m.condition(choice), values);
    return true;
}

void registerReportMenus()
{
    for (const Menu &m : menus()) {
        const QString key = m.key;
        // The table is built again at each use, for the engine of the database then current.
        WindowRegistry::registerCommand(key, [key](const QVariantList &) { run(menu(key)); });
    }
}

} // namespace ReportMenus
