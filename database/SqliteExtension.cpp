// The entry point of hr_functions, the loadable SQLite extension that gives any SQLite program
// the functions the views of an embedded database call:
//   sqlite3 hr.db
//   sqlite> .load /usr/local/bin/hr_functions
//   sqlite> SELECT * FROM VwEmp;
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "ServerFunctions.h"

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3 *db, char **errorMessage,
                                                                             const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    const int rc = Db::ServerFunctions::registerAll(db);
    if (rc != SQLITE_OK && errorMessage)
        *errorMessage = sqlite3_mprintf("hr_functions: the functions cannot be registered: %s", sqlite3_errstr(rc));
    return rc;
}
