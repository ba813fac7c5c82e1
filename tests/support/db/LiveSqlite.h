#pragma once

// An SQLite database as an office keeps it, for the tests of what may touch its files: in a folder
// of the test's own under the name the test gives, open in WAL mode with a write committed (so that
// its -wal and -shm files are there), and what another process sees when it opens the database,
// reads and closes it again.
#include "Db.h"
#include "TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QString>

namespace LiveSqlite {

// A fresh test database moved to path and made the current target, with month 13 "Extra"
// committed in WAL mode; false, with the reason, when a step fails.
inline bool create(const QString &path, QString *error)
{
    Db::DbTarget t = TestDatabase::create(Db::Engine::SQLite, error);
    if (!t.isValid())
        return false;
    Db::closeAllConnections();
    if (!QFile::rename(t.path, path)) {
        *error = QStringLiteral("cannot move %1 to %2").arg(t.path, path);
        return false;
    }
    t.path = path;
    Db::setTarget(t);
    const Db::Result r = Db::exec(QStringLiteral("INSERT INTO Month (ID, Name) VALUES (13, 'Extra')"));
    if (!r.ok) {
        *error = r.error;
        return false;
    }
    const QString mode = Db::scalar(QStringLiteral("PRAGMA journal_mode")).toString();
    if (mode != QLatin1String("wal")) {
        *error = QStringLiteral("the journal mode is %1, not wal").arg(mode);
        return false;
    }
    return true;
}

// The Month rows that another process counts: the sqlite3 program opens the database, reads and
// closes its connection. Its error, when it fails.
inline QString monthsFromOtherProcess(const QString &db)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {db, QStringLiteral("SELECT COUNT(*) FROM Month")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace LiveSqlite
