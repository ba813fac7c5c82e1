#pragma once

#include <QString>

// Setting up a database: what "hrdb init" does, reachable from tests too.
namespace Db::Admin {

bool hasAdministrator();
// Creates user 1, the built-in administrator, with this password (hashed). Fails when the
// password is too short (Passwords::longEnough) or user 1 exists already.
bool createAdministrator(const QString &password, QString *error);
// Sets Config.RptPath to folder (with its trailing separator) when it is empty.
bool ensureReportPath(const QString &folder, QString *error);

} // namespace Db::Admin
