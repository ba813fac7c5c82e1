#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

// The direct SQL window's scripts: statements split at ";" outside quotes and comments.
namespace SqlScript {

// The statements of a script in order, each without the blanks around it; a ";" inside '...',
// "...", a -- comment or a /* */ comment does not split. Blank statements are left out.
QStringList split(const QString &script);

// Runs the statements in order on this thread's connection, each on its own, as typed at a
// console: what ran before a failure stays. shown takes the last statement that returned rows,
// its rows still to be fetched (the grid reads them as it scrolls), or nothing. Only user 1 may
// run statements here. False at the first failure (nothing further runs, shown is empty) with the
// reason in error: the permission text, why the connection cannot open, or the engine's text of
// the failing statement (also written to the failure log).
bool run(const QStringList &statements, std::optional<QSqlQuery> &shown, QString *error);

} // namespace SqlScript
