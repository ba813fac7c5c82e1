/*
 * Implements the SQLite SQL functions over plain strings. It parses ISO dates and times of day
 * from text, computes spans in minutes or calendar units, and registers the callbacks on a
 * connection. fnTimDiff and fnDateDiff only unpack arguments and handle NULL; the arithmetic lives
 * in the exported timeDiffMinutes and dateDiff, so C++ callers get the same results.
 * fnActualMembers counts employees through the connection that is running the query. registerAll
 * has to run on a connection before SQL there uses these names.
 */
#include "ServerFunctions.h"
#include "ServerFunctionsPayroll.h"
#include "SqliteApi.h"

#include <algorithm>
#include <ctime>

namespace Db::ServerFunctions {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// This only narrows the view and copies nothing; a text of blanks alone becomes empty.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The value of count digits at pos, or -1 when one of them is no digit.
int digitsAt(std::string_view s, std::size_t pos, std::size_t count)
{
    // A run that would pass the end gives -1, so nothing is read past the text: "12a4" at 0 with
    // count 4 also gives -1.
    if (pos + count > s.size())
        return -1;
    int v = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!isDigit(s[i]))
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

bool isLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must already be in 1..12. isValid checks that first, and && stops before this index is
    // used.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// "yyyy-MM-dd" at pos.
std::optional<CivilDate> isoDateAt(std::string_view s, std::size_t pos)
{
    // The day's digits are checked first, which proves the text reaches pos + 9. That makes the
    // reads at pos + 4 and pos + 7 in range. "2024-02-30" parses but fails isValid.
    const CivilDate d{digitsAt(s, pos, 4), digitsAt(s, pos + 5, 2), digitsAt(s, pos + 8, 2)};
    if (d.year < 0 || d.month < 0 || d.day < 0 || s[pos + 4] != '-' || s[pos + 7] != '-' || !d.isValid())
        return std::nullopt;
    return d;
}

std::string_view argText(sqlite3_value *v)
{
    // The text is fetched before the byte count, so the count is of the UTF-8 form. A null pointer
    // becomes an empty view, which every parser here rejects.
    const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return t ? std::string_view(t, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

void fnTimDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A NULL argument or an unparseable time gives NULL rather than an SQL error.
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
    // Dates are ISO text; a date-and-time keeps its date.
    const auto date = dateOf(argText(argv[0]));
    // The 2-argument form counts to today(). The third argument may carry a time after its date.
    const auto asOf = argc > 2 ? dateOf(argText(argv[2])) : std::optional<CivilDate>(today());
    // An unknown unit or unparseable date also ends as NULL.
    const auto r = date && asOf ? dateDiff(*date, argText(argv[1]), *asOf) : std::nullopt;
    if (r)
        sqlite3_result_int(ctx, *r);
    else
        sqlite3_result_null(ctx);
}

void fnActualMembers(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt *stmt = nullptr;
    // main.Employee reads only the main database's table. The statement is prepared on every call
    // and finalized on every path.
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

bool CivilDate::isValid() const
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// Worked example for 1970-01-01: y = 1969, era = 4, yearOfEra = 369, dayOfYear = 1532 / 5 = 306.
// That gives dayOfEra = 134685 + 92 - 3 + 306 = 135080, and 584388 + 135080 - 719468 = 0.
long long CivilDate::daysSinceEpoch() const
{
    // Days from civil, counting in 400-year eras that start on 1 March.
    const int y = year - (month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const long long dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilDate::addMonths(int months) const
{
    // The date counts as whole months since year 0. Example: 2024-01-31 plus 1 becomes 2024-02,
    // and the day is clamped to 29.
    const long long total = static_cast<long long>(year) * 12 + (month - 1) + months;
    CivilDate d;
    // For a negative total this rounds toward minus infinity, so the month stays in 1..12.
    d.year = static_cast<int>(total >= 0 ? total / 12 : (total - 11) / 12);
    d.month = static_cast<int>(total - static_cast<long long>(d.year) * 12) + 1;
    d.day = std::min(day, daysInMonth(d.year, d.month));
    return d;
}

std::optional<CivilDate> dateOf(std::string_view text)
{
    // Only the first 10 characters after the blanks are parsed; whatever follows is ignored.
    text = trimmed(text);
    if (text.size() < 10)
        return std::nullopt;
    return isoDateAt(text, 0);
}

CivilDate today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // This is local time on the machine running the query.
    localtime_r(&now, &local);
    return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::optional<double> timeOfDayMinutes(std::string_view text)
{
    const std::string_view s = trimmed(text);
    std::size_t pos = 0;
    // An optional leading date: "yyyy-MM-dd " or "yyyy-MM-ddT".
    if (s.size() >= 11 && digitsAt(s, 0, 4) >= 0 && s[4] == '-' && digitsAt(s, 5, 2) >= 0 && s[7] == '-' &&
        digitsAt(s, 8, 2) >= 0 && (s[10] == ' ' || s[10] == 'T'))
        pos = 11;
    // Hours: one or two digits, then ':' and two digits of minutes.
    std::size_t hourDigits = 0;
    // The hour has one or two digits: "7:05" gives h = 7.
    while (hourDigits < 2 && pos + hourDigits < s.size() && isDigit(s[pos + hourDigits]))
        ++hourDigits;
    if (hourDigits == 0)
        return std::nullopt;
    const int h = digitsAt(s, pos, hourDigits);
    pos += hourDigits;
    if (pos >= s.size() || s[pos] != ':')
        return std::nullopt;
    const int mi = digitsAt(s, pos + 1, 2);
    if (mi < 0)
        return std::nullopt;
    pos += 3;
    int sec = 0;
    // Anything after the minutes must be ":ss": "12:30x" gives nothing.
    if (pos < s.size()) {
        // Optional seconds, with an optional fraction that is ignored.
        if (s[pos] != ':' || (sec = digitsAt(s, pos + 1, 2)) < 0)
            return std::nullopt;
        pos += 3;
        if (pos < s.size()) {
            // "12:30:15.5" is accepted and its fraction dropped; "12:30:15." is rejected.
            if (s[pos] != '.' || pos + 1 >= s.size())
                return std::nullopt;
            for (++pos; pos < s.size(); ++pos)
                if (!isDigit(s[pos]))
                    return std::nullopt;
        }
    }
    if (h > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    // Seconds count as a fraction of a minute: "08:30:30" gives 510.5.
    return h * 60 + mi + sec / 60.0;
}

std::optional<double> timeDiffMinutes(std::string_view from, std::string_view to)
{
    const auto a = timeOfDayMinutes(from);
    const auto b = timeOfDayMinutes(to);
    if (!a || !b)
        return std::nullopt;
    // No wrap past midnight: from 23:00 to 01:00 gives -1320.
    return *b - *a;
}

std::optional<int> dateDiff(const CivilDate &date, std::string_view unit, const CivilDate &asOf)
{
    if (!date.isValid() || !asOf.isValid())
        return std::nullopt;
    unit = trimmed(unit);
    // Only a single letter counts as a unit; "YY" or an empty unit give nothing.
    const char c = unit.size() == 1 ? unit[0] : '\0';
    const char u = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (u == 'D')
        return static_cast<int>(asOf.daysSinceEpoch() - date.daysSinceEpoch());
    if (u != 'Y' && u != 'M')
        return std::nullopt;
    // Months are counted from the earlier date to the later one, and then the sign is applied.
    // From 2024-01-31 to 2024-02-29: one month, because the clamped 02-29 is not past the end. To
    // 2024-02-28: zero.
    const bool forward = asOf.daysSinceEpoch() >= date.daysSinceEpoch();
    const CivilDate &lo = forward ? date : asOf;
    const CivilDate &hi = forward ? asOf : date;
    int months = (hi.year - lo.year) * 12 + hi.month - lo.month;
    if (lo.addMonths(months).daysSinceEpoch() > hi.daysSinceEpoch())
        --months;
    // Years are whole months divided by 12: 23 months give 1.
    const int n = u == 'Y' ? months / 12 : months;
    return forward ? n : -n;
}

int registerAll(sqlite3 *db)
{
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Every registration runs, even after one fails; the first non-OK code in this order is
    // returned.
    const int results[] = {
        sqlite3_create_function(db, "FnTimDiff", 2, pure, nullptr, fnTimDiff, nullptr, nullptr),
        sqlite3_create_function(db, "Fn_DateDiff", 3, pure, nullptr, fnDateDiff, nullptr, nullptr),
        // Without a reference day it counts to today: not deterministic.
        sqlite3_create_function(db, "Fn_DateDiff", 2, SQLITE_UTF8, nullptr, fnDateDiff, nullptr, nullptr),
        sqlite3_create_function(db, "ActualMembers", 2, SQLITE_UTF8, nullptr, fnActualMembers, nullptr, nullptr),
        registerCaseFold(db),
        registerPayrollFunctions(db),
    };
    for (const int rc : results)
        if (rc != SQLITE_OK)
            return rc;
    return SQLITE_OK;
}

} // namespace Db::ServerFunctions
