#pragma once

#include "BasGlobals.h"
#include "Db.h"
#include "Recordset.h"
#include "SqlText.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

using Db::Recordset;
using Db::SqlText;

// The connection and the database helpers every window uses. Failures are reported to the
// operator here, in the system's own texts, and written to standard error.
namespace BasData {

// Makes the database's own functions known to every connection the program opens
// (Db::ServerObjects::install). Each program calls it at its start, before its first connection.
void InstallServerObjects();

// Connects to the catalog on the server of a server-list entry, runs SetSvrDat and reads the
// work date and the report folder. False after a failure has been shown (critical icon): the
// login then ends the program.
bool SetConnection(const QString &server, const QString &catalog);

// Opens a snapshot of the query's rows into rs. An empty text gives false without a message.
// A failure shows the engine's text and asks "Can Not Connect To the Data Base." with Retry and
// Cancel; Retry runs the query again, Cancel gives false. Numbers::Exact reads money columns as
// their exact decimals (for lists that show amounts; see Db::query).
bool OpenRecordset(Recordset &rs, const SqlText &sql, Db::Numbers numbers = Db::Numbers::AsDouble);
// Runs a read as OpenRecordset does: on a failure shows the engine's message and offers to try
// again; false once the operator gives up.
bool ReadWithRetry(const std::function<bool(QString *)> &read);

// Runs the statements in order, in one transaction when asked (nothing is kept on a failure).
// A failure shows the engine's text, then "General system error.", and gives false.
bool ExecuteSql(const QList<SqlText> &statements, int &recordsAffected, bool useTransaction);
bool ExecuteSql(const SqlText &statement, bool useTransaction = false);

// Runs a database procedure (a C++ function of the data layer) with the failure messages of
// ExecuteSql, in one transaction when asked.
bool ExecuteProcedure(const std::function<bool(QString *error)> &procedure, bool useTransaction);

// Stores the file's bytes in Config.Application.
bool UploadApplicationFile(const QString &filePath);

// Shows the failure messages of ExecuteSql for an error met elsewhere.
void ShowSqlFailure(const QString &error);

// Why an operation on an employee gave up after waiting longer than the wait for another one
// that changes him (a transfer, a category change or a dismissal, here or at another
// workstation): where that wait is for the database's one write lock (SQLite), that another
// operation holds the database. Nothing was changed.
QString EmployeeBusyText(const QList<int> &employees);

// Why a transfer or a category change (asked for from a list shown before) is refused: the
// employee, or one of those chosen, is dismissed (at another workstation since, say). Nothing was
// changed.
QString EmployeeDismissedText(const QList<int> &dismissed);

// A write's failure in the engine (not a refusal the operator can act on): writes the engine's
// text to the log with the context and clears error, so that the window shows its own failure
// message alone. Gives false. Writes that report so say it: "error empty: the engine failed".
bool EngineFailure(const QString &context, const QString &engineText, QString *error);

// Runs write in one transaction (joined to the caller's, if one is open) under that rule: a
// transaction that cannot begin or commit is an engine failure; write itself sets error (a
// refusal's text, or empty through EngineFailure). Nothing is kept unless write returns true.
bool WriteInTransaction(const QString &context, QString *error, const std::function<bool()> &write);

} // namespace BasData
