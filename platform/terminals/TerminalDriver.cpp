/*
 * Gives an Answer its display text; only a Failed answer shows its error, after a "failed: "
 * prefix.
 */
#include "TerminalDriver.h"

namespace Terminals {

QString Answer::toString() const
{
    switch (m_kind) {
    case Kind::True:
        return QStringLiteral("True");
    case Kind::False:
        return QStringLiteral("False");
    case Kind::Failed:
        break;
    }
    return QStringLiteral("failed: ") + m_error;
}

} // namespace Terminals
