/*
 * Adapts the ServerFunctions arithmetic to Qt types, installs the one-time hook that registers the
 * SQL functions, reads the database identity and runs SetSvrDat. The wrappers trim their texts and
 * pass them to the std::string_view functions as UTF-8; QDate values are passed on as CivilDate.
 * SetSvrDat first counts stale Config rows and writes only when there are some, inside
 * inTransaction.
 */
#include "ServerObjects.h"
#include "Db.h"
#include "FailureLog.h"
#include "ServerFunctions.h"

#include <mutex>

namespace Db::ServerObjects {

namespace {

ServerFunctions::CivilDate civil(const QDate &d)
{
    return {d.year(), d.month(), d.day()};
}

} // namespace

std::optional<double> timeOfDayMinutes(const QString &text)
{
    return ServerFunctions::timeOfDayMinutes(text.trimmed().toStdString());
}

std::optional<double> timeDiffMinutes(const QString &from, const QString &to)
{
    return ServerFunctions::timeDiffMinutes(from.trimmed().toStdString(), to.trimmed().toStdString());
}

std::optional<int> dateDiff(const QDate &date, const QString &unit, const QDate &asOf)
{
    // An invalid QDate gives nothing. ServerFunctions also refuses years outside 1..9999.
    if (!date.isValid() || !asOf.isValid())
        return std::nullopt;
    // The unit arrives trimmed and upper-cased; dateDiff itself also accepts lower case.
    return ServerFunctions::dateDiff(civil(date), unit.trimmed().toUpper().toStdString(), civil(asOf));
}

void install()
{
    static std::once_flag once;
    // call_once adds the hook a single time, even when several threads call install at once.
    std::call_once(once, [] {
        addSqliteInit([](void *handle) {
            const int rc = ServerFunctions::registerAll(static_cast<sqlite3 *>(handle));
            // A failure is only logged; the connection is not refused here.
            if (rc != 0)
                Log::failure(QStringLiteral("database"),
                             QStringLiteral("the SQL functions cannot be registered (SQLite error %1)").arg(rc));
        });
    });
}

} // namespace Db::ServerObjects

namespace Db {

QString databaseIdentity(QString *error)
{
    QString why;
    // An empty result means either no row or a failed read; why tells which.
    const QString id = scalar(SqlText(QStringLiteral("SELECT Identity FROM DatabaseIdentity WHERE ID = 1")), &why).toString();
    if (id.isEmpty() && error)
        *error = why.isEmpty() ? QStringLiteral("the database has no identity") : why;
    return id;
}

} // namespace Db

namespace Db::Procedures {

bool SetSvrDat(QString *error, bool *busy)
{
    if (busy)
        *busy = false;
    // The read and the UPDATE compare against the same currentDate expression of the server.
    const QString stale = QStringLiteral(" FROM Config WHERE SvrDate IS NULL OR SvrDate <> ") + dialect().currentDate();
    QString readError;
    const QVariant behind = scalar(SqlText(QStringLiteral("SELECT COUNT(*)") + stale), &readError);
    // A failed read does not end the call; it falls through to the write.
    if (readError.isEmpty() && behind.toInt() == 0)
        return true; // every row holds today already
    // A session that holds Config's row (another log-in's write, an administrator's open
    // transaction) is waited for no longer than the busy timeout on either engine; the log-in then
    // goes on with the server's date.
    Result r;
    QString txError;
    const bool done = inTransaction(&txError, [&] {
        // An empty boundLockWait means the engine needs no statement. Otherwise it runs first
        // inside the transaction, so the UPDATE waits only that long.
        if (const SqlText bound = dialect().boundLockWait(); !bound.text.isEmpty())
            if (r = exec(bound); !r.ok)
                return false;
        r = exec(QStringLiteral("UPDATE Config SET SvrDate = ") + dialect().currentDate() +
                 QStringLiteral(" WHERE SvrDate IS NULL OR SvrDate <> ") + dialect().currentDate());
        return r.ok;
    });
    // r.ok is still true while done is false only when inTransaction failed outside the lambda.
    // txError is then the error reported.
    if (!done && r.ok) { // the transaction itself failed to begin or commit
        r.ok = false;
        r.error = txError;
    }
    if (!r.ok && error)
        *error = r.error;
    if (!r.ok && busy)
        *busy = r.busy;
    return r.ok;
}

} // namespace Db::Procedures
