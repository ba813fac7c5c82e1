/*
 * Defines the shared values declared in BasGlobals.h, with their start values: zero ids, false
 * flags, empty texts and a null date.
 */
#include "BasGlobals.h"

namespace BasData {
QString ConnectionString;
QString ServerName;
QString ServerListName;
QString ReportPath;
} // namespace BasData

namespace BasMain {
QDate WorkDate;
int CurrentLanguageID = 0;
QString ActiveViewName;
} // namespace BasMain

namespace BasSecurity {
int CurrentUserID = 0;
QString CurrentUserName;
bool CurrentUserIsAdmin = false;
QList<int> UserRights;
bool UserRightsLoaded = false;
} // namespace BasSecurity
