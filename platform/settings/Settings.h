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

// The password of the administrator (user 1) that `hrdb init` creates (HR_ADMIN_PASSWORD) and
// of the demonstration operators (HR_DEMO_PASSWORD); empty when not set.
QString adminPassword();
QString demoPassword();

// Tools that draw without showing a window use the offscreen platform unless QT_QPA_PLATFORM
// chooses another. Call before the application object is made.
void useOffscreenPlatformUnlessSet();

} // namespace Settings
