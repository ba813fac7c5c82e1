#pragma once

#include <QString>

// What the lifecycle's dialogs and lists show when a write fails.
namespace LifecycleMessages {

// "Operation failed.", in Corlanth "Operação falhou.".
QString operationFailed();

// A write that failed and kept nothing, in one message (critical icon): the refusal's reason the
// write gave, or, when the engine failed (error empty; its text is in the log), the window's own
// failure message.
void writeFailed(const QString &error, const QString &message);

} // namespace LifecycleMessages
