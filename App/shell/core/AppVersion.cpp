/*
 * Returns the three version parts from the HR_VERSION build macros.
 */
#include "AppVersion.h"

int appVersionMajor()
{
    return HR_VERSION_MAJOR;
}
int appVersionMinor()
{
    return HR_VERSION_MINOR;
}
int appVersionRevision()
{
    return HR_VERSION_REVISION;
}
