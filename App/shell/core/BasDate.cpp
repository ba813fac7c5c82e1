/*
 * Looks up month names and IDs from the Month table through a recordset loaded on first use. Each
 * later lookup scans it in memory. ResetMonthCache closes it when the connection changes, so the
 * next lookup reads the new database.
 */
#include "BasDate.h"
#include "Db.h"

namespace BasDate {

namespace {
Db::Recordset g_monthCache;

bool ensureCache()
{
    if (g_monthCache.isOpen())
        return true;
    return Db::query(QStringLiteral("SELECT  * FROM Month ORDER BY ID"), g_monthCache);
}
} // namespace

QString GetMonthName(int monthId)
{
    // A failed load gives an empty name; GetMonthID gives 0 in that case.
    if (!ensureCache())
        return {};
    // Linear scan; an ID with no row gives an empty name.
    for (int r = 0; r < g_monthCache.rowCount(); ++r)
        if (g_monthCache.value(r, QStringLiteral("ID")).toInt() == monthId)
            return g_monthCache.value(r, QStringLiteral("Name")).toString();
    return {};
}

int GetMonthID(const QString &monthName)
{
    if (!ensureCache())
        return 0;
    for (int r = 0; r < g_monthCache.rowCount(); ++r)
        if (g_monthCache.value(r, QStringLiteral("Name")).toString() == monthName)
            return g_monthCache.value(r, QStringLiteral("ID")).toInt();
    return 0;
}

void ResetMonthCache()
{
    g_monthCache.close();
}

} // namespace BasDate
