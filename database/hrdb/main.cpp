// hrdb: creates, upgrades and fills the system's database.
//   hrdb init DATABASE
//   hrdb demo DATABASE [--employees N] [--seed S] [--date YYYY-MM-DD]
// The demonstration data depends only on the seed and the date (today unless given).
// The demonstration operators' password comes from HR_DEMO_PASSWORD (it is never printed).
// DATABASE is an SQLite file path, a libpq string ("host=... dbname=...") or a postgresql:// URI.
#include "Admin.h"
#include "Db.h"
#include "Demo.h"
#include "Migrations.h"
#include "Paths.h"
#include "ServerObjects.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: hrdb init DATABASE\n"
                         "       hrdb demo DATABASE [--employees N] [--seed S] [--date YYYY-MM-DD]\n"
                         "DATABASE: an SQLite file, a libpq string or a postgresql:// URI.\n"
                         "The administrator's password comes from HR_ADMIN_PASSWORD or one line of standard input.\n");
    return 2;
}

int fail(const QString &text)
{
    std::fprintf(stderr, "hrdb: %s\n", qPrintable(text));
    return 1;
}

int init()
{
    QString err;
    if (!Db::migrate(&err, [](const QString &m) { std::fprintf(stderr, "hrdb: migration %s\n", qPrintable(m)); }))
        return fail(err);
    if (!Db::Admin::hasAdministrator()) {
        QString pw = Settings::adminPassword();
        if (pw.isEmpty()) {
            std::fprintf(stderr, "Password of the administrator (user 1): ");
            std::string line;
            std::getline(std::cin, line);
            pw = QString::fromStdString(line);
            if (pw.endsWith(QLatin1Char('\r')))
                pw.chop(1);
        }
        if (!Db::Admin::createAdministrator(pw, &err))
            return fail(err);
        std::fprintf(stderr, "hrdb: administrator created\n");
    }
    if (!Db::Admin::ensureReportPath(Settings::reportDir(), &err))
        return fail(err);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Db::ServerObjects::install();
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return usage();
    const QString cmd = args[1];
    const Db::DbTarget target = Db::DbTarget::parse(args[2], Settings::defaultDbUser());
    if (!target.isValid())
        return usage();
    Db::setTarget(target);
    QString err;
    if (!Db::connection(&err).isValid())
        return fail(QStringLiteral("cannot open %1: %2").arg(target.describe(), err));

    if (cmd == QLatin1String("init"))
        return init();
    if (cmd == QLatin1String("demo")) {
        Db::Demo::Options opt;
        for (int i = 3; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--employees") && i + 1 < args.size())
                opt.employees = args[++i].toInt();
            else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
                opt.seed = args[++i].toUInt();
            else if (args[i] == QLatin1String("--date") && i + 1 < args.size()) {
                opt.today = QDate::fromString(args[++i], QStringLiteral("yyyy-MM-dd"));
                if (!opt.today.isValid())
                    return usage();
            }
            else
                return usage();
        }
        if (int rc = init())
            return rc;
        opt.operatorPassword = Settings::demoPassword();
        if (opt.operatorPassword.isEmpty())
            std::fprintf(stderr, "hrdb: the demonstration operators get passwords nobody knows; set HR_DEMO_PASSWORD to choose one\n");
        QElapsedTimer timer;
        timer.start();
        if (!Db::Demo::generate(opt, &err))
            return fail(err);
        std::fprintf(stderr, "hrdb: demonstration data written in %.2f s\n", timer.elapsed() / 1000.0);
        return 0;
    }
    return usage();
}
