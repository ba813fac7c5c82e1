#pragma once

#include <QString>
#include <QStringList>

// The direct SQL window's scripts: statements split at ";" outside quotes and comments.
namespace SqlScript {

// The statements of a script in order, each without the blanks around it; a ";" inside '...',
// "...", a -- comment or a /* */ comment does not split. Blank statements are left out.
QStringList split(const QString &script);

} // namespace SqlScript
