/*
 * Implements the SQLite functions of the payroll views. Two of them turn dates into year-month
 * numbers and back; one reads an employee's base salary through the calling connection. An
 * argument of the wrong shape gives NULL, not an error. Only a database failure in fn_Emp_Base_2
 * raises an SQL error. registerPayrollFunctions registers the three in turn and stops at the first
 * failure.
 */
#include "ServerFunctionsPayroll.h"

#include "SqliteApi.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Db::ServerFunctions {

namespace {

// Reads "yyyy-MM..." at the start of a text; false when it does not start like a date.
bool readYearMonth(const unsigned char *text, int length, int *year, int *month)
{
    // Only the first 7 bytes are checked, so "2024-03-15" and "2024-03" both give 2024 and 3. Year
    // 0000 passes.
    if (!text || length < 7)
        return false;
    for (int i = 0; i < 7; ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (i == 4 ? text[i] != '-' : !digit)
            return false;
    }
    *year = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    *month = (text[5] - '0') * 10 + (text[6] - '0');
    return *month >= 1 && *month <= 12;
}

void monthIndex(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Only TEXT values are read; a date stored as a number gives NULL.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_null(ctx);
        return;
    }
    int year = 0, month = 0;
    if (!readYearMonth(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), &year, &month)) {
        sqlite3_result_null(ctx);
        return;
    }
    // 2024-03 gives 2024 * 12 + 3 = 24291.
    sqlite3_result_int(ctx, year * 12 + month);
}

// An integer argument, also when it arrives as a whole real or as the text of a number.
bool intArgument(sqlite3_value *v, sqlite3_int64 *out)
{
    // sqlite3_value_numeric_type applies numeric affinity, so the text "12" arrives as INTEGER.
    // Text that is no number gives false.
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER:
        *out = sqlite3_value_int64(v);
        return true;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        // Reals beyond the int range are refused before rounding; llround turns 3.6 into 4.
        if (!std::isfinite(d) || std::fabs(d) > 2147483647.0)
            return false;
        *out = static_cast<sqlite3_int64>(std::llround(d));
        return true;
    }
    default:
        return false;
    }
}

void monthStart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_int64 year = 0, month = 0;
    // The bounds are checked before the casts. That keeps %04d and %02d within the 16-byte buffer:
    // 2024, 3 gives "2024-03-01".
    if (!intArgument(argv[0], &year) || !intArgument(argv[1], &month) || month < 1 || month > 12 || year < 1 || year > 9999) {
        sqlite3_result_null(ctx);
        return;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-01", static_cast<int>(year), static_cast<int>(month));
    // SQLITE_TRANSIENT makes SQLite copy the stack buffer before the function returns.
    sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
}

void employeeBase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_int64 employee = 0;
    if (!intArgument(argv[0], &employee)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3 *db = sqlite3_context_db_handle(ctx);
    static const char sql[] = "SELECT COALESCE(c.BaseSalary, 0) FROM Employee e LEFT JOIN Category c ON c.ID = e.CategoryID "
                              "WHERE e.ID = ?";
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_bind_int64(stmt, 1, employee);
    const int rc = sqlite3_step(stmt);
    // An employee without a category gets 0 through COALESCE. No such employee means SQLITE_DONE,
    // which gives NULL.
    if (rc == SQLITE_ROW)
        sqlite3_result_double(ctx, sqlite3_column_double(stmt, 0));
    else if (rc == SQLITE_DONE)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    sqlite3_finalize(stmt);
}

} // namespace

int registerPayrollFunctions(sqlite3 *db)
{
    // Only the two functions that read no data are flagged deterministic and innocuous.
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int rc = sqlite3_create_function_v2(db, "fn_MonthIndex", 1, pure, nullptr, monthIndex, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "fn_MonthStart", 2, pure, nullptr, monthStart, nullptr, nullptr, nullptr);
    // Reads the database: neither deterministic nor allowed where the schema could misuse it.
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "fn_Emp_Base_2", 1, SQLITE_UTF8, nullptr, employeeBase, nullptr, nullptr, nullptr);
    return rc;
}

} // namespace Db::ServerFunctions
