// A core holds the statements: the check must pass it.
#include <QString>

QString coreStatement()
{
    return QStringLiteral("UPDATE Employee SET Name = ? WHERE ID = ?");
}
