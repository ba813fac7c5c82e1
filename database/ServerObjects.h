#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The database's own objects that the programs call by name: functions registered on every
// SQLite connection (and created as SQL functions on PostgreSQL by the migrations), and the
// procedures, which are C++ functions taking typed arguments and running inside the caller's
// transaction on the calling thread's connection.
namespace Db::ServerObjects {

// Registers the SQLite functions (ServerFunctions.h) on every new SQLite connection through
// Db::addSqliteInit. Each program calls it at its start, before its first connection; calls after
// the first do nothing, from any thread.
void install();

// The arithmetic of the SQL functions, shared by the SQLite functions and available to C++.
// Minutes of a time of day written "H:mm", "HH:mm" or "HH:mm:ss" (a leading "yyyy-MM-dd " is
// ignored); nothing when the text is no such time.
std::optional<double> timeOfDayMinutes(const QString &text);
// FnTimDiff: minutes from the first time of day to the second, negative when it is earlier.
std::optional<double> timeDiffMinutes(const QString &from, const QString &to);
// Fn_DateDiff: the span from date to asOf in whole years ("Y"), whole months ("M") or days
// ("D"), negative when date is later. A month is complete on the same day of a later month, or on
// the last day of a month too short to have that day. Years 1 to 9999.
std::optional<int> dateDiff(const QDate &date, const QString &unit, const QDate &asOf);

} // namespace Db::ServerObjects

namespace Db {

// The current database's own identity (DatabaseIdentity), made with it; empty, with the reason,
// when it cannot be read.
QString databaseIdentity(QString *error = nullptr);

} // namespace Db

namespace Db::Procedures {

// Afterwards Config.SvrDate holds the work date: the database server's current date. A row that
// holds it already is not written, so that a log-in needs no write lock beyond the first of the
// day. busy: the write waited for the write lock (another workstation's long write) in vain.
bool SetSvrDat(QString *error = nullptr, bool *busy = nullptr);

// The attendance records of a period (Time from the first day to the end of the last day).
// SP_BackUpRecords replaces the back-up's rows of the period with the period's Attendance rows.
// SP_RestorRecords replaces the period's Attendance rows with the backed-up ones (under new keys);
// a period with nothing backed up is refused ("Nothing was backed up for this period.") and
// nothing changes. Each runs in one transaction (joining the caller's).
bool SP_BackUpRecords(const QDate &from, const QDate &to, QString *error = nullptr);
bool SP_RestorRecords(const QDate &from, const QDate &to, QString *error = nullptr);

} // namespace Db::Procedures
