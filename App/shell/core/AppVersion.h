#pragma once

#include <QString>

// The version of the HR programs (major.minor.revision), shown by the splash and the login.
int appVersionMajor();
int appVersionMinor();
int appVersionRevision();
