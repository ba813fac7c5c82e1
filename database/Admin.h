#pragma once

#include "DbTarget.h"

#include <QString>
#include <QStringList>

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

// PostgreSQL: the login that reports run under (hr-report), which may only read. It may log in to
// this database and read its tables and views, and nothing more: no membership in another role,
// no right to create anything, none of SUPERUSER, CREATEDB, CREATEROLE, REPLICATION, BYPASSRLS;
// every transaction of it is read-only and held to a statement time limit and, where the current
// login is a superuser, to a temporary-file limit. The role is made when missing, where the
// current login may make roles (CREATEROLE); its settings and its rights in this database are
// given again each time. A password is sent to the server as a SCRAM verifier made here, never as
// typed. What the current login may not do is said in notes, and reports then run under the
// office's login until an administrator makes the role by hand. Fails when a role of that name
// holds more than reading. Does nothing on SQLite.
struct ReaderLimits {
    int statementTimeoutS = 300;
    int tempFileMB = 1024;
};
bool ensureReportReader(const QString &name, const QString &password, const ReaderLimits &limits, QStringList *notes,
                        QString *error);

} // namespace Db::Admin
