#pragma once

#include "DbTarget.h"
#include "Recordset.h"
#include "SqlText.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class Money;
class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace Db {

class RowCursor;
class RowSink;

// Every difference between SQLite and PostgreSQL that the SQL texts of the system meet.
class Dialect {
public:
    explicit Dialect(Engine e = Engine::SQLite, int busyTimeoutMs = 15000, int writeCacheMiB = 256)
        : m_engine(e), m_busyTimeoutMs(busyTimeoutMs), m_writeCacheMiB(writeCacheMiB)
    {
    }
    Engine engine() const { return m_engine; }
    bool isPostgres() const { return m_engine == Engine::PostgreSQL; }

    // A quoted identifier for names that are reserved words (User, Group, From, To, Order).
    // Lower case, so that it names the same object PostgreSQL made of the unquoted spelling.
    QString quote(const QString &name) const;

    QString limit(int n) const;                 // " LIMIT n"
    QString yearOf(const QString &expr) const;  // integer year of a date
    QString monthOf(const QString &expr) const; // integer month
    QString dayOf(const QString &expr) const;   // integer day
    QString dateOf(const QString &expr) const;  // a date-and-time cut to its date
    QString currentDate() const;
    QString currentTimestamp() const;
    // A stored date and time as the text "yyyy-MM-dd HH:mm:ss" (the form SQLite keeps), for a
    // select list. Punch times are read so: PostgreSQL's driver would make a local QDateTime of
    // the value, which does not exist in a summer-time gap (the value arrives empty).
    QString dateTimeText(const QString &expr) const;
    QString textOf(const QString &expr) const; // a number as text, for LIKE
    // A text with every letter in its small form, for matching without regard to case: every
    // letter, not only ASCII's (SQLite's lower() folds A to Z alone, so there fn_CaseFold, a
    // function of our own; PostgreSQL's lower() follows the database's character type).
    QString foldCase(const QString &expr) const;
    // "fold(expr) LIKE fold(?)": "%" and "_" are wildcards, every other character (a backslash too)
    // stands for itself, on both engines.
    QString likeInsensitive(const QString &expr) const;
    QString createTableAs(const QString &table, const QString &select, bool temporary) const;
    QString dropTempTableIfExists(const QString &table) const;
    // The connection's own temporary table of that name, qualified so that it never means a shared
    // table of the same name ("pg_temp.name" or "temp.Name").
    QString tempTableName(const QString &table) const;
    // Makes a temporary view of this connection exist with that definition.
    QString createTempView(const QString &view, const QString &select) const;
    // Removes every row of a temporary work table of this connection, inside the caller's
    // transaction. PostgreSQL truncates: a DELETE leaves each row's dead version in the table,
    // which no autovacuum visits, so that a session's every run would write and scan a larger one.
    QString emptyTempTable(const QString &table) const;

    // Expands the type tokens of a schema text: {pk} {int} {smallint} {money} {real} {date}
    // {datetime} {time} {text} {blob} {bool}, and {q:Name} for a quoted identifier.
    QString expandDdl(const QString &ddl) const;
    QString columnType(const QString &token) const;

    // Connections: the Qt driver, where it connects to (an SQLite file, whose folder is made when
    // the target may create it, or a server with its login and options), and the statements that
    // set up every new connection before its first use (a read-only target: read-only ones).
    QString driverName() const;
    void setConnectionParameters(QSqlDatabase &db, const DbTarget &target) const;
    QStringList sessionSetup(bool readOnly = false) const;
    // Whether a statement of sessionSetup that fails makes the connection unusable. PostgreSQL's
    // settings (the read-only session above all) must all take; SQLite's journal mode cannot
    // change on a file that is read-only for this user, and the connection serves without it.
    bool sessionSetupRequired() const;
    // Before opening: why the target cannot be opened without creating it (an SQLite file that is
    // missing and may not be created), naming the file and how a database is made; empty when it can.
    QString missingFileError(const DbTarget &target) const;
    // After opening: a query that gives a row when the database is an HR database (has Config).
    SqlText hrDatabaseCheck() const;

