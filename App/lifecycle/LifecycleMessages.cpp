#include "LifecycleMessages.h"

#include "BasData.h"
#include "Prompter.h"
#include "TextChoice.h"

namespace LifecycleMessages {

QString operationFailed()
{
    return chooseText({.pelmora = "Operation failed.", .corlanth = "Operação falhou."});
}

void writeFailed(const QString &error, const QString &message)
{
    BasData::ShowSqlFailure(error.isEmpty() ? QStringLiteral("The change could not be stored.") : error);
    MsgBox(message, MsgIcon::Critical);
}

} // namespace LifecycleMessages
