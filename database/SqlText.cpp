/*
 * Formats numbers as a parenthesised SQL list for IN clauses; digits only, so nothing needs
 * quoting.
 */
#include "SqlText.h"

#include <QStringList>

namespace Db {

QString intList(const QList<int> &ids)
{
    if (ids.isEmpty())
        return QStringLiteral("(NULL)");
    QStringList parts;
    parts.reserve(ids.size());
    for (int id : ids)
        parts << QString::number(id);
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace Db