    // New rows: the INSERT as it is to be run so that the new row's key (keyColumn) can be read
    // back, and after running it the key.
    SqlText insertReturningKey(const SqlText &insert, const QString &keyColumn) const;
    QVariant insertedKey(QSqlQuery &ranInsert) const;
    // The clause that ends an INSERT whose rows are dropped quietly where a unique index already
    // holds them (" ON CONFLICT DO NOTHING").
    QString onConflictDoNothing() const;

    // Queries that give a row when the table (or view) exists, when the table has the column.
    // Names match without regard to case.
    SqlText tableExists(const QString &table) const;
    SqlText columnExists(const QString &table, const QString &column) const;

    // After rows were written with explicit keys: the statement that moves the identity of
    // table.keyColumn past the largest key, empty where the engine needs none.
    SqlText resetIdentity(const QString &table, const QString &keyColumn) const;

    // Rebuilds the temporary table of the calling thread's connection (see Db::connection) from
    // a query with bound values, and reads its rows back in the query's order into rows, with the
    // query's columns. The table keeps the rows until it is rebuilt or the connection closes.
    // Runs on the current database, whose dialect this must be; call it inside a transaction.
    bool fillTempTable(const QString &table, const SqlText &query, Recordset &rows, QString *error = nullptr) const;

    // The statements that make operations on one thing (two numbers name it, a month and a year)
    // wait for each other until the transaction ends, run by Db::serialise as the transaction's
    // first statements. PostgreSQL: a transaction advisory lock on the two numbers, waited for at
    // most the busy timeout. SQLite: a write that changes nothing on table, which takes the
    // database's write lock at once, so that a second such transaction waits on the busy timeout
    // instead of failing when it would later upgrade a read to a write.
    QList<SqlText> serialise(const QString &table, int key1, int key2) const;
    // Whether a failed statement failed because a lock it waited for stayed taken (SQLite's
    // "database is locked", PostgreSQL's lock time-out).
    bool isBusy(const QSqlError &error) const;

    // Rows read in order to be written back by the same transaction from values computed in C++
    // (read, compute, write) must not be read by a concurrent transaction doing the same until
    // this one ends, or one of the two writes is lost. Run lockForWrite(table) first (skipped when
    // its text is empty), then the query with forUpdate() appended. PostgreSQL: no first
    // statement, and the query takes row locks (FOR UPDATE); a concurrent locking read waits and
    // then reads the committed values. SQLite: the first statement takes the database's write
    // lock as serialise does, so that a second such transaction waits on the busy timeout before
    // it reads; the query needs nothing more.
    SqlText lockForWrite(const QString &table) const;
    QString forUpdate() const;
    // The statements run before and after one that waits for a lock (a locking read, an advisory
    // lock), so that its wait lasts at most the busy timeout and then fails as busy (isBusy):
    // PostgreSQL sets lock_timeout for the transaction and then back to the session's. Empty on
    // SQLite, whose busy timeout bounds every wait.
    SqlText boundLockWait() const;
    SqlText unboundLockWait() const;
    // Whether the waits of serialise and lockForWrite are for the database's one write lock
    // (SQLite), which every writing transaction holds, a salary run as well as a discount run,
    // rather than for the thing they name (PostgreSQL): what a wait that ran out waited for.
    bool writeLockHoldsDatabase() const { return !isPostgres(); }

    // The server's own functions that a report's query (readOnlyQuery, QueryReach.h) may call are
    // those the server marks IMMUTABLE or STABLE, less these, plus those of
    // reportAllowedVolatileFunctions. These reach beyond reading though a read-only transaction
    // lets them run: they signal, cancel or end other sessions, take the locks the office's
    // operations wait for, open connections of their own (which commit on their own), read or write
    // the server's files and large objects, run SQL text of their own or open tables and views by a
    // name given as a value (a view's own calls then escape the check), change settings or take a
    // transaction number. Most are VOLATILE and refused as such already; the list names them all
    // so that it says what a report may not do. Lower case; a name ending in "*" stands for every
    // name it begins. Both empty where the engine's connection offers no such function (SQLite: the
    // query-only connection can reach nothing beyond its file).
    QStringList reportRefusedFunctions() const;
    // The VOLATILE server functions that only read: random numbers, the clock, TABLESAMPLE's methods.
    QStringList reportAllowedVolatileFunctions() const;

