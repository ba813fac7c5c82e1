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

QString terminalSimDir()
{
    return setting("HR_TERMINAL_SIM_DIR", QStringLiteral("terminals/sim_dir"), dataDir() + QStringLiteral("/terminals"));
}

namespace {

int milliseconds(const char *env, const QString &key, int fallback)
{
    bool ok = false;
    const int v = setting(env, key, QString()).trimmed().toInt(&ok);
    return ok && v >= 1 && v <= 600000 ? v : fallback;
}

} // namespace

int sqliteWriteCacheMiB(int fallback)
{
    bool ok = false;
    const int v =
        setting("HR_SQLITE_WRITE_CACHE_MB", QStringLiteral("database/sqlite_write_cache_mb"), QString()).trimmed().toInt(&ok);
    return ok && v >= 2 && v <= 65536 ? v : fallback;
}

int terminalConnectTimeoutMs()
{
    return milliseconds("HR_TERMINAL_CONNECT_TIMEOUT_MS", QStringLiteral("terminals/connect_timeout_ms"), 3000);
}

int terminalReplyTimeoutMs()
{
    return milliseconds("HR_TERMINAL_REPLY_TIMEOUT_MS", QStringLiteral("terminals/reply_timeout_ms"), 5000);
}

QString terminalUnlockPassword()
{
    return setting("HR_TERMINAL_UNLOCK_PASSWORD", QStringLiteral("terminals/unlock_password"), QStringLiteral("Rbe240813"));
}

QString corvaneCommPorts()
{
    return setting("CORVANE_COMM_PORTS", QStringLiteral("corvane/comm_ports"), QString());
}

QString terminalDriverDir()
{
    return terminalDriverDir(QStringLiteral(HR_INSTALLED_LIB_DIR "/hr-office/terminal-drivers"));
}

QString terminalDriverDir(const QString &defaultDir)
{
    return setting("HR_TERMINAL_DRIVERS", QStringLiteral("terminals/driver_dir"), defaultDir);
}

bool corvaneSimulate()
{
    return qEnvironmentVariable("CORVANE_SIMULATE").trimmed() == QLatin1String("1");
}

void useOffscreenPlatformUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace Settings
