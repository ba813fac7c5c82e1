#pragma once

#include <QString>

namespace Db {

enum class Engine { SQLite, PostgreSQL };

// Where the data lives: an SQLite file, or a PostgreSQL database on a server.
struct DbTarget {
    Engine engine = Engine::SQLite;
    QString path;       // SQLite file
    QString host;       // PostgreSQL
    int port = 5432;
    QString dbname;
    QString user;
    QString password;   // never shown or logged
    QString options;    // further libpq options ("sslmode=require;connect_timeout=5")

    bool isValid() const { return engine == Engine::SQLite ? !path.isEmpty() : !dbname.isEmpty(); }

    // "host=... port=... dbname=..." or "postgresql://user@host:port/db" for PostgreSQL,
    // anything else is an SQLite file path.
    static DbTarget parse(const QString &text);

    // A server-list entry's server and catalog. The server "sqlite" means the embedded engine
    // with the catalog as its file (relative paths inside the system's data folder); any other
    // server is a PostgreSQL host, optionally "host:port", whose database is the catalog. The
    // database login comes from the settings (HR_DB_USER / HR_DB_PASSWORD or the settings file).
    static DbTarget fromServerCatalog(const QString &server, const QString &catalog);

    // A description without the password, for titles, logs and the login state.
    QString describe() const;

    bool operator==(const DbTarget &o) const = default;
};

// Settings of the shared database login: every workstation uses one login.
QString defaultDbUser();
QString defaultDbPassword();

} // namespace Db
