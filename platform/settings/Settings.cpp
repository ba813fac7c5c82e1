#include "Settings.h"
#include "Paths.h"

#include <QSettings>

namespace Settings {

namespace {

QString setting(const char *env, const QString &key, const QString &fallback)
{
    const QByteArray e = qgetenv(env);
    if (!e.isNull())
        return QString::fromUtf8(e);
    QSettings s(settingsFile(), QSettings::IniFormat);
    return s.value(key, fallback).toString();
}

} // namespace

QString defaultDbUser()
{
    return setting("HR_DB_USER", QStringLiteral("database/user"), QStringLiteral("HR"));
}

QString defaultDbPassword()
{
    return setting("HR_DB_PASSWORD", QStringLiteral("database/password"), QStringLiteral("Quolt73915"));
}

QString defaultPasswordPrefix()
{
    return setting("HR_DEFAULT_PASSWORD_PREFIX", QStringLiteral("security/defaultPasswordPrefix"), QStringLiteral("Kivrunel#"));
}

QString serverListFile()
{
    return qEnvironmentVariable(ServerListVariable);
}

QString adminPassword()
{
    return qEnvironmentVariable("HR_ADMIN_PASSWORD");
}

QString demoPassword()
{
    return qEnvironmentVariable("HR_DEMO_PASSWORD");
}

void useOffscreenPlatformUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace Settings
