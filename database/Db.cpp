/*
 * Keeps one database connection per thread to a process-wide target and runs statements, queries
 * and transactions over it. setTarget stores the target and its dialect under a mutex and raises a
 * generation counter. connection() compares the thread's recorded generation with that counter
 * and, outside a transaction, replaces a stale or broken connection through openNew. exec, insert,
 * fetch and resultColumns all go through run, which marks a lost connection broken, or
 * rollback-only inside a transaction. Transaction and LongWrite count nesting in thread-local
 * state, so only the outermost one begins and commits, or changes and restores the cache size.
 */
#include "Db.h"
#include "FailureLog.h"

#include <QAtomicInt>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>
#include <libpq-fe.h>

namespace Db {

namespace {

// Guards the target, its flag, the dialect written by setTarget and the list of SQLite
// initialisers.
QMutex g_mutex;
DbTarget g_target;
bool g_hasTarget = false;
// Raised by each setTarget. A thread's connection opened under an older value is replaced at its
// next use outside a transaction.
QAtomicInt g_generation(1);
Dialect g_dialect;
QList<SqliteInit> g_sqliteInits;
// Nonzero while failures are logged. It is atomic so that setFailureLog may change it from any
// thread without the mutex.
QAtomicInt g_failureLog(1);

// The calling thread's connection, held by its registered Qt name, with the generation it was
// opened under and its transaction state. The destructor runs when the thread ends and closes and
// unregisters the connection.
struct ThreadConnection {
    QString name;
    int generation = 0;
    int depth = 0; // open transactions (nested ones join the outer)
    bool rollbackOnly = false;
    // A statement failed as if the connection were lost: the next use opens a new one. Not closed
    // at once, while the failed statement's query and database handles are still held.
    bool broken = false;
    ~ThreadConnection()
    {
        if (!name.isEmpty()) {
            {
                // The temporary handle ends inside this block before removeDatabase, because Qt
                // complains when a connection is removed while a QSqlDatabase for it still lives.
                QSqlDatabase::database(name, false).close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
};
thread_local ThreadConnection t_conn;
// Counts the LongWrite objects alive on this thread; only the one that raises it from zero changes
// the cache.
thread_local int t_longWrites = 0;

// Prefers the engine's own text, then Qt's text, then a fixed message, so callers never receive an
// empty error.
QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    if (t.isEmpty())
        t = QStringLiteral("Unknown database error.");
    return t;
}

// Does nothing while the log is off, and keeps only the first 500 characters of the statement.
void logFailure(const QString &what, const QString &sqlText, const QString &error)
{
    if (!g_failureLog.loadRelaxed())
        return;
    QString message = QStringLiteral("%1 failed: %2").arg(what, error);
    if (!sqlText.isEmpty())
        message += QStringLiteral("\nin: ") + sqlText.left(500);
    Log::failure(QStringLiteral("database"), message);
}

// Closes and unregisters the connection and resets its transaction state, so an open transaction
// is dropped with it. connection() calls this only at depth zero; closeAllConnections calls it at
// any depth.
void forget()
{
    if (!t_conn.name.isEmpty()) {
        {
            QSqlDatabase::database(t_conn.name, false).close();
        }
        QSqlDatabase::removeDatabase(t_conn.name);
        t_conn.name.clear();
    }
    t_conn.depth = 0;
    t_conn.rollbackOnly = false;
    t_conn.broken = false;
}

// The driver's handle when its type is one of typeNames, else null.
void *driverHandle(const QSqlDatabase &db, std::initializer_list<const char *> typeNames)
{
    // Qt gives the handle as a QVariant holding a pointer whose type name differs by driver. The
    // name match is what tells the engines apart, and the pointer is read out of the variant's
    // data.
    const QVariant h = db.driver()->handle();
    if (!h.isValid())
        return nullptr;
    for (const char *type : typeNames)
        if (qstrcmp(h.typeName(), type) == 0)
            return *static_cast<void *const *>(h.constData());
    return nullptr;
}

// Runs the SQLite initialisers on a connection whose driver is SQLite's.
void runSqliteInits(const QSqlDatabase &db)
{
    // sqliteHandle returns null for a PostgreSQL connection, so nothing runs there.
    void *handle = sqliteHandle(db);
    if (!handle)
        return;
    QList<SqliteInit> inits;
    {
        QMutexLocker lock(&g_mutex);
        // The list is copied under the lock and run after it is released, so slow initialisers do
        // not hold up other threads' setTarget or connection calls.
        inits = g_sqliteInits;
    }
    for (const auto &init : inits)
        init(handle);
}

// The database as its messages name it: the SQLite file, or the server's description.
QString where(const DbTarget &tg)
{
    return tg.engine == Engine::SQLite ? tg.path : tg.describe();
}

// Each connection gets a UUID-based name because Qt's registry of connections is process-wide
// while every thread keeps its own. The order is: missing-file check, registration, parameters,
// open, session setup, database check unless mayCreate, then SQLite initialisers. t_conn is set
// only on success.
bool openNew(const DbTarget &tg, QString *error)
{
    const Dialect d(tg.engine);
    const QString name = QStringLiteral("hr-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Opening is not creating: SQLite would make a missing file, so it is refused before opening.
    QString err = d.missingFileError(tg);
    if (err.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(d.driverName(), name);
        d.setConnectionParameters(db, tg);
        // isValid is false when Qt has no driver under that name.
        if (!db.isValid()) {
            err = QStringLiteral("The database driver is not installed.");
        } else if (!db.open()) {
            err = errorText(db.lastError());
        } else {
            // The query goes before the connection may be closed below: a statement freed after
            // its connection makes the driver complain on standard error.
            {
                QSqlQuery q(db);
                for (const QString &statement : d.sessionSetup(tg.readOnly)) {
                    // A failing setup statement fails the open only when the dialect requires
                    // setup; otherwise the remaining statements still run.
                    if (!q.exec(statement) && d.sessionSetupRequired()) {
                        err = errorText(q.lastError());
                        break;
                    }
                }
                // The check must both succeed and return a row; a query that succeeds with no rows
                // means the Config table is absent.
                if (err.isEmpty() && !tg.mayCreate) {
                    const SqlText check = d.hrDatabaseCheck();
                    const bool prepared = q.prepare(check.text);
                    for (const QVariant &p : check.params)
                        q.addBindValue(p);
                    if (!prepared || !q.exec())
                        err = QStringLiteral("%1 is not an HR database: %2").arg(where(tg), errorText(q.lastError()));
                    else if (!q.next())
                        err = QStringLiteral("%1 is not an HR database (it has no Config table). A database is created "
                                             "with: hrdb init %1")
                                  .arg(where(tg));
                }
            }
            if (err.isEmpty())
                runSqliteInits(db);
            else
                db.close();
        }
    }
    if (!err.isEmpty()) {
        // The name is registered only when missingFileError found nothing, hence the check before
        // removing it.
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
        if (error)
            *error = err;
        if (g_failureLog.loadRelaxed())
            Log::failure(QStringLiteral("database"), QStringLiteral("cannot open %1: %2").arg(tg.describe(), err));
        return false;
    }
    t_conn.name = name;
    t_conn.depth = 0;
    t_conn.rollbackOnly = false;
    t_conn.broken = false;
    return true;
}

// Statements without parameters run directly; others are prepared and their values bound in order
// through toDbValue.
bool run(QSqlQuery &q, const SqlText &sql, QString *error, bool *busy = nullptr)
{
    bool ok;
    if (sql.params.isEmpty()) {
        ok = q.exec(sql.text);
    } else {
        ok = q.prepare(sql.text);
        if (ok) {
            for (const QVariant &p : sql.params)
                q.addBindValue(toDbValue(p));
            ok = q.exec();
        }
    }
    if (!ok) {
        const QSqlError e = q.lastError();
        if (error)
            *error = errorText(e);
        if (busy)
            *busy = dialect().isBusy(e);
        logFailure(QStringLiteral("statement"), sql.text, errorText(e));
        // A lost connection cannot be replaced during a transaction, because connection() keeps it
        // while depth is above zero. So inside one the whole transaction is only marked to roll
        // back; outside, the connection is marked broken and the next connection() call replaces
        // it.
        if (e.type() == QSqlError::ConnectionError || !QSqlDatabase::database(t_conn.name, false).isOpen()) {
            if (t_conn.depth > 0)
                t_conn.rollbackOnly = true;
            else
                t_conn.broken = true;
        }
    }
    return ok;
}

} // namespace

void setTarget(const DbTarget &tg)
{
    // The generation is raised under the same lock as the target, so a thread that reads the new
    // generation in connection() also reads the new target.
    QMutexLocker lock(&g_mutex);
    g_target = tg;
    g_hasTarget = true;
    g_dialect = Dialect(tg.engine, tg.busyTimeoutMs, tg.writeCacheMiB);
    g_generation.fetchAndAddOrdered(1);
}

DbTarget target()
{
    QMutexLocker lock(&g_mutex);
    return g_target;
}

bool hasTarget()
{
    QMutexLocker lock(&g_mutex);
    return g_hasTarget;
}

const Dialect &dialect()
{
    return g_dialect;
}

// The target and the generation are read together under the lock. For example, if the target
// changes from generation 1 to 2 while this thread is at depth 1, the old connection stays until
// depth returns to 0, and the next call then opens one under generation 2.
QSqlDatabase connection(QString *error)
{
    DbTarget tg;
    int gen;
    {
        QMutexLocker lock(&g_mutex);
        if (!g_hasTarget) {
            if (error)
                *error = QStringLiteral("No database has been chosen.");
            return {};
        }
        tg = g_target;
        gen = g_generation.loadAcquire();
    }
    if (!t_conn.name.isEmpty() && (t_conn.generation != gen || t_conn.broken) && t_conn.depth == 0)
        forget();
    if (!t_conn.name.isEmpty()) {
        // The driver found the connection closed (the server ended the session): it goes, once
        // nothing here holds it.
        if (QSqlDatabase db = QSqlDatabase::database(t_conn.name, false); db.isOpen())
            return db;
        forget();
    }
    if (!openNew(tg, error))
        return {};
    // The generation recorded is the one read before opening, so a setTarget during the open makes
    // the next call replace this connection.
    t_conn.generation = gen;
    return QSqlDatabase::database(t_conn.name, false);
}

void closeAllConnections()
{
    // Only the calling thread's connection is affected, since forget works on thread-local state.
    forget();
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    return static_cast<sqlite3 *>(driverHandle(db, {"sqlite3*"}));
}

pg_conn *postgresHandle(const QSqlDatabase &db)
{
    // The PostgreSQL driver's handle is a PGconn*; its type may be named after the struct behind
    // that typedef (pg_conn*).
    return static_cast<pg_conn *>(driverHandle(db, {"PGconn*", "pg_conn*"}));
}

void setFailureLog(bool on)
{
    g_failureLog.storeRelaxed(on ? 1 : 0);
}

Result exec(const SqlText &sql)
{
    Result r;
    QSqlDatabase db = connection(&r.error);
    if (!db.isValid())
        return r;
    QSqlQuery q(db);
    // Forward-only because no rows are read back, which lets the driver skip caching them.
    q.setForwardOnly(true);
    if (!run(q, sql, &r.error, &r.busy))
        return r;
    r.ok = true;
    r.rowsAffected = q.numRowsAffected();
    return r;
}

Result serialise(const QString &table, int key1, int key2)
{
    Result r;
    for (const SqlText &statement : dialect().serialise(table, key1, key2)) {
        r = exec(statement);
        if (!r.ok)
            return r;
    }
    return r;
}

// The dialect rewrites the insert so that the key comes back, and insertedKey reads it from the
// finished query. busy is not requested here, so it stays false.
Result insert(const SqlText &sql, const QString &keyColumn)
{
    Result r;
    QSqlDatabase db = connection(&r.error);
    if (!db.isValid())
        return r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!run(q, dialect().insertReturningKey(sql, keyColumn), &r.error))
        return r;
    r.newId = dialect().insertedKey(q);
    r.ok = true;
    r.rowsAffected = q.numRowsAffected();
    return r;
}

namespace {

// What a value read takes in memory, roughly: the variant, and the heap block of a text or bytes.
qint64 footprint(const QVariant &v)
{
    qint64 bytes = qint64(sizeof(QVariant));
    switch (v.typeId()) {
    case QMetaType::QString:
        bytes += 24 + 2 * qint64(static_cast<const QString *>(v.constData())->size());
        break;
    case QMetaType::QByteArray:
        bytes += 24 + qint64(static_cast<const QByteArray *>(v.constData())->size());
        break;
    default:
        break;
    }
    return bytes;
}

// Asks the server to stop the statement the connection runs: PostgreSQL sends every row of a
// running query, which the driver reads to the end when the query is closed. SQLite computes a
// row only when it is asked for one and needs nothing.
void stopRunning(const QSqlDatabase &db)
{
    PGconn *c = postgresHandle(db);
    if (!c)
        return;
    // PQgetCancel may return null; the cancel request's own error text goes into why and is
    // dropped.
    if (PGcancel *cancel = PQgetCancel(c)) {
        char why[256];
        PQcancel(cancel, why, int(sizeof why));
        PQfreeCancel(cancel);
    }
}

bool fetch(const SqlText &sql, Recordset &rs, QString *error, Numbers numbers, const QStringList &columns, qint64 maxBytes,
           bool *busy)
{
    // rs is emptied first and rows are gathered locally, then moved in only at the end, so any
    // failure leaves the caller an empty recordset.
    rs.close();
    QSqlDatabase db = connection(error);
    if (!db.isValid())
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // HighPrecision makes the driver hand NUMERIC values over as their decimal text instead of
    // doubles.
    if (numbers == Numbers::Exact)
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!run(q, sql, error, busy))
        return false;
    const QSqlRecord rec = q.record();
    QStringList fields;
    QList<int> kept;
    for (int i = 0; i < rec.count(); ++i)
        if (columns.isEmpty() || columns.contains(rec.fieldName(i), Qt::CaseInsensitive)) {
            fields << rec.fieldName(i);
            kept << i;
        }
    QList<QVariantList> rows;
    qint64 bytes = 0;
    while (q.next()) {
        QVariantList row;
        row.reserve(kept.size());
        for (int i : std::as_const(kept))
            row << q.value(i);
        // A maxBytes of zero or less turns the limit off. With 1 MiB, each row adds 64 plus its
        // values' footprints, and the query stops once the running total passes 1048576. The
        // message divides by whole MiB, so a 1.5 MiB limit reads as 1.
        if (maxBytes > 0) {
            bytes += 64; // the row's list and its place among the rows
            for (const QVariant &v : std::as_const(row))
                bytes += footprint(v);
            if (bytes > maxBytes) {
                stopRunning(db);
                const QString why = QStringLiteral("The rows of the query take more than %1 MB of memory, the most it may "
                                                   "read; it was stopped and nothing of it was kept.")
                                        .arg(maxBytes / (1024 * 1024));
                if (error)
                    *error = why;
                logFailure(QStringLiteral("query"), sql.text, why);
                return false;
            }
        }
        rows << std::move(row);
    }
    // A failure while the rows are fetched is a failure, not the end of the rows.
    if (q.lastError().isValid()) {
        if (error)
            *error = errorText(q.lastError());
        if (busy)
            *busy = dialect().isBusy(q.lastError());
        logFailure(QStringLiteral("query"), sql.text, errorText(q.lastError()));
        return false;
    }
    rs = Recordset(std::move(fields), std::move(rows));
    return true;
}

} // namespace

bool query(const SqlText &sql, Recordset &rs, QString *error, Numbers numbers, const QStringList &columns, qint64 maxBytes)
{
    return fetch(sql, rs, error, numbers, columns, maxBytes, nullptr);
}

// Runs lockForWrite, then boundLockWait, as separate statements, skipping those the dialect leaves
// empty. It then runs the query with forUpdate() appended and no byte limit, and finally runs
// unboundLockWait. rowsAffected reports the rows read.
Result queryForWrite(const QString &table, const SqlText &sql, Recordset &rs, Numbers numbers)
{
    rs.close();
    Result r;
    const Dialect &d = dialect();
    for (const SqlText &before : {d.lockForWrite(table), d.boundLockWait()}) {
        if (before.text.isEmpty())
            continue;
        r = exec(before);
        if (!r.ok)
            return r;
    }
    // Cleared so that fields set by the lock statements do not carry into the read's result.
    r = Result();
    if (!fetch(sql + d.forUpdate(), rs, &r.error, numbers, {}, 0, &r.busy))
        return r;
    if (const SqlText after = d.unboundLockWait(); !after.text.isEmpty()) {
        r = exec(after);
        // When the closing statement fails, the rows already read stay in rs, but the result is
        // reported as failed.
        if (!r.ok)
            return r;
    }
    r.ok = true;
    r.rowsAffected = rs.rowCount();
    return r;
}

// Runs through query, so it fails on any statement or fetch error and returns invalid when there
// is no row.
QVariant scalar(const SqlText &sql, QString *error, Numbers numbers)
{
    Recordset rs;
    if (!query(sql, rs, error, numbers) || rs.isEmpty())
        return {};
    return rs.value(0, 0);
}

// The statement is executed, but only the record describing its columns is taken; no row is
// fetched.
bool resultColumns(const SqlText &sql, QSqlRecord &columns, QString *error)
{
    columns.clear();
    QSqlDatabase db = connection(error);
    if (!db.isValid())
        return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!run(q, sql, error))
        return false;
    columns = q.record();
    return true;
}

// Only the outermost transaction begins a database transaction and clears rollbackOnly; an inner
// one only raises the depth. When begin fails, the depth is unchanged and the transaction stays
// inactive, so its destructor does nothing.
Transaction::Transaction()
{
    QSqlDatabase db = connection(&m_error);
    if (!db.isValid())
        return;
    if (t_conn.depth == 0) {
        if (!db.transaction()) {
            m_error = errorText(db.lastError());
            logFailure(QStringLiteral("begin transaction"), QString(), m_error);
            return;
        }
        m_outer = true;
        t_conn.rollbackOnly = false;
    }
    ++t_conn.depth;
    m_active = true;
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

// The depth is lowered first. For example: an outer transaction, inner A commits and returns true,
// inner B is destroyed without commit and sets rollbackOnly. The outer commit then rolls back and
// returns false with "abandoned". A failed outer commit is also rolled back.
bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    --t_conn.depth;
    const QString abandoned = QStringLiteral("The transaction was abandoned.");
    if (!m_outer) {
        // An earlier inner step gave the outer transaction up: nothing of this one will be kept.
        if (t_conn.rollbackOnly)
            m_error = abandoned;
        return !t_conn.rollbackOnly;
    }
    QSqlDatabase db = QSqlDatabase::database(t_conn.name, false);
    if (t_conn.rollbackOnly) {
        db.rollback();
        t_conn.rollbackOnly = false;
        m_error = abandoned;
        return false;
    }
    if (!db.commit()) {
        m_error = errorText(db.lastError());
        logFailure(QStringLiteral("commit"), QString(), m_error);
        db.rollback();
        return false;
    }
    return true;
}

// An inner rollback only marks the outer transaction. The outer rollback checks isOpen because run
// may already have found the connection closed.
void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    --t_conn.depth;
    if (!m_outer) {
        t_conn.rollbackOnly = true;
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(t_conn.name, false);
    if (db.isOpen())
        db.rollback();
    t_conn.rollbackOnly = false;
}

// Only the first LongWrite on the thread acts. The cache is changed only when its previous size
// could be read, so the destructor restores only what was changed.
LongWrite::LongWrite()
{
    if (t_longWrites++ > 0)
        return;
    m_outer = true;
    const QString query = dialect().cacheSizeQuery();
    if (query.isEmpty())
        return;
    m_previous = scalar(SqlText(query));
    if (m_previous.isValid())
        exec(SqlText(dialect().setCacheSize()));
}

LongWrite::~LongWrite()
{
    // Lowered by inner ones too, so the count matches the objects still alive.
    --t_longWrites;
    if (m_outer && m_previous.isValid())
        exec(SqlText(dialect().setCacheSize(m_previous)));
}

bool inOpenTransaction()
{
    return t_conn.depth > 0;
}

// Transaction nesting does the joining. A false from work rolls back, which for an inner
// transaction marks the caller's outer transaction to fail as well.
bool inTransaction(QString *error, const std::function<bool()> &work)
{
    Transaction tx;
    if (!tx.isActive()) {
        if (error)
            *error = tx.error();
        return false;
    }
    if (!work()) {
        tx.rollback();
        return false;
    }
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return false;
    }
    return true;
}

bool tableExists(const QString &table)
{
    // True when the dialect's query returns a row.
    return scalar(dialect().tableExists(table)).isValid();
}

bool columnExists(const QString &table, const QString &column)
{
    return scalar(dialect().columnExists(table, column)).isValid();
}

// Returns false without touching error when the column already exists. A type token the dialect
// does not know is used as written.
bool addColumnIfMissing(const QString &table, const QString &column, const QString &typeToken, const QString &defaultSql,
                        QString *error)
{
    if (columnExists(table, column))
        return false;
    QString type = dialect().columnType(typeToken);
    if (type.isEmpty())
        type = typeToken;
    QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type);
    if (!defaultSql.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + defaultSql;
    const Result r = exec(sql);
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

bool resyncIdentity(const QString &table, const QString &keyColumn)
{
    const SqlText sql = dialect().resetIdentity(table, keyColumn);
    // An empty statement from the dialect means the engine needs no resync, and that counts as
    // success.
    return sql.isEmpty() || exec(sql).ok;
}

void addSqliteInit(SqliteInit init)
{
    QMutexLocker lock(&g_mutex);
    // Applies only to SQLite connections opened after this call; connections already open are not
    // changed.
    g_sqliteInits << std::move(init);
}

} // namespace Db
