#pragma once

#include <QString>

// The database's own objects that the programs call by name: functions registered on every
// SQLite connection (and created as SQL functions on PostgreSQL by the migrations), and the
// procedures, which are C++ functions taking typed arguments and running inside the caller's
// transaction on the calling thread's connection.
namespace Db::ServerObjects {

// Registers the SQLite functions with the data layer; called once by Db before any connection.
void install();

// Work run after a migration's statements, in its transaction (for steps SQL cannot express
// portably). True when there is nothing to do.
bool afterMigration(int version, QString *error);

} // namespace Db::ServerObjects

namespace Db::Procedures {

// Afterwards Config.SvrDate holds the work date: the database server's current date.
bool SetSvrDat(QString *error = nullptr);

} // namespace Db::Procedures
