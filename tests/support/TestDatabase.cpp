/*
 * Gives each database test its own copy of a template database, on SQLite or on the PostgreSQL
 * server named by HR_TEST_PG. The template is migrated and given the administrator once, and is
 * named by a hash of the migrations, so a changed schema leads to a new template. SQLite keeps the
 * template as a file in the temp folder and copies it. PostgreSQL clones it with CREATE DATABASE
 * ... TEMPLATE while holding an advisory lock on a shared admin connection. create makes the copy
 * the current Db target and drop removes it, and DbTest's SetUp and TearDown wrap these around
 * every parameterized case.
 */
#include "TestDatabase.h"
#include "Admin.h"
#include "BasDate.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Edition.h"
#include "Migrations.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace TestDatabase {

namespace {

// Counts the databases this process makes, so that names built from the pid and this number do not
// repeat.
std::atomic<int> g_counter{0};

// A SHA-1 over every migration's version and text, cut to its first 12 hex digits (48 bits).
QString schemaHash()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const auto &m : Db::migrations()) {
        h.addData(QByteArray::number(m.version));
        h.addData(m.text.toUtf8());
    }
    // A fixed tag: changing it renames every template, so stale ones are not reused.
    h.addData(QByteArray("template-3"));
    return QString::fromLatin1(h.result().toHex().left(12));
}

// Steps are chained with &&, so a failing step ends the build and leaves its reason in error.
// Connections are closed before the target is switched, and again afterwards, so the finished
// template has no connection of this process left on it when it is renamed or copied.
bool buildTemplate(const Db::DbTarget &t, QString *error)
{
    Db::closeAllConnections();
    Db::setTarget(t);
    bool ok = Db::migrate(error) && Db::Admin::createAdministrator(QString::fromLatin1(AdminPassword), error) &&
              Db::Admin::ensureReportPath(Db::Paths::reportDir(), error);
    Db::closeAllConnections();
    return ok;
}

// Reuses the named admin connection while it is open; otherwise sets it up again from HR_TEST_PG.
// The connection is returned even when opening fails, so callers test isOpen, and error is written
// only when it is non-null.
QSqlDatabase adminConnection(QString *error)
{
    const QString name = QStringLiteral("hr-test-admin");
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name);
        if (db.isOpen())
            return db;
    }
    const Db::DbTarget t = Db::DbTarget::parse(qEnvironmentVariable("HR_TEST_PG"));
    // database(name, false) takes the registered but closed connection without opening it, so its
    // settings can be applied first.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(t.host);
    db.setPort(t.port);
    db.setDatabaseName(t.dbname);
    db.setUserName(t.user);
    db.setPassword(t.password);
    if (!db.open() && error)
        *error = db.lastError().text();
    return db;
}

Db::DbTarget pgTarget(const QString &dbname)
{
    Db::DbTarget t = Db::DbTarget::parse(qEnvironmentVariable("HR_TEST_PG"));
    t.dbname = dbname;
    return t;
}

