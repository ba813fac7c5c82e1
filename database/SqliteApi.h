#pragma once

// The SQLite interface of the database's own functions. Compiled into the programs they call
// libsqlite3 directly; compiled into the loadable extension (HR_SQLITE_EXTENSION) every call goes
// through the table of routines that the loading SQLite hands to sqlite3_extension_init.
#ifdef HR_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif
