// hrdb: creates, upgrades and fills the system's database.
//   hrdb init DATABASE
//   hrdb demo DATABASE [--employees N] [--seed S] [--date YYYY-MM-DD]
// The demonstration data depends only on the seed and the date (today unless given).
// The demonstration operators' password comes from HR_DEMO_PASSWORD (it is never printed).
// DATABASE is an SQLite file path, a libpq string ("host=... dbname=...") or a postgresql:// URI.
// Every argument is checked before the database is opened, so that a mistake leaves no file.
#include "Admin.h"
#include "Db.h"
#include "Demo.h"
#include "FailureLog.h"
#include "Migrations.h"
#include "NumericLocale.h"
#include "Passwords.h"
#include "Paths.h"
#include "ServerObjects.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int MinEmployees = 1;
constexpr int MaxEmployees = 100000;

const char *usageText()
{
    return "usage: hrdb init DATABASE\n"
           "       hrdb demo DATABASE [--employees N] [--seed S] [--date YYYY-MM-DD]\n"
           "       hrdb --help\n"
           "DATABASE: an SQLite file, a libpq string or a postgresql:// URI.\n"
           "init creates the database or brings it up to date; demo also fills a new database with\n"
           "demonstration data: N employees (1..100000, default 120), seed S (an unsigned integer,\n"
           "default 1), made for the day YYYY-MM-DD (default today).\n"
           "The administrator's password comes from HR_ADMIN_PASSWORD or one line of standard input.\n";
}

int usage()
{
    std::fputs(usageText(), stderr);
    return 2;
}

// A mistake in the arguments: said once, with the usage, before anything is opened.
int badArguments(const QString &text)
{
    Log::failure(QStringLiteral("hrdb"), text);
    return usage();
}

int fail(const QString &text)
{
    Log::failure(QStringLiteral("hrdb"), text);
    return 1;
}

struct Command {
    QString name;
    Db::DbTarget target;
    Db::Demo::Options demo;
};

// Reads the arguments; an error text when they are wrong.
std::optional<Command> parse(const QStringList &args, QString *error)
{
    Command c;
    if (args.size() < 3) {
        *error = args.size() < 2 ? QStringLiteral("no command given") : QStringLiteral("no database given");
        return std::nullopt;
    }
    c.name = args[1];
    if (c.name != QLatin1String("init") && c.name != QLatin1String("demo")) {
        *error = QStringLiteral("unknown command \"%1\"").arg(c.name);
        return std::nullopt;
    }
    for (int i = 3; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool known = a == QLatin1String("--employees") || a == QLatin1String("--seed") || a == QLatin1String("--date");
        if (!known || c.name != QLatin1String("demo")) {
            *error = QStringLiteral("unknown option \"%1\" for %2").arg(a, c.name);
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            *error = QStringLiteral("%1 needs a value").arg(a);
            return std::nullopt;
        }
        const QString v = args[++i];
        bool ok = false;
        if (a == QLatin1String("--employees")) {
            const qlonglong n = v.toLongLong(&ok);
            if (!ok || n < MinEmployees || n > MaxEmployees) {
                *error = QStringLiteral("--employees takes a number from %1 to %2, not \"%3\"")
                             .arg(MinEmployees)
                             .arg(MaxEmployees)
                             .arg(v);
                return std::nullopt;
            }
            c.demo.employees = int(n);
        } else if (a == QLatin1String("--seed")) {
            c.demo.seed = v.toUInt(&ok);
            if (!ok) {
                *error = QStringLiteral("--seed takes an unsigned integer (0..4294967295), not \"%1\"").arg(v);
                return std::nullopt;
            }
        } else {
            c.demo.today = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
            if (!c.demo.today.isValid()) {
                *error = QStringLiteral("--date takes a day as YYYY-MM-DD, not \"%1\"").arg(v);
                return std::nullopt;
            }
        }
    }
    QString targetError;
    c.target = Db::DbTarget::parse(args[2], Settings::defaultDbUser(), &targetError);
    if (!targetError.isEmpty() || !c.target.isValid()) {
        *error = targetError.isEmpty() ? QStringLiteral("\"%1\" names no database").arg(args[2]) : targetError;
        return std::nullopt;
    }
    if (c.target.engine == Db::Engine::PostgreSQL && c.target.password.isEmpty())
        c.target.password = Settings::dbPasswordFor(c.target.user);
    c.target.mayCreate = true;
    c.target.writeCacheMiB = Settings::sqliteWriteCacheMiB(c.target.writeCacheMiB);
    return c;
}

// The administrator's password: HR_ADMIN_PASSWORD, else one line of standard input, which a
// terminal does not echo while it is typed.
QString readAdminPassword()
{
    QString pw = Settings::adminPassword();
    if (pw.isEmpty()) {
        // Echo goes off before the prompt shows, so that nothing typed after it is shown.
        termios before{};
        const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &before) == 0;
        if (terminal) {
            termios quiet = before;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            quiet.c_lflag |= ECHONL;
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        }
        std::fprintf(stderr, "Password of the administrator (user 1): ");
        std::fflush(stderr);
        std::string line;
        std::getline(std::cin, line);
        if (terminal)
            tcsetattr(STDIN_FILENO, TCSANOW, &before);
        pw = QString::fromStdString(line);
        if (pw.endsWith(QLatin1Char('\r')))
            pw.chop(1);
    }
    return pw;
}

// Creates or upgrades the database; its report folder becomes reportFolder when it has none. With
// copyFrom, reportFolder is first made as a copy of that folder (once the password is known good,
// so that a refused password leaves nothing behind).
int init(const Db::DbTarget &target, const QString &reportFolder, const QString &copyFrom = QString())
{
    // The administrator's password is checked before anything is written: a new SQLite file is
    // not made, an existing database is not changed, when it is missing or too short.
    bool needsAdministrator = target.engine == Db::Engine::SQLite && !QFileInfo::exists(target.path);
    QString err;
    if (!needsAdministrator) {
        if (!Db::connection(&err).isValid())
            return fail(QStringLiteral("cannot open %1: %2").arg(target.describe(), err));
        needsAdministrator = !Db::tableExists(QStringLiteral("User")) || !Db::Admin::hasAdministrator();
    }
    QString password;
    if (needsAdministrator) {
        password = readAdminPassword();
        if (!Db::Passwords::longEnough(password))
            return fail(QStringLiteral("the administrator's password must have at least %1 characters; nothing was written")
                            .arg(Db::Passwords::MinLength));
        if (!Db::connection(&err).isValid())
            return fail(QStringLiteral("cannot open %1: %2").arg(target.describe(), err));
    }
    if (!copyFrom.isEmpty() && !Db::Admin::copyReportFolder(copyFrom, reportFolder, &err))
        return fail(err);
    if (!Db::migrate(&err, [](const QString &m) { std::fprintf(stderr, "hrdb: migration %s\n", qPrintable(m)); }))
        return fail(err);
    if (needsAdministrator) {
        if (!Db::Admin::createAdministrator(password, &err))
            return fail(err);
        std::fprintf(stderr, "hrdb: administrator created\n");
    }
    if (!Db::Admin::ensureReportPath(reportFolder, &err))
        return fail(err);
    // PostgreSQL: the login that reports run under, which may only read.
    if (target.engine == Db::Engine::PostgreSQL) {
        const QString reader = Settings::reportDbUser().isEmpty() ? QStringLiteral("hr_report") : Settings::reportDbUser();
        const Db::Admin::ReaderLimits limits{.statementTimeoutS = Settings::reportQueryTimeoutSeconds(),
                                             .tempFileMB = Settings::reportMaxRowsMegabytes()};
        QStringList notes;
        if (!Db::Admin::ensureReportReader(reader, Settings::reportDbPassword(), limits, &notes, &err))
            return fail(err);
        for (const QString &n : std::as_const(notes))
            std::fprintf(stderr, "hrdb: %s\n", qPrintable(n));
    }
    return 0;
}

int run(const QStringList &args)
{
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    QString err;
    const std::optional<Command> c = parse(args, &err);
    if (!c)
        return badArguments(err);
    // This tool says each failure itself, with what it was doing.
    Db::setFailureLog(false);
    Db::setTarget(c->target);
    if (c->name == QLatin1String("init"))
        return init(c->target, Settings::reportDir());
    // The demonstration gets a report folder of its own in the data folder, a copy of the shipped
    // one, so that the template designer's Save and the company's logo change the copy, never the
    // shipped templates.
    const QString reports = Db::Admin::demoReportFolder(c->target, Settings::dataDir());
    if (int rc = init(c->target, reports, Settings::reportDir()))
        return rc;
    Db::Demo::Options opt = c->demo;
    opt.operatorPassword = Settings::demoPassword();
    // The company row holds the logo the demonstration's printouts show.
    for (const QFileInfo &f : QDir(reports).entryInfoList(QDir::Files))
        if (f.fileName().compare(QLatin1String("LOGO.JPG"), Qt::CaseInsensitive) == 0) {
            QFile logo(f.absoluteFilePath());
            if (!logo.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("%1 cannot be read: %2").arg(logo.fileName(), logo.errorString()));
            opt.logo = logo.readAll();
        }
    if (opt.operatorPassword.isEmpty())
        std::fprintf(stderr,
                     "hrdb: the demonstration operators get passwords nobody knows; set HR_DEMO_PASSWORD to choose one\n");
    QElapsedTimer timer;
    timer.start();
    if (!Db::Demo::generate(opt, &err))
        return fail(err);
    if (!Db::Admin::setReportPath(reports, &err))
        return fail(err);
    // Its templates are listed in Reports, as Append report lists them, for report rights and the designer.
    int templates = 0;
    if (!Db::Admin::registerReportTemplates(reports, &templates, &err))
        return fail(err);
    std::fprintf(stderr, "hrdb: %d report templates registered\n", templates);
    std::fprintf(stderr, "hrdb: report folder of the demonstration: %s\n", qPrintable(reports));
    std::fprintf(stderr, "hrdb: demonstration data written in %.2f s\n", timer.elapsed() / 1000.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    Db::ServerObjects::install();
    const int rc = run(app.arguments());
    // Closed before the application goes, so that no connection outlives its driver.
    Db::closeAllConnections();
    return rc;
}
