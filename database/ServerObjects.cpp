#include "ServerObjects.h"
#include "Db.h"
#include "ServerFunctionsPayroll.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace Db::ServerObjects {

std::optional<double> timeOfDayMinutes(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        "^(?:[0-9]{4}-[0-9]{2}-[0-9]{2}[ T])?([0-9]{1,2}):([0-9]{2})(?::([0-9]{2})(?:\\.[0-9]+)?)?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int s = m.capturedLength(3) > 0 ? m.captured(3).toInt() : 0;
    if (h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return h * 60 + mi + s / 60.0;
}

std::optional<double> timeDiffMinutes(const QString &from, const QString &to)
{
    const auto a = timeOfDayMinutes(from);
    const auto b = timeOfDayMinutes(to);
    if (!a || !b)
        return std::nullopt;
    return *b - *a;
}

std::optional<int> dateDiff(const QDate &date, const QString &unit, const QDate &asOf)
{
    if (!date.isValid() || !asOf.isValid())
        return std::nullopt;
    const QString u = unit.trimmed().toUpper();
    if (u == QLatin1String("D"))
        return static_cast<int>(date.daysTo(asOf));
    if (u != QLatin1String("Y") && u != QLatin1String("M"))
        return std::nullopt;
    const bool forward = asOf >= date;
    const QDate lo = forward ? date : asOf;
    const QDate hi = forward ? asOf : date;
    int months = (hi.year() - lo.year()) * 12 + hi.month() - lo.month();
    // addMonths() moves to the last day of a shorter month, as the PostgreSQL function does.
    if (lo.addMonths(months) > hi)
        --months;
    const int n = u == QLatin1String("Y") ? months / 12 : months;
    return forward ? n : -n;
}

namespace {

QString argText(sqlite3_value *v)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return t ? QString::fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

QDate argDate(sqlite3_value *v)
{
    // Dates are ISO text; a date-and-time keeps its date.
    return QDate::fromString(argText(v).trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}

void fnTimDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto r = timeDiffMinutes(argText(argv[0]), argText(argv[1]));
    if (r)
        sqlite3_result_double(ctx, *r);
    else
        sqlite3_result_null(ctx);
}

void fnDateDiff(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const QDate asOf = argc > 2 ? argDate(argv[2]) : QDate::currentDate();
    const auto r = dateDiff(argDate(argv[0]), argText(argv[1]), asOf);
    if (r)
        sqlite3_result_int(ctx, *r);
    else
        sqlite3_result_null(ctx);
}

void fnActualMembers(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt *stmt = nullptr;
    static const char sql[] = "SELECT COUNT(*) FROM main.Employee WHERE PontoID = ?1 AND CategoryID = ?2 "
                              "AND Active = 1 AND Despedido = 0";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    sqlite3_bind_value(stmt, 1, argv[0]);
    sqlite3_bind_value(stmt, 2, argv[1]);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        sqlite3_result_int(ctx, sqlite3_column_int(stmt, 0));
    else
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    sqlite3_finalize(stmt);
}

} // namespace

void install()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    addSqliteInit([](void *handle) {
        auto *db = static_cast<sqlite3 *>(handle);
        const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        sqlite3_create_function(db, "FnTimDiff", 2, pure, nullptr, fnTimDiff, nullptr, nullptr);
        sqlite3_create_function(db, "Fn_DateDiff", 3, pure, nullptr, fnDateDiff, nullptr, nullptr);
        sqlite3_create_function(db, "Fn_DateDiff", 2, SQLITE_UTF8, nullptr, fnDateDiff, nullptr, nullptr);
        sqlite3_create_function(db, "ActualMembers", 2, SQLITE_UTF8, nullptr, fnActualMembers, nullptr, nullptr);
        installPayrollFunctions(db);
    });
}

bool afterMigration(int, QString *) { return true; }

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
