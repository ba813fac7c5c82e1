/*
 * Gives each database test a fresh database on SQLite or PostgreSQL, copied from a template that
 * is migrated and given the administrator once. The template's name comes from a hash of the
 * migration statements as each engine receives them. SQLite templates are files in the temp folder
 * that get copied. PostgreSQL templates are cloned on the HR_TEST_PG server under an advisory lock
 * taken on one shared admin connection. Besides create and drop, the file decides once per run
 * whether PostgreSQL can be reached, makes empty unmigrated databases with mayCreate set, and
 * writes a target as command-line text. DbTest's SetUp and TearDown wrap each parameterized case
 * with these.
 */
#include "TestDatabase.h"
#include "Admin.h"
#include "BasDate.h"
#include "BasSecurity.h"
#include "Db.h"
#include "DialectCatalog.h"
#include "Edition.h"
#include "Migrations.h"
#include "Paths.h"
#include "Settings.h"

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

// Numbers every database this process makes; together with the pid it keeps names unique across
// processes and calls.
std::atomic<int> g_counter{0};

// The first 12 hex digits of a SHA-1 over each migration's version and its statements as split for
// both engines. The fixed tag at the end renames every template when it is changed.
QString schemaHash()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    // The statements as each engine receives them, so that a change of the dialect's types
    // makes new templates too.
    for (const auto &m : Db::migrations()) {
        h.addData(QByteArray::number(m.version));
        for (const Db::Engine e : {Db::Engine::SQLite, Db::Engine::PostgreSQL})
            h.addData(Db::splitStatements(m.text, e).join(QLatin1Char('\n')).toUtf8());
    }
    h.addData(QByteArray("template-3"));
    return QString::fromLatin1(h.result().toHex().left(12));
}

// mayCreate is set on this by-value copy only, so the caller's target is left as it was. The steps
// are chained with &&, so the first failure ends the build with its reason. Connections are closed
// on both sides, so the template has none of this process's connections open when it is renamed or
// copied.
bool buildTemplate(Db::DbTarget t, QString *error)
{
    t.mayCreate = true;
    Db::closeAllConnections();
    Db::setTarget(t);
    bool ok = Db::migrate(error) && Db::Admin::createAdministrator(QString::fromLatin1(AdminPassword), error) &&
              Db::Admin::ensureReportPath(Settings::reportDir(), error);
    Db::closeAllConnections();
    return ok;
}

// Reuses the open named connection, or configures it from HR_TEST_PG and opens it. The connection
// is returned even if opening fails, callers check isOpen, and error is set only when non-null.
QSqlDatabase adminConnection(QString *error)
{
    const QString name = QStringLiteral("hr-test-admin");
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::database(name);
        if (db.isOpen())
            return db;
    }
    const Db::DbTarget t = Db::DbTarget::parse(qEnvironmentVariable("HR_TEST_PG"), Settings::defaultDbUser());
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(Db::sqlDriverName(Db::Engine::PostgreSQL), name);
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
    Db::DbTarget t = Db::DbTarget::parse(qEnvironmentVariable("HR_TEST_PG"), Settings::defaultDbUser());
    t.dbname = dbname;
    return t;
}

