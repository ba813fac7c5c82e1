#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The process-wide values that BasData, BasMain and BasSecurity share, apart from the modules'
// functions, so that each module reads the others' values without including the others.

namespace BasData {
// Login state written at each connection (never holds the database password).
extern QString ConnectionString;
extern QString ServerName;
// The name of the server-list entry logged in with (empty before a log-in through the list).
extern QString ServerListName;
extern QString ReportPath;
} // namespace BasData

namespace BasMain {
extern QDate WorkDate;
extern int CurrentLanguageID; // 0 Portuguese, 1 English (texts: TextChoice.h)
extern QString ActiveViewName;
} // namespace BasMain

// The logged-in operator and his rights.
namespace BasSecurity {
extern int CurrentUserID; // 0 before the login
extern QString CurrentUserName;
extern bool CurrentUserIsAdmin; // user 1, or IsAdmin set
extern QList<int> UserRights;   // operation numbers, loaded at login
extern bool UserRightsLoaded;
} // namespace BasSecurity
