#pragma once

// A PostgreSQL database of a benchmark's own, on a server it was given.
#include "Db.h"
#include "DbTarget.h"

#include <QCoreApplication>
#include <cstdio>

namespace Bench {

// Creates a database named prefix_PID on the server of conninfo (a libpq string) and makes it
// the target; drops it again when it goes. The server's own database holds no HR schema, so
// the benchmark may create one in its database.
class ServerDatabase {
public:
    ServerDatabase(const QString &conninfo, const QString &prefix)
    {
        m_server = Db::DbTarget::parse(conninfo, QStringLiteral("postgres"));
        m_server.mayCreate = true;
        m_name = QStringLiteral("%1_%2").arg(prefix).arg(QCoreApplication::applicationPid());
        Db::setTarget(m_server);
        if (!Db::exec(Db::SqlText(QStringLiteral("CREATE DATABASE ") + m_name)).ok) {
            std::fprintf(stderr, "%s: cannot make the PostgreSQL database\n", qPrintable(prefix));
            return;
        }
        Db::DbTarget own = m_server;
        own.dbname = m_name;
        Db::setTarget(own);
        m_ok = true;
    }
    ~ServerDatabase()
    {
        Db::closeAllConnections();
        Db::setTarget(m_server);
        if (m_ok)
            Db::exec(Db::SqlText(QStringLiteral("DROP DATABASE ") + m_name));
        Db::closeAllConnections();
    }
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;
    bool ok() const { return m_ok; }

private:
    Db::DbTarget m_server;
    QString m_name;
    bool m_ok = false;
};

} // namespace Bench