Db::DbTarget createSqlite(QString *error)
{
    // The template path depends only on the schema hash, so every test process shares it.
    const QString tpl = QDir::temp().filePath(QStringLiteral("hr-test-template-%1.db").arg(schemaHash()));
    if (!QFile::exists(tpl)) {
        // The template is built under a name carrying the pid and then renamed, so no process sees
        // a half-built template under the final name.
        const QString building = tpl + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
        QFile::remove(building);
        Db::DbTarget b;
        b.engine = Db::Engine::SQLite;
        b.path = building;
        if (!buildTemplate(b, error))
            return {};
        // If the rename fails but the template exists, another process placed it first; that copy
        // is used, and this process's build is removed below.
        if (!QFile::rename(building, tpl) && !QFile::exists(tpl)) {
            *error = QStringLiteral("cannot place the template database");
            return {};
        }
        QFile::remove(building);
    }
    Db::DbTarget t;
    t.engine = Db::Engine::SQLite;
    // For example, the third database made by pid 4120 is hr-test-4120-3.db.
    t.path = QDir::temp().filePath(QStringLiteral("hr-test-%1-%2.db").arg(QCoreApplication::applicationPid()).arg(++g_counter));
    QFile::remove(t.path);
    if (!QFile::copy(tpl, t.path)) {
        *error = QStringLiteral("cannot copy the template database");
        return {};
    }
    QFile(t.path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return t;
}

Db::DbTarget createPostgres(QString *error)
{
    QSqlDatabase admin = adminConnection(error);
    if (!admin.isOpen())
        return {};
    QSqlQuery q(admin);
    const QString tpl = QStringLiteral("hr_tpl_%1").arg(schemaHash());
    // The lock serializes the existence check, the build and the clone across processes. Every
    // return after this point unlocks first.
    q.exec(QStringLiteral("SELECT pg_advisory_lock(724211)"));
    q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(tpl));
    if (!q.next()) {
        const QString building = QStringLiteral("hr_build_%1").arg(QCoreApplication::applicationPid());
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building));
        if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(building))) {
            *error = q.lastError().text();
            q.exec(QStringLiteral("SELECT pg_advisory_unlock(724211)"));
            return {};
        }
        // A failure from buildTemplate keeps its own message; only a failed rename falls back to
        // the query's error.
        if (!buildTemplate(pgTarget(building), error) ||
            !q.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, tpl))) {
            if (error->isEmpty())
                *error = q.lastError().text();
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building));
            q.exec(QStringLiteral("SELECT pg_advisory_unlock(724211)"));
            return {};
        }
    }
    const QString name = QStringLiteral("hr_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_counter);
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    const bool ok = q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, tpl));
    if (!ok)
        *error = q.lastError().text();
    q.exec(QStringLiteral("SELECT pg_advisory_unlock(724211)"));
    return ok ? pgTarget(name) : Db::DbTarget{};
}

} // namespace

bool postgresAvailable() { return !qEnvironmentVariableIsEmpty("HR_TEST_PG"); }

std::vector<Db::Engine> engines()
{
    std::vector<Db::Engine> e{Db::Engine::SQLite};
    // With HR_REQUIRE_PG set but HR_TEST_PG empty, the PostgreSQL cases are listed and SetUp then
    // skips them.
    if (postgresAvailable() || !qEnvironmentVariableIsEmpty("HR_REQUIRE_PG"))
        e.push_back(Db::Engine::PostgreSQL);
    return e;
}

std::string engineName(const testing::TestParamInfo<Db::Engine> &info)
{
    return info.param == Db::Engine::SQLite ? "SQLite" : "PostgreSQL";
}

Db::DbTarget create(Db::Engine engine, QString *error)
{
    // A failing helper returns an empty target, which is not made current.
    Db::DbTarget t = engine == Db::Engine::SQLite ? createSqlite(error) : createPostgres(error);
    if (t.isValid()) {
        Db::closeAllConnections();
        Db::setTarget(t);
    }
    return t;
}

// Connections close first so the file can be deleted or the database dropped. The -wal and -shm
// companions go too, WITH (FORCE) ends other sessions, and failures are ignored.
void drop(const Db::DbTarget &t)
{
    Db::closeAllConnections();
    if (t.engine == Db::Engine::SQLite) {
        QFile::remove(t.path);
        QFile::remove(t.path + QStringLiteral("-wal"));
        QFile::remove(t.path + QStringLiteral("-shm"));
        return;
    }
    QString error;
    QSqlDatabase admin = adminConnection(&error);
    if (admin.isOpen())
        QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(t.dbname));
}

} // namespace TestDatabase

// Process-wide state is reset before the database is made, so nothing carries over from the
// previous case.
void DbTest::SetUp()
{
    setEdition(Edition::Pelmora);
    BasSecurity::ResetLoginState();
    BasDate::ResetMonthCache();
    if (GetParam() == Db::Engine::PostgreSQL && !TestDatabase::postgresAvailable())
        GTEST_SKIP() << "PostgreSQL is not configured (HR_TEST_PG)";
    QString error;
    m_target = TestDatabase::create(GetParam(), &error);
    ASSERT_TRUE(m_target.isValid()) << qPrintable(error);
}

// A skipped case leaves m_target as it was, so only a valid target is dropped; the month cache is
// cleared again.
void DbTest::TearDown()
{
    if (m_target.isValid())
        TestDatabase::drop(m_target);
    BasDate::ResetMonthCache();
}
