#pragma once

#include <QString>

// The system's settings: read from the environment (HR_...) or from hr-office.ini in the
// configuration folder (Paths.h), with the defaults every workstation starts from. Nothing else
// in the system reads the environment or a settings file.
namespace Settings {

// The shared database login that every workstation uses: HR_DB_USER / HR_DB_PASSWORD, else
// database/user / database/password of the settings file, else the office's installed default.
// The password is never shown or logged.
QString defaultDbUser();
QString defaultDbPassword();

// The login that reports run under on PostgreSQL (hr-report), one that may only read, which
// `hrdb init` makes: HR_REPORT_DB_USER / HR_REPORT_DB_PASSWORD, else reports/db_user /
// reports/db_password of the settings file. Empty user: reports run under the shared login.
// The password is never shown or logged.
QString reportDbUser();
QString reportDbPassword();
// The password a tool gives a PostgreSQL login whose password its database text leaves out: the
// report login's for that login, the shared login's (defaultDbPassword) for that one, else none
// (libpq then asks its own sources: PGPASSWORD, the password file).
QString dbPasswordFor(const QString &user);

// What a new operator's first password starts with (the operators window adds the name):
// HR_DEFAULT_PASSWORD_PREFIX, else security/defaultPasswordPrefix of the settings file, else
// "Kivrunel#". Never logged.
QString defaultPasswordPrefix();

// The environment variable that names the server-list file in place of the usual place (tests,
// and offices that keep one list per machine), and the file it names; empty when it is not set.
inline constexpr const char *ServerListVariable = "HR_SERVER_LIST";
QString serverListFile();

// The page cache of a long write on an SQLite database (an import, a terminal read, an analysis,
// a salary run, a reset), in MiB: HR_SQLITE_WRITE_CACHE_MB, else database/sqlite_write_cache_mb of
// the settings file, else the data layer's default (DbTarget::writeCacheMiB, given as fallback).
// SQLite takes the memory only as the write fills it, and it is given back when the write ends.
// A value that is not a number from 2 to 65536 gives the fallback.
int sqliteWriteCacheMiB(int fallback);

// The password of the administrator (user 1) that `hrdb init` creates (HR_ADMIN_PASSWORD) and
// of the demonstration operators (HR_DEMO_PASSWORD); empty when not set.
QString adminPassword();
QString demoPassword();

// The fingerprint terminals: the folder of the simulated terminals (HR_TERMINAL_SIM_DIR, else
// the data folder's terminals/), how long a network terminal may take to accept the connection
// (HR_TERMINAL_CONNECT_TIMEOUT_MS, 3000) and to answer one call (HR_TERMINAL_REPLY_TIMEOUT_MS,
// 5000), and the password that unlocks reading all of a terminal's records
// (HR_TERMINAL_UNLOCK_PASSWORD, else terminals/unlock_password of the settings file, else the
// office's installed default; never shown or logged). A time-out that is not a number from 1 to
// 600000 gives the default.
QString terminalSimDir();
int terminalConnectTimeoutMs();
int terminalReplyTimeoutMs();
QString terminalUnlockPassword();

// The reader hub, a library installed for outside hosts, reads no setting of the HR programs: only
// these variables, never the settings file.
// Its serial ports: which device stands for which "COM" port number (CORVANE_COMM_PORTS, e.g.
// "1=/dev/ttyUSB0;3=/dev/pts/4"); empty when nothing is mapped.
QString corvaneCommPorts();
// The folder of the terminal driver plug-ins: HR_TERMINAL_DRIVERS, else `besideLibrary` (the
// folder beside the library file that serves the controls).
QString terminalDriverDir(const QString &besideLibrary);
// Whether the reader hub serves its terminal controls from the simulators (CORVANE_SIMULATE=1);
// off unless asked, so that no simulator passes for a terminal.
bool corvaneSimulate();

// hr-report's limits: how long its run (the query and the layout of the pages) may take, in seconds (HR_REPORT_TIMEOUT_S, else
// reports/query_timeout_s of the settings file, else 300), and how much memory the rows it reads
// may take, in megabytes (HR_REPORT_MAX_MB, else reports/max_rows_mb, else 1024). A value that is
// not a whole number from 1 to 86400 seconds, or from 1 to 1048576 megabytes, gives the default.
int reportQueryTimeoutSeconds();
int reportMaxRowsMegabytes();

// Tools that draw without showing a window use the offscreen platform unless QT_QPA_PLATFORM
// chooses another. Call before the application object is made.
void useOffscreenPlatformUnlessSet();

} // namespace Settings
