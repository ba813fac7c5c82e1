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

const QString notAList = QStringLiteral("it is not a server list (the file is damaged or of another kind)");
const QString foreignTables =
    QStringLiteral("it is not a server list (it holds other tables); give the path of a server list or of a new file");
const QString foreignMark = QStringLiteral("it is not a server list (it belongs to another application)");
const QString readOnlyFile = QStringLiteral("the file is read-only");

// What went wrong, in the administrator's words: the engine's result code told as what it means
// for the file, else the engine's own text, never the Qt driver's ("Unable to fetch row").
QString sqlFault(const QSqlError &e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok) & 0xff; // the primary code of an extended one
    if (ok) {
        switch (code) {
        case 26: // SQLITE_NOTADB
        case 11: // SQLITE_CORRUPT
            return notAList;
        case 8: // SQLITE_READONLY
            return readOnlyFile;
        case 14: // SQLITE_CANTOPEN
            return QStringLiteral("the file cannot be opened (the file or its folder may not be written, or the folder is "
                                  "missing)");
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            return QStringLiteral("another program is using it; try again in a moment");
        case 13: // SQLITE_FULL
            return QStringLiteral("the disk is full");
        case 10: // SQLITE_IOERR
            return QStringLiteral("the disk could not be read or written");
        case 23: // SQLITE_AUTH
        case 3:  // SQLITE_PERM
            return QStringLiteral("permission denied");
        default:
            break;
        }
    }
    const QString engine = e.databaseText().trimmed();
    if (!engine.isEmpty())
        return engine;
    const QString driver = e.driverText().trimmed();
    return driver.isEmpty() ? QStringLiteral("unknown fault") : driver;
}

// Runs one statement with bound values; the fault on failure.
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

// What a file holds, read without writing anything: a server list (marked, or made before the
// mark), an empty file (0 bytes, or SQLite without any table and without another application's
// mark: an empty list), or something else. No value, with the fault, when it cannot be read.
enum class Contents { List, Empty, Foreign };
struct Inspection {
    Contents contents = Contents::Empty;
    bool marked = false;
    QString why; // for Foreign
};

std::optional<Inspection> inspect(const QSqlDatabase &db, QString *fault)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!run(q, QStringLiteral("PRAGMA application_id"), {}, fault) || !q.next()) {
        if (fault->isEmpty())
            *fault = notAList;
        return std::nullopt;
    }
    const qint64 mark = q.value(0).toLongLong();
    q.finish();
    if (!run(q, QStringLiteral("SELECT COUNT(*), SUM(lower(name) = 'harnloft') FROM sqlite_master WHERE type = 'table'"), {},
             fault) ||
        !q.next())
        return std::nullopt;
    const int tables = q.value(0).toInt();
    const bool hasList = q.value(1).toInt() > 0;
    q.finish();
    Inspection out;
    out.marked = mark == ApplicationId;
    if (mark != 0 && !out.marked) {
        out.contents = Contents::Foreign;
        out.why = foreignMark;
    } else if (hasList) {
        out.contents = Contents::List;
    } else if (tables > 0) {
        out.contents = Contents::Foreign;
        out.why = foreignTables;
    }
    return out;
}

// Whether the file is marked read-only: not writable for this user, or writable by nobody (an
// administrator's chmod a-w holds for root too).
bool isReadOnly(const QString &path)
{
    const QFileInfo info(path);
    const auto writers = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & writers);
}

// One connection to the file for the span of one call, under a name of its own. The server-list
// file is not the HR database, so it is opened with SQLite's Qt driver directly rather than through
// the HR database's dialect.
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

// Opens the file to read it on c: what it holds, or no value with error set when it is missing,
// cannot be read or opened, or is no server list.
std::optional<Contents> openToRead(const QString &path, std::optional<Connection> &c, QString *error)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        setError(error, missingFault(path));
        return std::nullopt;
    }
    if (!info.isReadable()) {
        setError(error, readFault(path, QStringLiteral("permission denied")));
        return std::nullopt;
    }
    c.emplace(path, true);
    if (!c->isOpen()) {
        setError(error, readFault(path, c->error()));
        return std::nullopt;
    }
    QString fault;
    const std::optional<Inspection> found = inspect(c->db(), &fault);
    if (!found || found->contents == Contents::Foreign) {
        setError(error, readFault(path, found ? found->why : fault));
        return std::nullopt;
    }
    return found->contents;
}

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

