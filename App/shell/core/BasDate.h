#pragma once

#include <QString>

// Month names from the Month table, read once and kept until the program ends.
namespace BasDate {

QString GetMonthName(int monthId);        // "" when there is no such month
int GetMonthID(const QString &monthName); // 0 when there is no such month
void ResetMonthCache();                   // for a new database (tests, a new login)

} // namespace BasDate
