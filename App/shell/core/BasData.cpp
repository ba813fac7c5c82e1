/*
 * Groups the database helpers the windows share: connecting, reads with a retry prompt, writes
 * with optional transactions, and texts for employee conflicts. SetConnection must run first. It
 * retargets Db, resets the month cache, records the work date and reads WorkDate and ReportPath.
 * OpenRecordset goes through ReadWithRetry. ExecuteSql goes through ExecuteProcedure, which owns
 * the transaction and shows failures through ShowSqlFailure. WriteInTransaction instead routes
 * engine failures to the log through EngineFailure and keeps error for refusals.
 */
#include "BasData.h"
#include "BasDate.h"
#include "Clock.h"
#include "Db.h"
#include "Edition.h"
#include "FailureLog.h"
#include "Paths.h"
#include "Prompter.h"
#include "ServerObjects.h"
#include "Settings.h"
#include "TextChoice.h"

#include <QFile>
#include <cstdio>
#include <optional>

namespace BasData {

namespace {

QString cannotConnectText()
{
    return chooseText({.pelmora = "Can Not Connect To the Data Base.", .corlanth = "Não é possível ligar à base de dados."});
}

QString generalErrorText()
{
    return chooseText({.pelmora = "General system error.", .corlanth = "Erro geral do sistema."});
}

} // namespace

void ShowSqlFailure(const QString &error)
{
    // The engine's text comes first, then the general message, each in its own box.
    MsgBox(error, MsgIcon::None, MsgButtons::Ok);
    MsgBox(generalErrorText(), MsgIcon::None, MsgButtons::Ok);
}

void InstallServerObjects()
{
    Db::ServerObjects::install();
}

bool SetConnection(const QString &server, const QString &catalog)
{
    // The data folder and default credentials come from Settings; the SQLite write cache may be
    // overridden there, defaulting to the target's own value.
    Db::DbTarget target = Db::DbTarget::fromServerCatalog(
        server, catalog, {Settings::dataDir(), Settings::defaultDbUser(), Settings::defaultDbPassword()});
    target.writeCacheMiB = Settings::sqliteWriteCacheMiB(target.writeCacheMiB);
    ServerName = server;
    ConnectionString = target.describe();
    // Open connections are closed before the new target is set, so none stays bound to the
    // previous database.
    Db::closeAllConnections();
    Db::setTarget(target);
    // The month cache holds rows of the previous database and is reloaded on the next lookup.
    BasDate::ResetMonthCache();

    // The work date. Another workstation's long write may hold the write lock (SQLite) past the
    // busy time-out on the first log-in of a day: the log-in then goes on with the server's date
    // for this session, and a later log-in writes it.
    QString dateError;
    bool dateBusy = false;
    // A failed date write is shown only when it is not the busy case; either way the login goes
    // on.
    const bool dated = Db::Procedures::SetSvrDat(&dateError, &dateBusy);
    if (!dated && dateBusy)
        Log::failure(
            QStringLiteral("login"),
            QStringLiteral("the work date stays unwritten while another operation holds the database: %1").arg(dateError));
    else if (!dated)
        ShowSqlFailure(dateError);

    Recordset rs;
    // The engine's current date is read as Today alongside the stored SvrDate, to stand in when
    // SetSvrDat failed.
    if (!OpenRecordset(rs, SqlText(QStringLiteral("SELECT SvrDate, RptPath, ") + Db::dialect().currentDate() +
                                   QStringLiteral(" AS Today FROM Config ORDER BY ID"))) ||
        rs.isEmpty()) {
        const QString why = QStringLiteral("The configuration of the database %1 cannot be read.").arg(ConnectionString);
        Log::failure(QStringLiteral("login"), why);
        MsgBox(why, MsgIcon::Critical);
        return false;
    }
    // WorkDate uses the stored date only when SetSvrDat succeeded; otherwise it uses the engine's
    // date for this session.
    BasMain::WorkDate = Db::toDate(rs.value(0, dated ? QStringLiteral("svrdate") : QStringLiteral("Today")));
    ReportPath = rs.value(0, QStringLiteral("RptPath")).toString();
    return true;
}

bool OpenRecordset(Recordset &rs, const SqlText &sql, Db::Numbers numbers)
{
    // rs is closed first, so an empty text also leaves it closed.
    rs.close();
    if (sql.text.isEmpty())
        return false;
    return ReadWithRetry([&](QString *error) { return Db::query(sql, rs, error, numbers); });
}

bool ReadWithRetry(const std::function<bool(QString *)> &read)
{
    // The loop repeats the read after every Retry and ends only on success or on any other answer.
    for (;;) {
        QString error;
        if (read(&error))
            return true;
        MsgBox(error, MsgIcon::None, MsgButtons::Ok);
        if (MsgBox(cannotConnectText(), MsgIcon::Critical, MsgButtons::RetryCancel,
                   QStringLiteral("Dunmere - Data connectivity")) != MsgAnswer::Retry)
            return false;
    }
}

bool ExecuteSql(const QList<SqlText> &statements, int &recordsAffected, bool useTransaction)
{
    // Reset up front, so any failure reports 0 rows.
    recordsAffected = 0;
    int affected = 0;
    const bool ok = ExecuteProcedure(
        [&](QString *error) {
            for (const SqlText &s : statements) {
                // Empty statements are skipped and count nothing.
                if (s.isEmpty())
                    continue;
                const Db::Result r = Db::exec(s);
                if (!r.ok) {
                    *error = r.error;
                    return false;
                }
                // Negative counts are clamped. Counts of 2, -1 and 5 give 7.
                affected += std::max(0, r.rowsAffected);
            }
            return true;
        },
        useTransaction);
    if (ok)
        recordsAffected = affected;
    return ok;
}

bool ExecuteSql(const SqlText &statement, bool useTransaction)
{
    int n = 0;
    return ExecuteSql(QList<SqlText>{statement}, n, useTransaction);
}

bool ExecuteProcedure(const std::function<bool(QString *)> &procedure, bool useTransaction)
{
    // Held in an optional so the run without a transaction has none to roll back or commit.
    std::optional<Db::Transaction> tx;
    if (useTransaction) {
        tx.emplace();
        if (!tx->isActive()) {
            ShowSqlFailure(tx->error());
            return false;
        }
    }
    QString error;
    if (!procedure(&error)) {
        if (tx)
            tx->rollback();
        // A procedure that fails without text still gets a message.
        ShowSqlFailure(error.isEmpty() ? QStringLiteral("The procedure failed.") : error);
        return false;
    }
    // A failed commit is shown like a failed procedure, and the result is false.
    if (tx && !tx->commit()) {
        ShowSqlFailure(tx->error());
        return false;
    }
    return true;
}

QString EmployeeBusyText(const QList<int> &employees)
{
    const bool one = employees.size() == 1;
    // One employee is named by number; several are given as a count.
    const QString who = one ? chooseText({.pelmora = "employee %1", .corlanth = "o funcionário %1"}).arg(employees.first())
                            : chooseText({.pelmora = "the %1 employees chosen", .corlanth = "os %1 funcionários escolhidos"})
                                  .arg(employees.size());
    // The wording depends on whether the dialect's write lock covers the whole database (SQLite)
    // or only the employee.
    if (Db::dialect().writeLockHoldsDatabase())
        return chooseText({.pelmora = "Another operation holds the database; nothing was changed for %1. Try again when it "
                                      "has finished.",
                           .corlanth = "Outra operação ocupa a base de dados; nada foi alterado para %1. Tente de novo "
                                       "quando ela terminar."})
            .arg(who);
    return chooseText({.pelmora = "Another operation is changing %1 (here or at another workstation); nothing was changed. "
                                  "Try again when it has finished.",
                       .corlanth = "Outra operação está a alterar %1 (aqui ou noutro posto); nada foi alterado. Tente de "
                                   "novo quando ela terminar."})
        .arg(who);
}

QString EmployeeDismissedText(const QList<int> &dismissed)
{
    QStringList numbers;
    // Every dismissed number is listed, joined by ", ".
    for (int id : dismissed)
        numbers << QString::number(id);
    if (dismissed.size() == 1)
        return chooseText({.pelmora = "The employee %1 is dismissed; send him back to work first. Nothing was changed.",
                           .corlanth = "O funcionário %1 está despedido; envie-o de volta ao trabalho primeiro. Nada foi "
                                       "alterado."})
            .arg(numbers.first());
    return chooseText({.pelmora = "These employees are dismissed: %1; send them back to work first. Nothing was changed.",
                       .corlanth = "Estes funcionários estão despedidos: %1; envie-os de volta ao trabalho primeiro. Nada "
                                   "foi alterado."})
        .arg(numbers.join(QStringLiteral(", ")));
}

bool EngineFailure(const QString &context, const QString &engineText, QString *error)
{
    // An empty engine text is logged as "the write failed" so the log line is never blank.
    Log::failure(context, engineText.isEmpty() ? QStringLiteral("the write failed") : engineText);
    if (error)
        error->clear();
    return false;
}

bool WriteInTransaction(const QString &context, QString *error, const std::function<bool()> &write)
{
    // A failure of write leaves error as write set it; the transaction's own (it could not begin,
    // or could not commit what write did) is the engine's.
    bool ran = false, wrote = false;
    QString why;
    if (Db::inTransaction(&why, [&] {
            // ran tells a write that ran and failed apart from a transaction that never began.
            ran = true;
            wrote = write();
            return wrote;
        }))
        return true;
    // A refusal from write is passed on untouched. Reaching EngineFailure means the transaction
    // failed to begin or to commit.
    if (ran && !wrote)
        return false;
    return EngineFailure(context, why, error);
}

bool UploadApplicationFile(const QString &filePath)
{
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgBox(f.errorString(), MsgIcon::Critical);
        return false;
    }
    const QByteArray bytes = f.readAll();
    const Db::Result r =
        Db::exec(SqlText(QStringLiteral("UPDATE Config SET Application = ? WHERE ID = (SELECT MIN(ID) FROM Config)"), {bytes}));
    // Zero affected rows with no engine error means Config has no row at all.
    if (!r.ok || r.rowsAffected < 1) {
        MsgBox(r.ok ? QStringLiteral("The configuration row is missing.") : r.error, MsgIcon::Critical);
        return false;
    }
    return true;
}

} // namespace BasData
