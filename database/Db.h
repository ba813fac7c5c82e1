#pragma once

#include "DbTarget.h"
#include "Dialect.h"
#include "Recordset.h"
#include "SqlText.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <functional>

struct sqlite3;
struct pg_conn;

namespace Db {

// The current database of the process. Each thread keeps its own connection to it, opened on
// first use and opened again after a failure or a change of target.
void setTarget(const DbTarget &target);
DbTarget target();
bool hasTarget();
const Dialect &dialect();

// The calling thread's connection, opened when needed; error receives the reason on failure.
QSqlDatabase connection(QString *error = nullptr);
// Closes and forgets the calling thread's connection; the next call opens a new one (used when
// the target changes, before another program reads an SQLite file, and in tests).
void closeAllConnections();
// The engine's own session behind a connection of the data layer, for what the Qt driver does not
// offer: SQLite's, or PostgreSQL's (libpq's PGconn); null when the connection is the other engine's.
sqlite3 *sqliteHandle(const QSqlDatabase &db);
pg_conn *postgresHandle(const QSqlDatabase &db);
// Whether failures are written to standard error (on by default); command-line tools that say
// each failure themselves turn it off, so that a failure is said once.
void setFailureLog(bool on);

struct Result {
    bool ok = false;
    int rowsAffected = 0;
    QVariant newId;    // the key of an inserted row, where asked for
    QString error;     // the engine's text on failure
    bool busy = false; // failed because a lock it waited for stayed taken (Dialect::isBusy)
};

// Runs one statement. Its "?" placeholders take text.params in order.
Result exec(const SqlText &sql);
// As the first statements of a transaction: waits until no other transaction that serialised on
// the same two numbers is running, and holds them until this one ends (Dialect::serialise). A
// wait longer than the target's busy timeout fails with busy set.
Result serialise(const QString &table, int key1, int key2);
// Runs an INSERT and reads the new row's key (column keyColumn) back.
Result insert(const SqlText &sql, const QString &keyColumn = QStringLiteral("ID"));
// How PostgreSQL's NUMERIC values (money columns, sums of them) arrive: as doubles, which the
// windows show, or Exact, as their decimal text, which Money::fromDb reads without rounding.
// SQLite keeps money as REAL and gives doubles either way (Money::fromDb reads them exactly too).
enum class Numbers { AsDouble, Exact };

// Runs a query and takes all its rows, reading them forward once: all columns, or only those
// named in columns (without regard to case), in the result's order. A failure while the rows are
// fetched fails the query. With maxBytes, rows that take more memory than that (roughly) stop the
// query (the server is told to stop too) with an error that says so, and nothing is kept.
bool query(const SqlText &sql, Recordset &rs, QString *error = nullptr, Numbers numbers = Numbers::AsDouble,
           const QStringList &columns = {}, qint64 maxBytes = 0);
// Reads rows that this transaction then writes, or whose values it writes elsewhere (a history
// text, an origin), under the Dialect's write lock: lockForWrite(table), then the query with
// forUpdate() appended. A concurrent transaction doing the same waits until this one ends and then
// reads what it committed, so that neither writes from a value the other has changed. The wait
// lasts at most the target's busy timeout; past it the read fails with busy set. Run it inside a
// transaction before the transaction reads anything else: SQLite cannot take its write lock for a
// transaction whose reads another transaction has overtaken since.
Result queryForWrite(const QString &table, const SqlText &sql, Recordset &rs, Numbers numbers = Numbers::AsDouble);
// First column of the first row, or an invalid QVariant.
QVariant scalar(const SqlText &sql, QString *error = nullptr, Numbers numbers = Numbers::AsDouble);
// Runs a query for the description of its columns (names, types, the engine's type ids) and
// reads none of its rows.
bool resultColumns(const SqlText &sql, QSqlRecord &columns, QString *error = nullptr);

// A transaction on the calling thread's connection. Transactions nest: an inner one joins the
// outer one, and an inner one left without commit() makes the outer commit fail and roll back.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    bool isActive() const { return m_active; }
    QString error() const { return m_error; }
    bool commit();
    void rollback();

private:
    bool m_active = false;
    bool m_outer = false;
    QString m_error;
};
// Whether the calling thread's connection is inside a transaction.
bool inOpenTransaction();
// Runs work inside one transaction (joined to the caller's, if one is open): commits when work
// returns true and rolls back when it returns false. When the transaction cannot begin (work does
// not run) or cannot commit, error receives the reason: the engine's, or "The transaction was
// abandoned." when an earlier step gave up the transaction this one joined; a failure of work
// itself leaves error as work set it.
bool inTransaction(QString *error, const std::function<bool()> &work);

// A long write (an import, a terminal read, an analysis, a salary run, a reset): while one lives,
// the calling thread's connection keeps the page cache of a long write (Dialect::setCacheSize),
// and the outermost gives the connection back the cache it had when it ends, freeing the memory.
// Made before the write's first statement; nested ones join the outer one.
class LongWrite {
public:
    LongWrite();
    ~LongWrite();
    LongWrite(const LongWrite &) = delete;
    LongWrite &operator=(const LongWrite &) = delete;

private:
    bool m_outer = false;
    QVariant m_previous; // the connection's cache before the write
};

// Makes the column exist (with the given type token of Dialect::columnType and an optional
// default); true when it was added, false when it was there already or on failure.
bool addColumnIfMissing(const QString &table, const QString &column, const QString &typeToken,
                        const QString &defaultSql = QString(), QString *error = nullptr);
bool tableExists(const QString &table);
bool columnExists(const QString &table, const QString &column);

// After rows were written with explicit keys, moves the table's identity past the largest key.
bool resyncIdentity(const QString &table, const QString &keyColumn = QStringLiteral("ID"));

// Called on every new SQLite connection of any thread (functions, pragmas). The programs add the
// database's own functions at their start (ServerObjects::install).
using SqliteInit = std::function<void(void *sqliteHandle)>;
void addSqliteInit(SqliteInit init);

} // namespace Db
