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
    if (!date.isValid() || !asOf.isValid())
        return std::nullopt;
    return ServerFunctions::dateDiff(civil(date), unit.trimmed().toUpper().toStdString(), civil(asOf));
}

void install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        addSqliteInit([](void *handle) {
            const int rc = ServerFunctions::registerAll(static_cast<sqlite3 *>(handle));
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
    const QString stale = QStringLiteral(" FROM Config WHERE SvrDate IS NULL OR SvrDate <> ") + dialect().currentDate();
    QString readError;
    const QVariant behind = scalar(SqlText(QStringLiteral("SELECT COUNT(*)") + stale), &readError);
    if (readError.isEmpty() && behind.toInt() == 0)
        return true; // every row holds today already
    const Result r = exec(QStringLiteral("UPDATE Config SET SvrDate = ") + dialect().currentDate() +
                          QStringLiteral(" WHERE SvrDate IS NULL OR SvrDate <> ") + dialect().currentDate());
    if (!r.ok && error)
        *error = r.error;
    if (!r.ok && busy)
        *busy = r.busy;
    return r.ok;
}

} // namespace Db::Procedures
