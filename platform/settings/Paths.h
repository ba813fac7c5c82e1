#pragma once

#include <QString>

// The system's folders and its settings file.
namespace Settings {

// The system's data folder (HR_DATA_DIR, else the user's data folder + "/hr-office").
QString dataDir();
// The system's configuration folder (HR_CONFIG_DIR, else the user's config folder + "/hr-office").
QString configDir();
// The report folder shipped with the programs, ending with "/": HR_REPORT_DIR, else the
// installed folder, else the source tree's reports/ (when running from a build tree).
QString reportDir();
// The settings file of the system (database login and the like).
QString settingsFile();

} // namespace Settings
