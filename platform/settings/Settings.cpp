/*
 * Resolves each setting from its environment variable first, then from its key in the INI settings
 * file, then from a built-in fallback. Numeric settings are parsed and range-checked, and anything
 * out of range gives the fallback. Some values read only the environment and never the file.
 * dbPasswordFor picks a password by comparing a user name with the report login and then the
 * shared login.
 */
#include "Settings.h"
#include "Paths.h"

#include <QSettings>

namespace Settings {

namespace {

QString setting(const char *env, const QString &key, const QString &fallback)
{
    const QByteArray e = qgetenv(env);
    // A variable that is set but empty still wins here, because the test is isNull and not
    // isEmpty. So HR_DB_USER="" gives an empty user rather than the file's value.
    if (!e.isNull())
        return QString::fromUtf8(e);
    // The file is opened anew on every call, so an edit to the INI file shows on the next read.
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

QString reportDbUser()
{
    return setting("HR_REPORT_DB_USER", QStringLiteral("reports/db_user"), QString());
}

QString reportDbPassword()
{
    return setting("HR_REPORT_DB_PASSWORD", QStringLiteral("reports/db_password"), QString());
}

QString dbPasswordFor(const QString &user)
{
    // The report login is tested first, so if both logins have the same name the report password
    // is returned. An empty report user never matches anything.
    if (const QString reader = reportDbUser(); !reader.isEmpty() && user == reader)
        return reportDbPassword();
    if (user == defaultDbUser())
        return defaultDbPassword();
    return QString();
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
    // The fallback folder is computed on each call from dataDir, so it follows HR_DATA_DIR.
    return setting("HR_TERMINAL_SIM_DIR", QStringLiteral("terminals/sim_dir"), dataDir() + QStringLiteral("/terminals"));
}

namespace {

// A whole number from least to most, else the fallback.
int wholeNumber(const char *env, const QString &key, int fallback, int least, int most)
{
    bool ok = false;
    // The text is trimmed before toInt, so " 42 " counts as 42. An empty or non-numeric value
    // leaves ok false.
    const int v = setting(env, key, QString()).trimmed().toInt(&ok);
    // Out-of-range values fall back as well. For example "0" as a time-out fails least=1, and the
    // default of 3000 is returned.
    return ok && v >= least && v <= most ? v : fallback;
}

int milliseconds(const char *env, const QString &key, int fallback)
{
    return wholeNumber(env, key, fallback, 1, 600000);
}

} // namespace

int reportQueryTimeoutSeconds()
{
    return wholeNumber("HR_REPORT_TIMEOUT_S", QStringLiteral("reports/query_timeout_s"), 300, 1, 86400);
}

int reportMaxRowsMegabytes()
{
    return wholeNumber("HR_REPORT_MAX_MB", QStringLiteral("reports/max_rows_mb"), 1024, 1, 1048576);
}

int sqliteWriteCacheMiB(int fallback)
{
    return wholeNumber("HR_SQLITE_WRITE_CACHE_MB", QStringLiteral("database/sqlite_write_cache_mb"), fallback, 2, 65536);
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

// The reader hub's two: variables only, never the settings file (see Settings.h).
QString corvaneCommPorts()
{
    return qEnvironmentVariable("CORVANE_COMM_PORTS");
}

QString terminalDriverDir(const QString &besideLibrary)
{
    const QString named = qEnvironmentVariable("HR_TERMINAL_DRIVERS");
    return named.isEmpty() ? besideLibrary : named;
}

bool corvaneSimulate()
{
    // Only exactly "1" after trimming switches simulation on; "true" or "yes" leave it off.
    return qEnvironmentVariable("CORVANE_SIMULATE").trimmed() == QLatin1String("1");
}

void useOffscreenPlatformUnlessSet()
{
    // A platform the environment already chose is kept; only an empty or unset variable is filled
    // in.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace Settings
