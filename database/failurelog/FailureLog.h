#pragma once

#include <QString>

namespace Log {

// The line that failure() writes: "context: message", each further line of the message indented
// by two spaces, ending with one newline. Without a context, the message alone.
QString failureText(const QString &context, const QString &message);

// Writes one failure to standard error with the context it happened in (the tool, window or
// operation), in one write so that lines of two threads do not mix. The message carries what
// failed and why; never a password or a password's hash.
void failure(const QString &context, const QString &message);

} // namespace Log
