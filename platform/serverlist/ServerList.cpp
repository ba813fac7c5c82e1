#include "ServerList.h"
#include "Paths.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <utility>

namespace ServerList {

namespace {

std::atomic<int> g_connectionCounter{0};

QString readFault(const QString &path, const QString &why)
{
    return QStringLiteral("The server list file \"%1\" cannot be read: %2").arg(QDir::toNativeSeparators(path), why);
}

QString writeFault(const QString &path, const QString &why)
{
    return QStringLiteral("The server list file \"%1\" cannot be written: %2").arg(QDir::toNativeSeparators(path), why);
}

QString missingFault(const QString &path)
{
    return QStringLiteral("The server list file \"%1\" does not exist.").arg(QDir::toNativeSeparators(path));
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString sqlFault(const QSqlError &e)
{
    QString t = e.driverText().trimmed();
    const QString d = e.databaseText().trimmed();
    if (!d.isEmpty() && d != t)
        t = t.isEmpty() ? d : t + QStringLiteral(" (") + d + QLatin1Char(')');
    return t.isEmpty() ? QStringLiteral("unknown fault") : t;
}

// Runs one statement with bound values; the engine's text on failure.
bool run(QSqlQuery &q, const QString &sql, const QVariantList &params, QString *fault)
{
    if (!q.prepare(sql)) {
        *fault = sqlFault(q.lastError());
        return false;
    }
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec()) {
        *fault = sqlFault(q.lastError());
        return false;
    }
    return true;
}

// Whether the file of a write connection may be written as a server list: one marked as such,
// an empty one, or one made before the mark (a Harnloft table and no mark). Marks it when
// unmarked, so that other tools see what it is. Anything else (the HR database, any other file)
// is refused, so that a mistaken path never gets a Harnloft table added to it.
bool claimForServerList(const QSqlDatabase &db, QString *fault)
{
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("PRAGMA application_id"), {}, fault) || !q.next())
        return false;
    const qint64 mark = q.value(0).toLongLong();
    q.finish();
    if (mark == ApplicationId)
        return true;
    if (mark != 0) {
        *fault = QStringLiteral("it is not a server list (it belongs to another application)");
        return false;
    }
    if (!run(q, QStringLiteral("SELECT COUNT(*), SUM(lower(name) = 'harnloft') FROM sqlite_master WHERE type = 'table'"), {},
             fault) ||
        !q.next())
        return false;
    const int tables = q.value(0).toInt();
    const bool hasList = q.value(1).toInt() > 0;
    q.finish();
    if (tables > 0 && !hasList) {
        *fault =
            QStringLiteral("it is not a server list (it holds other tables); give the path of a server list or of a new file");
        return false;
    }
    return run(q, QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId), {}, fault);
}

// One connection to the file for the span of one call, under a name of its own. The server-list
// file is not the HR database, so it is opened with SQLite's Qt driver directly rather than through
// the HR database's dialect. A write connection is refused for a file that is not a server list.
class Connection {
public:
    Connection(const QString &path, bool readOnly) : m_name(QStringLiteral("hr-serverlist-%1").arg(++g_connectionCounter))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000");
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open())
            m_error = sqlFault(db.lastError());
        else if (!readOnly && !claimForServerList(db, &m_error))
            db.close();
    }
    ~Connection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool isOpen() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    QString m_error;
};

Entry entryOf(const QSqlQuery &q)
{
    Entry e;
    e.id = q.value(0).toInt();
    e.ip = q.value(1).toString();
    e.name = q.value(2).toString();
    e.isDefault = !q.value(3).isNull() && q.value(3).toInt() != 0;
    return e;
}

const QString createTableSql = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS Harnloft (ID INTEGER PRIMARY KEY AUTOINCREMENT, IP TEXT, Name TEXT, Def INTEGER DEFAULT 0)");

} // namespace

QString filePath(Location location)
{
    const QString overridden = Settings::serverListFile();
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    const QString folder = location == Location::ProgramFolder ? QCoreApplication::applicationDirPath() : Settings::configDir();
    return QDir(folder).filePath(QString::fromLatin1(FileName));
}

std::optional<Address> splitAddress(const QString &ip)
{
    const int dash = ip.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return std::nullopt;
    return Address{ip.left(dash), ip.mid(dash + 1)};
}

Store::Store(QString path) : m_path(std::move(path)) {}

bool Store::exists() const
{
    return QFileInfo(m_path).isFile();
}

bool Store::create(QString *error)
{
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile()) {
        setError(error, writeFault(m_path, QStringLiteral("the path is not a file")));
        return false;
    }
    if (!info.exists() && !QDir().mkpath(info.absolutePath())) {
        setError(error, writeFault(m_path, QStringLiteral("its folder cannot be created")));
        return false;
    }
    Connection c(m_path, false);
    if (!c.isOpen()) {
        setError(error, writeFault(m_path, c.error()));
        return false;
    }
    QSqlQuery q(c.db());
    QString fault;
    if (!run(q, createTableSql, {}, &fault)) {
        setError(error, writeFault(m_path, fault));
        return false;
    }
    return true;
}

std::optional<QList<Entry>> Store::list(QString *error) const
{
    if (!exists()) {
        setError(error, missingFault(m_path));
        return std::nullopt;
    }
    if (!QFileInfo(m_path).isReadable()) {
        setError(error, readFault(m_path, QStringLiteral("permission denied")));
        return std::nullopt;
    }
    Connection c(m_path, true);
    if (!c.isOpen()) {
        setError(error, readFault(m_path, c.error()));
        return std::nullopt;
    }
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    QString fault;
    if (!run(q, QStringLiteral("SELECT ID, IP, Name, Def FROM Harnloft ORDER BY COALESCE(Def, 0) <> 0 DESC, ID"), {}, &fault)) {
        setError(error, readFault(m_path, fault));
        return std::nullopt;
    }
    QList<Entry> out;
    while (q.next())
        out.append(entryOf(q));
    return out;
}

