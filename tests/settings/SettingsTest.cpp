/*
 * Tests how Settings resolves each value. An environment variable comes first, then hr-office.ini
 * in the folder named by HR_CONFIG_DIR, then a built-in or caller-given default. Numeric values
 * that are no whole number in range give the default. Each test writes its own ini into a
 * temporary folder and sets or removes variables through EnvGuard objects scoped to one case, so
 * looped cases start from known values.
 */
#include "Settings.h"
#include "EnvGuard.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// hr-office.ini in the folder, with the given lines under [database].
void writeSettingsFile(const QString &folder, const QByteArray &databaseLines)
{
    // WriteOnly replaces any earlier file. Only the section header gets a newline here, so the
    // given lines must end their own.
    QFile f(QDir(folder).filePath(QStringLiteral("hr-office.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The QFile is closed when it goes out of scope, before Settings reads the file.
    f.write("[database]\n" + databaseLines);
}

} // namespace

TEST(Settings, DatabaseLoginComesFromTheEnvironmentThenTheFileThenTheDefault)
{
    struct Case {
        const char *what;
        const char *envUser; // nullptr: not set
        const char *envPassword;
        QByteArray fileLines;
        const char *user;
        const char *password;
    };
    // An empty environment value counts as set. HR_DB_USER="" gives an empty user instead of the
    // file's clerk, while the password falls to the default because its variable is unset and the
    // file has no password line.
    const Case cases[] = {
        {"defaults", nullptr, nullptr, "", "HR", "Quolt73915"},
        {"file", nullptr, nullptr, "user=clerk\npassword=from-file\n", "clerk", "from-file"},
        {"environment over file", "hr_env", "changed", "user=clerk\npassword=from-file\n", "hr_env", "changed"},
        {"environment alone", nullptr, "changed", "", "HR", "changed"},
        {"empty environment value", "", nullptr, "user=clerk\n", "", "Quolt73915"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        writeSettingsFile(config.path(), c.fileLines);
        EnvGuard configDir("HR_CONFIG_DIR", config.path().toUtf8());
        // A nullptr in the case passes true as the third argument, which removes the variable
        // instead of setting it empty.
        EnvGuard user("HR_DB_USER", c.envUser ? QByteArray(c.envUser) : QByteArray(), c.envUser == nullptr);
        EnvGuard password("HR_DB_PASSWORD", c.envPassword ? QByteArray(c.envPassword) : QByteArray(), c.envPassword == nullptr);
        EXPECT_EQ(Settings::defaultDbUser(), QString::fromUtf8(c.user));
        EXPECT_EQ(Settings::defaultDbPassword(), QString::fromUtf8(c.password));
    }
}

TEST(Settings, NewOperatorsPasswordPrefixComesFromTheEnvironmentThenTheFileThenTheDefault)
{
    struct Case {
        const char *what;
        const char *env; // nullptr: not set
        QByteArray fileLines;
        const char *prefix;
    };
    const Case cases[] = {
        {"default", nullptr, "", "Kivrunel#"},
        {"file", nullptr, "defaultPasswordPrefix=Office-", "Office-"},
        {"environment over file", "Env!", "defaultPasswordPrefix=Office-", "Env!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        QFile f(QDir(config.path()).filePath(QStringLiteral("hr-office.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The prefix is read from [security], not [database], so this test writes its own file.
        f.write("[security]\n" + c.fileLines + "\n");
        f.close();
        EnvGuard configDir("HR_CONFIG_DIR", config.path().toUtf8());
        EnvGuard env("HR_DEFAULT_PASSWORD_PREFIX", c.env ? QByteArray(c.env) : QByteArray(), c.env == nullptr);
        EXPECT_EQ(Settings::defaultPasswordPrefix(), QString::fromUtf8(c.prefix));
    }
}

TEST(Settings, FoldersFollowTheirVariables)
{
    {
        EnvGuard data("HR_DATA_DIR", "/tmp/hr-data-test/");
        // Folder values are normalised: a trailing slash, doubled slashes and sub/.. are removed.
        // The report folder, by contrast, always ends with a slash.
        EnvGuard config("HR_CONFIG_DIR", "/tmp/hr-config-test//sub/..");
        EnvGuard reports("HR_REPORT_DIR", "/srv/hr/reports");
        EXPECT_EQ(Settings::dataDir(), QStringLiteral("/tmp/hr-data-test"));
        EXPECT_EQ(Settings::configDir(), QStringLiteral("/tmp/hr-config-test"));
        EXPECT_EQ(Settings::settingsFile(), QStringLiteral("/tmp/hr-config-test/hr-office.ini"));
        EXPECT_EQ(Settings::reportDir(), QStringLiteral("/srv/hr/reports/"));
    }
    EnvGuard data("HR_DATA_DIR", {}, true);
    EnvGuard config("HR_CONFIG_DIR", {}, true);
    EnvGuard reports("HR_REPORT_DIR", {}, true);
    // Unset, the data and config folders fall back to folders ending in hr-office.
    EXPECT_TRUE(Settings::dataDir().endsWith(QStringLiteral("/hr-office"))) << qPrintable(Settings::dataDir());
    EXPECT_TRUE(Settings::configDir().endsWith(QStringLiteral("/hr-office"))) << qPrintable(Settings::configDir());
    // The installed report folder, or the source tree's when the programs run from a build.
    const QString shipped = Settings::reportDir();
    EXPECT_TRUE(shipped.endsWith(QLatin1Char('/')));
    // LOGO.JPG must exist there, which shows that the fallback finds a real report folder.
    EXPECT_TRUE(QFileInfo(shipped + QStringLiteral("LOGO.JPG")).isFile()) << qPrintable(shipped);
}

TEST(Settings, ServerListFileAndPasswordsOfHrdbComeFromTheEnvironmentOnly)
{
    // These three values have no file entry and no default: unset gives an empty string, and any
    // set value comes back as is, spaces included.
    const struct {
        const char *variable;
        QString (*read)();
    } cases[] = {
        {Settings::ServerListVariable, &Settings::serverListFile},
        {"HR_ADMIN_PASSWORD", &Settings::adminPassword},
        {"HR_DEMO_PASSWORD", &Settings::demoPassword},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variable);
        {
            EnvGuard unset(c.variable, {}, true);
            EXPECT_TRUE(c.read().isEmpty());
        }
        EnvGuard set(c.variable, "value one");
        EXPECT_EQ(c.read(), QStringLiteral("value one"));
    }
}

TEST(Settings, ToolsDrawOffscreenUnlessThePlatformIsChosen)
{
    {
        EnvGuard unset("QT_QPA_PLATFORM", {}, true);
        // With the variable unset the call sets offscreen; a platform that is already chosen, as
        // below, is left alone.
        Settings::useOffscreenPlatformUnlessSet();
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }
    EnvGuard chosen("QT_QPA_PLATFORM", "xcb");
    Settings::useOffscreenPlatformUnlessSet();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
}

TEST(Settings, TerminalSettingsComeFromTheEnvironmentThenTheFileThenTheDefaults)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    EnvGuard configDir("HR_CONFIG_DIR", config.path().toUtf8());
    EnvGuard dataDir("HR_DATA_DIR", "/tmp/hr-data-terminals");
    // All four terminal variables are removed, so the defaults and the file values can be seen.
    const char *variables[] = {"HR_TERMINAL_SIM_DIR", "HR_TERMINAL_CONNECT_TIMEOUT_MS", "HR_TERMINAL_REPLY_TIMEOUT_MS",
                               "HR_TERMINAL_UNLOCK_PASSWORD"};
    std::vector<std::unique_ptr<EnvGuard>> unset;
    for (const char *v : variables)
        unset.push_back(std::make_unique<EnvGuard>(v, QByteArray(), true));

    // The default simulation folder is terminals under HR_DATA_DIR.
    EXPECT_EQ(Settings::terminalSimDir(), QStringLiteral("/tmp/hr-data-terminals/terminals"));
    EXPECT_EQ(Settings::terminalConnectTimeoutMs(), 3000);
    EXPECT_EQ(Settings::terminalReplyTimeoutMs(), 5000);
    EXPECT_EQ(Settings::terminalUnlockPassword(), QStringLiteral("Rbe240813"));

    QFile f(QDir(config.path()).filePath(QStringLiteral("hr-office.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file holds only two keys; the connect time-out and the folder keep their defaults.
    f.write("[terminals]\nunlock_password=from-file\nreply_timeout_ms=1200\n");
    f.close();
    EXPECT_EQ(Settings::terminalUnlockPassword(), QStringLiteral("from-file"));
    EXPECT_EQ(Settings::terminalReplyTimeoutMs(), 1200);

    // A time-out that is no number of milliseconds from 1 to 600000 gives the default.
    const struct {
        const char *value;
        int ms;
    } timeouts[] = {{"250", 250}, {" 800 ", 800}, {"0", 3000}, {"-5", 3000}, {"3s", 3000}, {"600001", 3000}, {"", 3000}};
    for (const auto &t : timeouts) {
        SCOPED_TRACE(t.value);
        EnvGuard set("HR_TERMINAL_CONNECT_TIMEOUT_MS", t.value);
        EXPECT_EQ(Settings::terminalConnectTimeoutMs(), t.ms);
    }
    EnvGuard sim("HR_TERMINAL_SIM_DIR", "/srv/terminals");
    EnvGuard password("HR_TERMINAL_UNLOCK_PASSWORD", "from-env");
    EXPECT_EQ(Settings::terminalSimDir(), QStringLiteral("/srv/terminals"));
    EXPECT_EQ(Settings::terminalUnlockPassword(), QStringLiteral("from-env"));
}

TEST(Settings, ReportLimitsComeFromTheEnvironmentThenTheFileThenTheDefaults)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    EnvGuard configDir("HR_CONFIG_DIR", config.path().toUtf8());
    EnvGuard timeout("HR_REPORT_TIMEOUT_S", QByteArray(), true);
    EnvGuard memory("HR_REPORT_MAX_MB", QByteArray(), true);
    EXPECT_EQ(Settings::reportQueryTimeoutSeconds(), 300);
    EXPECT_EQ(Settings::reportMaxRowsMegabytes(), 1024);

    QFile f(QDir(config.path()).filePath(QStringLiteral("hr-office.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[reports]\nquery_timeout_s=90\nmax_rows_mb=256\n");
    f.close();
    EXPECT_EQ(Settings::reportQueryTimeoutSeconds(), 90);
    EXPECT_EQ(Settings::reportMaxRowsMegabytes(), 256);

    // Not a whole number in range: the default.
    const struct {
        const char *value;
        int seconds;
        int megabytes;
    } cases[] = {{"5", 5, 5},       {"0", 300, 1024},      {"-1", 300, 1024},
                 {"2m", 300, 1024}, {"86401", 300, 86401}, {"1048577", 300, 1024}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EnvGuard t("HR_REPORT_TIMEOUT_S", c.value);
        EnvGuard m("HR_REPORT_MAX_MB", c.value);
        EXPECT_EQ(Settings::reportQueryTimeoutSeconds(), c.seconds);
        EXPECT_EQ(Settings::reportMaxRowsMegabytes(), c.megabytes);
    }
}

TEST(Settings, TheWriteCacheComesFromTheEnvironmentThenTheFileThenTheCallersDefault)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    EnvGuard configDir("HR_CONFIG_DIR", config.path().toUtf8());
    {
        EnvGuard unset("HR_SQLITE_WRITE_CACHE_MB", QByteArray(), true);
        // The fallback is the caller's argument, not a fixed value.
        EXPECT_EQ(Settings::sqliteWriteCacheMiB(256), 256);
        writeSettingsFile(config.path(), "sqlite_write_cache_mb=64\n");
        EXPECT_EQ(Settings::sqliteWriteCacheMiB(256), 64);
    }
    // A size that is no number of MiB from 2 to 65536 gives the caller's default.
    const struct {
        const char *value;
        int mib;
    } sizes[] = {{"512", 512}, {" 2 ", 2}, {"1", 256}, {"-8", 256}, {"1GB", 256}, {"65537", 256}, {"", 256}};
    for (const auto &s : sizes) {
        SCOPED_TRACE(s.value);
        EnvGuard set("HR_SQLITE_WRITE_CACHE_MB", s.value);
        EXPECT_EQ(Settings::sqliteWriteCacheMiB(256), s.mib);
    }
}
