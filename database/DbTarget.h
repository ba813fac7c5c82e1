#pragma once

#include <QString>

namespace Db {

enum class Engine { SQLite, PostgreSQL };

// What the caller's settings give a target where its text or entry leaves it open: the folder of
// SQLite catalogs named without one, and the shared database login.
struct TargetDefaults {
    QString dataDir;
    QString user;
    QString password; // never shown or logged
};

// Where the data lives: an SQLite file, or a PostgreSQL database on a server.
struct DbTarget {
    Engine engine = Engine::SQLite;
    QString path; // SQLite file
    QString host; // PostgreSQL
    int port = 5432;
    QString dbname;
    QString user;
    QString password; // never shown or logged
    QString options;  // further libpq options ("sslmode=require;connect_timeout=5")
    // Opens the database for reading only: every write fails with the engine's message (a read-only
    // SQLite file, a read-only session on PostgreSQL). Reports read this way.
    bool readOnly = false;
    // Opening is not creating: a missing SQLite file is an error naming the file, unless the caller
    // sets up a new database (hrdb init and demo, tests), and a file without the Config table is
    // refused as not being an HR database.
    bool mayCreate = false;
    // How long a statement waits for a lock that another connection holds before it fails: SQLite's
    // busy timeout, and on PostgreSQL the wait of Db::serialise. Long enough for a salary run, a
    // discount run or the import of a large read.
    int busyTimeoutMs = 15000;
    // The page cache of a long write on SQLite (Db::LongWrite), in MiB: enough for the indexes of
    // a month's salaries, an analysis or a million punches to stay in memory while they are filled.
    int writeCacheMiB = 256;

    bool isValid() const { return engine == Engine::SQLite ? !path.isEmpty() : !dbname.isEmpty(); }

    // "host=... port=... dbname=..." or "postgresql://user@host:port/db" for PostgreSQL,
    // anything else is an SQLite file path. A PostgreSQL target that names no user takes
    // defaultUser.
    // A postgresql:// URI that cannot be read gives an invalid target and, in error, why.
    static DbTarget parse(const QString &text, const QString &defaultUser, QString *error = nullptr);

    // A server-list entry's server and catalog. The server "sqlite" means the embedded engine
    // with the catalog as its file (relative paths inside defaults.dataDir); any other server is
    // a PostgreSQL host, optionally "host:port", whose database is the catalog, reached with the
    // login of the defaults.
    static DbTarget fromServerCatalog(const QString &server, const QString &catalog, const TargetDefaults &defaults);

    // A description without the password, for titles, logs and the login state.
    QString describe() const;

    bool operator==(const DbTarget &o) const = default;
};

} // namespace Db
