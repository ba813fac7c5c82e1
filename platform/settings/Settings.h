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

// The reader hub's serial ports: which device stands for which "COM" port number
// (CORVANE_COMM_PORTS, else corvane/comm_ports of the settings file, e.g.
// "1=/dev/ttyUSB0;3=/dev/pts/4"); empty when nothing is mapped.
QString corvaneCommPorts();

// The folder of the terminal driver plug-ins (HR_TERMINAL_DRIVERS, else terminals/driver_dir of the
// settings file, else the installed library folder's hr-office/terminal-drivers).
QString terminalDriverDir();
// The same with another default folder (a library that looks beside itself).
QString terminalDriverDir(const QString &defaultDir);
// Whether the reader hub serves its terminal controls from the simulators (CORVANE_SIMULATE=1);
// off unless asked, so that no simulator passes for a terminal.
bool corvaneSimulate();

// Tools that draw without showing a window use the offscreen platform unless QT_QPA_PLATFORM
// chooses another. Call before the application object is made.
void useOffscreenPlatformUnlessSet();

} // namespace Settings
