/*
 * Resolves the system's folders. Each one takes its environment variable when that is set and
 * non-empty, cleaned with QDir::cleanPath. Otherwise data and config fall back to the user's
 * standard location plus "/hr-office", and the report folder falls back to a build-time installed
 * folder and then a source-tree folder.
 */
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Settings {

namespace {
QString envDir(const char *name)
{
    const QString v = qEnvironmentVariable(name);
    // An empty variable counts as unset, so HR_DATA_DIR="" falls back just like an absent one.
    return v.isEmpty() ? QString() : QDir::cleanPath(v);
}
QString withSlash(QString p)
{
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}
} // namespace

QString dataDir()
{
    QString d = envDir("HR_DATA_DIR");
    if (d.isEmpty())
        d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/hr-office");
    return d;
}

QString configDir()
{
    QString d = envDir("HR_CONFIG_DIR");
    if (d.isEmpty())
        d = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/hr-office");
    return d;
}

QString settingsFile()
{
    return configDir() + QStringLiteral("/hr-office.ini");
}

QString reportDir()
{
    QString d = envDir("HR_REPORT_DIR");
    if (!d.isEmpty())
        return withSlash(d);
    const QString installed = QStringLiteral(HR_INSTALLED_REPORT_DIR);
    // The installed folder is used only if it exists as a directory. The source-tree folder after
    // it is returned without any check.
    if (QFileInfo(installed).isDir())
        return withSlash(installed);
    return withSlash(QStringLiteral(HR_SOURCE_REPORT_DIR));
}

} // namespace Settings
