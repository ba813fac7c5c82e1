// A window that reads for itself: the check must name it.
#include <QString>

QString windowQuery()
{
    return QStringLiteral("SELECT Name FROM Employee WHERE ID = ?");
}
