// A window that holds a statement in one of its forms: the check must name it.
#include <QString>

QString statement()
{
    return QStringLiteral("TRUNCATE Scratch RESTRICT");
}
