/*
 * Supplies the lifecycle windows' shared failure text and shows a failed write's message,
 * preferring the write's own reason.
 */
#include "LifecycleMessages.h"

#include "Prompter.h"
#include "TextChoice.h"

namespace LifecycleMessages {

QString operationFailed()
{
    return chooseText({.pelmora = "Operation failed.", .corlanth = "Operação falhou."});
}

void writeFailed(const QString &error, const QString &message)
{
    MsgBox(error.isEmpty() ? message : error, MsgIcon::Critical);
}

} // namespace LifecycleMessages