std::optional<Entry> Store::find(int id, QString *error) const
{
    setError(error, QString());
    if (!exists()) {
        setError(error, missingFault(m_path));
        return std::nullopt;
    }
    Connection c(m_path, true);
    if (!c.isOpen()) {
        setError(error, readFault(m_path, c.error()));
        return std::nullopt;
    }
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    QString fault;
    if (!run(q, QStringLiteral("SELECT ID, IP, Name, Def FROM Harnloft WHERE ID = ?"), {id}, &fault)) {
        setError(error, readFault(m_path, fault));
        return std::nullopt;
    }
    if (!q.next())
        return std::nullopt;
    return entryOf(q);
}

std::optional<int> Store::add(const QString &ip, const QString &name, QString *error)
{
    if (!exists()) {
        setError(error, missingFault(m_path));
        return std::nullopt;
    }
    Connection c(m_path, false);
    if (!c.isOpen()) {
        setError(error, writeFault(m_path, c.error()));
        return std::nullopt;
    }
    QSqlQuery q(c.db());
    QString fault;
    if (!run(q, QStringLiteral("INSERT INTO Harnloft (IP, Name, Def) VALUES (?, ?, 0)"), {ip, name}, &fault)) {
        setError(error, writeFault(m_path, fault));
        return std::nullopt;
    }
    return q.lastInsertId().toInt();
}

Store::Outcome Store::writeOne(const QString &sql, const QVariantList &params, QString *error)
{
    if (!exists()) {
        setError(error, missingFault(m_path));
        return Outcome::Failed;
    }
    Connection c(m_path, false);
    if (!c.isOpen()) {
        setError(error, writeFault(m_path, c.error()));
        return Outcome::Failed;
    }
    QSqlQuery q(c.db());
    QString fault;
    if (!run(q, sql, params, &fault)) {
        setError(error, writeFault(m_path, fault));
        return Outcome::Failed;
    }
    return q.numRowsAffected() > 0 ? Outcome::Done : Outcome::NotFound;
}

Store::Outcome Store::update(int id, const QString &ip, const QString &name, QString *error)
{
    return writeOne(QStringLiteral("UPDATE Harnloft SET IP = ?, Name = ? WHERE ID = ?"), {ip, name, id}, error);
}

Store::Outcome Store::remove(int id, QString *error)
{
    return writeOne(QStringLiteral("DELETE FROM Harnloft WHERE ID = ?"), {id}, error);
}

Store::Outcome Store::setDefault(int id, QString *error)
{
    if (!exists()) {
        setError(error, missingFault(m_path));
        return Outcome::Failed;
    }
    Connection c(m_path, false);
    if (!c.isOpen()) {
        setError(error, writeFault(m_path, c.error()));
        return Outcome::Failed;
    }
    QSqlDatabase db = c.db();
    if (!db.transaction()) {
        setError(error, writeFault(m_path, sqlFault(db.lastError())));
        return Outcome::Failed;
    }
    QString fault;
    Outcome outcome = Outcome::Done;
    {
        QSqlQuery q(db);
        if (!run(q, QStringLiteral("UPDATE Harnloft SET Def = 0"), {}, &fault))
            outcome = Outcome::Failed;
        else if (!run(q, QStringLiteral("UPDATE Harnloft SET Def = 1 WHERE ID = ?"), {id}, &fault))
            outcome = Outcome::Failed;
        else if (q.numRowsAffected() < 1)
            outcome = Outcome::NotFound;
    }
    if (outcome != Outcome::Done) {
        db.rollback();
        if (outcome == Outcome::Failed)
            setError(error, writeFault(m_path, fault));
        return outcome;
    }
    if (!db.commit()) {
        setError(error, writeFault(m_path, sqlFault(db.lastError())));
        db.rollback();
        return Outcome::Failed;
    }
    return Outcome::Done;
}

std::optional<int> Store::ensureDefault(const QString &ip, const QString &name, QString *error)
{
    if (!create(error))
        return std::nullopt;
    Connection c(m_path, false);
    if (!c.isOpen()) {
        setError(error, writeFault(m_path, c.error()));
        return std::nullopt;
    }
    QSqlDatabase db = c.db();
    if (!db.transaction()) {
        setError(error, writeFault(m_path, sqlFault(db.lastError())));
        return std::nullopt;
    }
    QString fault;
    int id = 0;
    bool ok = false;
    {
        QSqlQuery q(db);
        if (run(q, QStringLiteral("SELECT ID FROM Harnloft WHERE IP = ? ORDER BY ID"), {ip}, &fault)) {
            if (q.next()) {
                id = q.value(0).toInt();
                q.finish();
                ok = run(q, QStringLiteral("UPDATE Harnloft SET Name = ? WHERE ID = ?"), {name, id}, &fault);
            } else {
                q.finish();
                ok = run(q, QStringLiteral("INSERT INTO Harnloft (IP, Name, Def) VALUES (?, ?, 0)"), {ip, name}, &fault);
                id = q.lastInsertId().toInt();
            }
        }
        ok = ok && run(q, QStringLiteral("UPDATE Harnloft SET Def = 0"), {}, &fault) &&
             run(q, QStringLiteral("UPDATE Harnloft SET Def = 1 WHERE ID = ?"), {id}, &fault);
    }
    if (!ok || !db.commit()) {
        if (ok)
            fault = sqlFault(db.lastError());
        db.rollback();
        setError(error, writeFault(m_path, fault));
        return std::nullopt;
    }
    return id;
}

} // namespace ServerList