    // The page cache of a long write (Db::LongWrite): the query that reads the connection's cache
    // setting, and the statement that sets it to a value that query gave, or, with none given, to
    // the long write's size (DbTarget::writeCacheMiB). SQLite's default of 2 MB makes a write that
    // fills large indexes spill its changed pages to the journal and read them back, so that its
    // cost grows faster than its rows. Both empty where the engine keeps a shared cache of its own
    // (PostgreSQL).
    QString cacheSizeQuery() const;
    QString setCacheSize(const QVariant &value = QVariant()) const;

    // ---- Money (DialectMoney.cpp) ----
    // How an amount is bound: PostgreSQL's NUMERIC takes its exact decimal text; SQLite's REAL
    // takes the double nearest it, which the read's rounding gives back exactly (Money::fromReal),
    // and which, unlike text, compares as a number where no column gives the value a type.
    QVariant moneyValue(const Money &amount) const;

    // ---- What loading a great many rows needs: BulkInsert and the demonstration data (DialectBulkLoad.cpp) ----
    // Statements that let the connection load a great many rows faster (SQLite: the page cache of
    // a long write, kept for the whole load).
    QStringList bulkLoadSettings() const;
    // Whether a table's foreign keys and indexes are cheaper built once over freshly loaded rows
    // than kept up to date row by row (PostgreSQL checks each row's key and index entry).
    bool buildsKeysAfterBulkLoad() const;
    // Where keys are built after the load: a query of one row per foreign key of the table, giving
    // the statement that drops it and the one that adds it again as it stands (name, columns,
    // referenced key, actions). Empty elsewhere.
    SqlText foreignKeyStatements(const QString &table) const;
    // An INSERT of many rows that takes one array value per column, the columns' types given as
    // the schema's type tokens (int, datetime ...); empty where the engine has no arrays, and
    // rows then go as multi-row VALUES.
    QString insertFromArrays(const QString &table, const QStringList &columns, const QStringList &typeTokens) const;
    // Appends one element (a value as toDbValue gives it) to the elements of an array value, and
    // the array value those elements make.
    void appendArrayElement(QString &elements, const QVariant &value) const;
    QString arrayValue(const QString &elements) const;
    // The statement that streams rows into a table in the engine's copy format (PostgreSQL's
    // COPY ... FROM STDIN, far quicker than any INSERT); empty where the engine has none.
    QString copyFromStdin(const QString &table, const QStringList &columns) const;
    // Appends one row (values as toDbValue gives them) in that copy format.
    void appendCopyRow(QByteArray &data, const QVariantList &row) const;
    // Appends one text (UTF-8) with the copy format's escapes.
    void appendCopyText(QByteArray &data, const QByteArray &utf8) const;
    // The statement that refreshes the planner's statistics of a table just filled; empty where
    // the engine needs none.
    QString refreshStatistics(const QString &table) const;

    // ---- Reading rows through the engine's own interface (DialectRows.cpp) ----
    // Runs a query on the connection's own session (SQLite's statement, PostgreSQL's libpq result)
    // for a RowReader; null with error set when it fails.
    std::unique_ptr<RowCursor> openRows(const QSqlDatabase &db, const SqlText &sql, QString *error) const;
    // ---- Writing rows through the engine's own interface (DialectRowWriter.cpp) ----
    // The writer of a RowWriter into table's columns on the connection's own session (SQLite's
    // statements of many rows, PostgreSQL's copy stream); null with error set when it cannot be made.
    std::unique_ptr<RowSink> openInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                                        QString *error) const;

private:
    Engine m_engine;
    int m_busyTimeoutMs;
    int m_writeCacheMiB;
};

// A value as it is bound: a QDate as "yyyy-MM-dd", a QDateTime as "yyyy-MM-dd HH:mm:ss" (the date
// and time it reads, never converted through a time zone), a QTime as "HH:mm:ss".
QVariant toDbValue(const QVariant &v);
QDate toDate(const QVariant &v);
// A stored date and time as a wall-clock value (WallClock.h): the date and time it reads.
QDateTime toDateTime(const QVariant &v);
QTime toTime(const QVariant &v);

} // namespace Db
