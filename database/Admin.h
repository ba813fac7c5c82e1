#pragma once

#include "DbTarget.h"

#include <QString>

// Setting up a database: what "hrdb init" does, reachable from tests too.
namespace Db::Admin {

bool hasAdministrator();
// Creates user 1, the built-in administrator, with this password (hashed). Fails when the
// password is too short (Passwords::longEnough) or user 1 exists already.
bool createAdministrator(const QString &password, QString *error);
// Sets Config.RptPath to folder (with its trailing separator) when it is empty.
bool ensureReportPath(const QString &folder, QString *error);

// The demonstration's own report folder, in the data folder and named after the database
// ("demo.db" or the PostgreSQL database "demo": dataDir/demo-reports/), ending with "/".
QString demoReportFolder(const DbTarget &target, const QString &dataDir);
// Copies the files of the folder `from` (templates, LOGO.JPG) into `to`, made when missing, each
// writable by its owner; a file `to` holds already is kept as it is (the office's own edits).
bool copyReportFolder(const QString &from, const QString &to, QString *error);
// Sets Config.RptPath to folder, whatever it was.
bool setReportPath(const QString &folder, QString *error);

// Stores a report template in the table Reports, as Admin › Append report does: Name is the file
// name, Note the file name without its last four characters (the extension with its point), Data
// the file's bytes; a new row also gets InitialName, a row of that Name already there keeps its ID
// and InitialName. Runs in the caller's transaction when there is one. The name has at least four
// characters (the caller says so otherwise).
bool storeReportTemplate(const QString &fileName, const QByteArray &data, QString *error);
// Whether a file of a report folder is a report template (".fr3", ".fr4" in any case).
bool isReportTemplate(const QString &fileName);
// Stores every template of the folder in Reports (storeReportTemplate), all in one transaction;
// the number stored goes to *stored. The demonstration's templates are so listed for report
// rights and the designer.
bool registerReportTemplates(const QString &folder, int *stored, QString *error);

} // namespace Db::Admin