Db::DbTarget createSqlite(QString *error)
{
    // All processes share the template path for a given hash.
    const QString tpl = QDir::temp().filePath(QStringLiteral("hr-test-template-%1.db").arg(schemaHash()));
    if (!QFile::exists(tpl)) {
        // The template is built under a pid-suffixed name and renamed, so a half-built template
        // never sits at the final path. If the rename fails but the template exists, another
        // process won the race.
        const QString building = tpl + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
        QFile::remove(building);
        Db::DbTarget b;
        b.engine = Db::Engine::SQLite;
        b.path = building;
        if (!buildTemplate(b, error))
            return {};
        if (!QFile::rename(building, tpl) && !QFile::exists(tpl)) {
            *error = QStringLiteral("cannot place the template database");
            return {};
        }
        QFile::remove(building);
    }
    Db::DbTarget t;
    t.engine = Db::Engine::SQLite;
    // For example, pid 4120's third database is hr-test-4120-3.db; any leftover file under that
    // name is removed first.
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
    // The lock serializes the check, build and clone across processes; each later return unlocks
    // before leaving.
    q.exec(QStringLiteral("SELECT pg_advisory_lock(724211)"));
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    q.addBindValue(tpl);
    q.exec();
    if (!q.next()) {
        const QString building = QStringLiteral("hr_build_%1").arg(QCoreApplication::applicationPid());
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building));
        if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(building))) {
            *error = q.lastError().text();
            q.exec(QStringLiteral("SELECT pg_advisory_unlock(724211)"));
            return {};
        }
        if (!buildTemplate(pgTarget(building), error) ||
            !q.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, tpl))) {
            // The reason from buildTemplate is kept; only a failed rename falls back to the
            // query's error.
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

// Set and not "0": "1" gives true, while "0" or an empty value gives false.
bool postgresRequired()
{
    const QByteArray v = qgetenv("HR_REQUIRE_PG");
    return !v.isEmpty() && v != "0";
}

// Empty when PostgreSQL can be used, otherwise the reason. The static local is computed on the
// first call, so a server that does not answer costs one connection attempt per run.
QString postgresUnavailable()
{
    // Asked once per run: the answer does not change, and a server that does not answer is
    // not tried again for every test.
    static const QString reason = [] {
        if (qEnvironmentVariableIsEmpty("HR_TEST_PG"))
            return QStringLiteral("PostgreSQL is not configured (HR_TEST_PG names no server)");
        QString error;
        // An actual connection attempt. The reason names the target through describe() and adds
        // the driver's trimmed error.
        if (!adminConnection(&error).isOpen())
            return QStringLiteral("PostgreSQL at %1 cannot be reached (HR_TEST_PG): %2")
                .arg(Db::DbTarget::parse(qEnvironmentVariable("HR_TEST_PG"), Settings::defaultDbUser()).describe(),
                     error.trimmed());
        return QString();
    }();
    return reason;
}

std::vector<Db::Engine> engines()
{
    // PostgreSQL is always listed, so that a run without it shows its cases as skipped.
    return {Db::Engine::SQLite, Db::Engine::PostgreSQL};
}

std::string engineName(const testing::TestParamInfo<Db::Engine> &info)
{
    return info.param == Db::Engine::SQLite ? "SQLite" : "PostgreSQL";
}

Db::DbTarget create(Db::Engine engine, QString *error)
{
    Db::DbTarget t = engine == Db::Engine::SQLite ? createSqlite(error) : createPostgres(error);
    if (t.isValid()) {
        Db::closeAllConnections();
        Db::setTarget(t);
    }
    return t;
}

// No template and no migration. For SQLite only a free path is chosen and the file is not made
// here. For PostgreSQL a plain database is created, and error is checked for null before it is
// written.
Db::DbTarget createEmpty(Db::Engine engine, QString *error)
{
    Db::DbTarget t;
    if (engine == Db::Engine::SQLite) {
        t.engine = Db::Engine::SQLite;
        t.path = QDir::temp().filePath(
            QStringLiteral("hr-test-empty-%1-%2.db").arg(QCoreApplication::applicationPid()).arg(++g_counter));
        QFile::remove(t.path);
    } else {
        QSqlDatabase admin = adminConnection(error);
        if (!admin.isOpen())
            return {};
        const QString name = QStringLiteral("hr_e_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_counter);
        QSqlQuery q(admin);
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(name))) {
            if (error)
                *error = q.lastError().text();
            return {};
        }
        t = pgTarget(name);
    }
    t.mayCreate = true; // an empty database, for the tests that set one up
    Db::closeAllConnections();
    Db::setTarget(t);
    return t;
}

// SQLite gives its path. PostgreSQL gives keyword=value pairs, for example host=localhost
// port=5432 dbname=hr_t_4120_3 user=postgres; a password is appended only when it is non-empty.
QString commandLineTarget(const Db::DbTarget &t)
{
    if (t.engine == Db::Engine::SQLite)
        return t.path;
    QString s = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(t.host).arg(t.port).arg(t.dbname, t.user);
    if (!t.password.isEmpty())
        s += QStringLiteral(" password=") + t.password;
    return s;
}

// Connections close first so the file can be removed or the database dropped. The -wal and -shm
// files go too, WITH (FORCE) ends other sessions, and failures are ignored.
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

// Edition, login state and month cache are reset before anything else. The PostgreSQL check comes
// before a database is made, and ASSERT_TRUE ends the case with the creation error.
void DbTest::SetUp()
{
    setEdition(Edition::Pelmora);
    BasSecurity::ResetLoginState();
    BasDate::ResetMonthCache();
    if (GetParam() == Db::Engine::PostgreSQL)
        HR_NEED_POSTGRES();
    QString error;
    m_target = TestDatabase::create(GetParam(), &error);
    ASSERT_TRUE(m_target.isValid()) << qPrintable(error);
}

// Only a valid target is dropped; the month cache is cleared again for the next case.
void DbTest::TearDown()
{
    if (m_target.isValid())
        TestDatabase::drop(m_target);
    BasDate::ResetMonthCache();
}
