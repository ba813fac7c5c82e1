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

namespace Db::Procedures {

bool SetSvrDat(QString *error)
{
    const Result r = exec(QStringLiteral("UPDATE Config SET SvrDate = ") + dialect().currentDate());
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace Db::Procedures
