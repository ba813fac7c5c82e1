#pragma once

#include <QString>

// What the lifecycle's dialogs and lists show when a write fails.
namespace LifecycleMessages {

// "Operation failed.", in Corlanth "Operação falhou.".
QString operationFailed();

// A write that failed and kept nothing: the data layer's one failure display (the engine's text,
// then "General system error."), then the window's own message (critical icon).
void writeFailed(const QString &error, const QString &message);

} // namespace LifecycleMessages
