#pragma once

#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

// The database's own SQL functions on SQLite, written once for the programs (registered on every
// connection through Db::addSqliteInit, see ServerObjects::install) and for the loadable extension
// hr_functions, with which the sqlite3 shell or any other SQLite program reads the views of an
// embedded database. Only the standard library and the SQLite interface: the extension loads into
// programs that know nothing of Qt. (The PostgreSQL twins are SQL functions made by the migrations.)
namespace Db::ServerFunctions {

// Registers every function on one connection: FnTimDiff, Fn_DateDiff, ActualMembers,
// fn_CaseFold and the payroll functions (ServerFunctionsPayroll.h). SQLITE_OK, or the code of the
// first failure.
int registerAll(sqlite3 *db);
// fn_CaseFold(text) alone (CaseFold.cpp): the text with every letter folded to its small form
// (caseFold below); NULL stays NULL. The SQLite side of Dialect::foldCase.
int registerCaseFold(sqlite3 *db);

// A day of the proleptic Gregorian calendar.
struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool isValid() const;
    long long daysSinceEpoch() const; // days from 1970-01-01
    // The same day that many months later, or the month's last day when it is shorter.
    CivilDate addMonths(int months) const;
};

// A date written "yyyy-MM-dd" at the start of a text (blanks before it and a time after it are
// ignored); nothing when the text starts with no such date.
std::optional<CivilDate> dateOf(std::string_view text);
// Today's date on this computer.
CivilDate today();

// Minutes of a time of day written "H:mm", "HH:mm" or "HH:mm:ss" (a leading "yyyy-MM-dd " is
// ignored); nothing when the text is no such time.
std::optional<double> timeOfDayMinutes(std::string_view text);
// FnTimDiff: minutes from the first time of day to the second, negative when it is earlier.
std::optional<double> timeDiffMinutes(std::string_view from, std::string_view to);
// Fn_DateDiff: the span from date to asOf in whole years ("Y"), whole months ("M") or days ("D"),
// negative when date is later. A month is complete on the same day of a later month, or on the
// last day of a month too short to have that day.
std::optional<int> dateDiff(const CivilDate &date, std::string_view unit, const CivilDate &asOf);

// Unicode's simple case folding (one code point to one, as QChar::toCaseFolded): of one code
// point, and of a UTF-8 text, whose bytes that are no valid UTF-8 pass unchanged.
char32_t caseFold(char32_t c);
std::string caseFold(std::string_view utf8);

} // namespace Db::ServerFunctions