Store::Outcome Store::write(const std::function<Outcome(QSqlQuery &, QString *)> &work, QString *error, bool createFile)
{
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile()) {
        setError(error, writeFault(m_path, QStringLiteral("the path is not a file")));
        return Outcome::Failed;
    }
    if (!info.exists()) {
        if (!createFile) {
            setError(error, missingFault(m_path));
            return Outcome::Failed;
        }
        if (!QDir().mkpath(info.absolutePath())) {
            setError(error, writeFault(m_path, QStringLiteral("its folder cannot be created")));
            return Outcome::Failed;
        }
    } else if (isReadOnly(m_path)) {
        setError(error, writeFault(m_path, readOnlyFile));
        return Outcome::Failed;
    }
    if (info.exists()) {
        // Looked at read-only first: a file that is no server list is refused without ever being
        // opened for writing, so that closing the connection never checkpoints another program's
        // left-over -wal into its file.
        const Connection look(m_path, true);
        QString fault = look.error();
        const std::optional<Inspection> found = look.isOpen() ? inspect(look.db(), &fault) : std::nullopt;
        if (!found || found->contents == Contents::Foreign) {
            setError(error, writeFault(m_path, found ? found->why : fault));
            return Outcome::Failed;
        }
    }
    Connection c(m_path, false);
    if (!c.isOpen()) {
        setError(error, writeFault(m_path, c.error()));
        return Outcome::Failed;
    }
    QSqlDatabase db = c.db();
    {
        // The write lock is taken at the start, so that a write that finds another one running
        // waits for it (the busy time-out) instead of failing when it would turn its read into a
        // write.
        QSqlQuery begin(db);
        QString fault;
        if (!run(begin, QStringLiteral("BEGIN IMMEDIATE"), {}, &fault)) {
            setError(error, writeFault(m_path, fault));
            return Outcome::Failed;
        }
    }
    QString fault;
    Outcome outcome = Outcome::Failed;
    {
        QSqlQuery q(db);
        // A file that is no server list is refused before anything is written to it, so that a
        // mistaken path (the HR database itself) never gets a Harnloft table added to it. An
        // unmarked list is marked, so that other tools see what it is; an empty file gets its table.
        const auto found = inspect(db, &fault);
        if (!found) {
            outcome = Outcome::Failed;
        } else if (found->contents == Contents::Foreign) {
            fault = found->why;
        } else if ((found->marked || run(q, QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId), {}, &fault)) &&
                   (found->contents == Contents::List || run(q, createTableSql, {}, &fault))) {
            outcome = work(q, &fault);
        }
    }
    QSqlQuery end(db);
    QString ignored;
    if (outcome != Outcome::Done) {
        run(end, QStringLiteral("ROLLBACK"), {}, &ignored);
        if (outcome == Outcome::Failed)
            setError(error, writeFault(m_path, fault));
        return outcome;
    }
    if (!run(end, QStringLiteral("COMMIT"), {}, &fault)) {
        setError(error, writeFault(m_path, fault));
        end.finish();
        run(end, QStringLiteral("ROLLBACK"), {}, &ignored);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

bool Store::create(QString *error)
{
    return write([](QSqlQuery &, QString *) { return Outcome::Done; }, error, true) == Outcome::Done;
}

std::optional<QList<Entry>> Store::list(QString *error) const
{
    std::optional<Connection> c;
    const std::optional<Contents> contents = openToRead(m_path, c, error);
    if (!contents)
        return std::nullopt;
    QList<Entry> out;
    if (*contents == Contents::Empty)
        return out;
    QSqlQuery q(c->db());
    q.setForwardOnly(true);
    QString fault;
    if (!run(q, QStringLiteral("SELECT ID, IP, Name, Def FROM Harnloft ORDER BY COALESCE(Def, 0) <> 0 DESC, ID"), {}, &fault)) {
        setError(error, readFault(m_path, fault));
        return std::nullopt;
    }
    while (q.next())
        out.append(entryOf(q));
    return out;
}

std::optional<Entry> Store::find(int id, QString *error) const
{
    setError(error, QString());
    std::optional<Connection> c;
    const std::optional<Contents> contents = openToRead(m_path, c, error);
    if (!contents || *contents == Contents::Empty)
        return std::nullopt;
    QSqlQuery q(c->db());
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
    int id = 0;
    const Outcome outcome = write(
        [&](QSqlQuery &q, QString *fault) {
            if (!run(q, QStringLiteral("INSERT INTO Harnloft (IP, Name, Def) VALUES (?, ?, 0)"), {ip, name}, fault))
                return Outcome::Failed;
            id = q.lastInsertId().toInt();
            return Outcome::Done;
        },
        error);
    if (outcome != Outcome::Done)
        return std::nullopt;
    return id;
}

Store::Outcome Store::writeOne(const QString &sql, const QVariantList &params, QString *error)
{
    return write(
        [&](QSqlQuery &q, QString *fault) {
            if (!run(q, sql, params, fault))
                return Outcome::Failed;
            return q.numRowsAffected() > 0 ? Outcome::Done : Outcome::NotFound;
        },
        error);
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
    return write(
        [&](QSqlQuery &q, QString *fault) {
            if (!run(q, QStringLiteral("UPDATE Harnloft SET Def = 0"), {}, fault) ||
                !run(q, QStringLiteral("UPDATE Harnloft SET Def = 1 WHERE ID = ?"), {id}, fault))
                return Outcome::Failed;
            return q.numRowsAffected() > 0 ? Outcome::Done : Outcome::NotFound;
        },
        error);
}

std::optional<int> Store::ensureDefault(const QString &ip, const QString &name, QString *error)
{
    int id = 0;
    const Outcome outcome = write(
        [&](QSqlQuery &q, QString *fault) {
            if (!run(q, QStringLiteral("SELECT ID FROM Harnloft WHERE IP = ? ORDER BY ID"), {ip}, fault))
                return Outcome::Failed;
            bool ok = false;
            if (q.next()) {
                id = q.value(0).toInt();
                q.finish();
                ok = run(q, QStringLiteral("UPDATE Harnloft SET Name = ? WHERE ID = ?"), {name, id}, fault);
            } else {
                q.finish();
                ok = run(q, QStringLiteral("INSERT INTO Harnloft (IP, Name, Def) VALUES (?, ?, 0)"), {ip, name}, fault);
                id = q.lastInsertId().toInt();
            }
            ok = ok && run(q, QStringLiteral("UPDATE Harnloft SET Def = 0"), {}, fault) &&
                 run(q, QStringLiteral("UPDATE Harnloft SET Def = 1 WHERE ID = ?"), {id}, fault);
            return ok ? Outcome::Done : Outcome::Failed;
        },
        error, true);
    if (outcome != Outcome::Done)
        return std::nullopt;
    return id;
}

} // namespace ServerList
