// A window whose texts only look like SQL words: the check must pass it.
#include <QString>

QString caption()
{
    return QStringLiteral("Select all; Update the list [now]");
}
