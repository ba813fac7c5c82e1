#pragma once

#include "DbTarget.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace Db {

// The schema is a numbered list of migrations, the files migrations/NNNN_name.sql compiled into
// the program. Each runs in one transaction and is recorded in SchemaVersion.
struct Migration {
    int version = 0;
    QString name;
    QString text;
};

QList<Migration> migrations();
// The statements of a migration text for one engine, with the type tokens expanded.
QStringList splitStatements(const QString &text, Engine engine);
// The version the current database is at (0 when it has none yet).
int schemaVersion();
// Brings the current database up to the newest version; safe to run again.
bool migrate(QString *error, const std::function<void(const QString &)> &progress = {});
// Brings the current database up to lastVersion and no further. The programs always take the
// newest; tests build databases that stand at an earlier version with it.
bool migrateTo(int lastVersion, QString *error, const std::function<void(const QString &)> &progress = {});

} // namespace Db
