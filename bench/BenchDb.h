#pragma once

// The databases of the benchmarks: a demonstration company made on first use, and a PostgreSQL
// database of a benchmark's own on a server it was given, dropped afterwards.
#include "Admin.h"
#include "Db.h"
#include "DbTarget.h"
#include "Demo.h"
#include "Migrations.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QRandomGenerator>

namespace Bench {

// Makes DATABASE (an SQLite file or a libpq string as hrdb takes it) the target, upgrades it,
// gives it its administrator and, when it holds no employee, the demonstration company of
// `employees` employees as of `today`.
inline bool openDemo(const QString &database, int employees, const QDate &today, QString *error, Db::DbTarget *opened = nullptr)
{
    Db::DbTarget target = Db::DbTarget::parse(database, Settings::defaultDbUser());
    target.mayCreate = true; // the benchmark builds its own demonstration database
    target.writeCacheMiB = Settings::sqliteWriteCacheMiB(target.writeCacheMiB);
    if (!target.isValid()) {
        *error = QStringLiteral("no database in %1").arg(database);
        return false;
    }
    Db::setTarget(target);
    if (opened)
        *opened = target;
    if (!Db::migrate(error))
        return false;
    if (!Db::Admin::hasAdministrator() &&
        !Db::Admin::createAdministrator(QString::number(QRandomGenerator::system()->generate64(), 36), error))
        return false;
    if (Db::scalar(QStringLiteral("SELECT COUNT(*) FROM Employee")).toInt() > 0)
        return true;
    Db::Demo::Options demo;
    demo.employees = employees;
    demo.today = today;
    return Db::Demo::generate(demo, error);
}

} // namespace Bench
