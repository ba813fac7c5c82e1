#include "Dialect.h"
#include "Db.h"
#include "DialectCatalog.h"
#include "Money.h"
#include "WallClock.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

namespace Db {

QString Dialect::quote(const QString &name) const
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n.toLower() + QLatin1Char('"');
}

QString Dialect::limit(int n) const
{
    return QStringLiteral(" LIMIT %1").arg(n);
}

QString Dialect::yearOf(const QString &e) const
{
    return isPostgres() ? QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(e)
                        : QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(e);
}

QString Dialect::monthOf(const QString &e) const
{
    return isPostgres() ? QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(e)
                        : QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(e);
}

QString Dialect::dayOf(const QString &e) const
{
    return isPostgres() ? QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(e)
                        : QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(e);
}

QString Dialect::dateOf(const QString &e) const
{
    return isPostgres() ? QStringLiteral("CAST(%1 AS DATE)").arg(e) : QStringLiteral("date(%1)").arg(e);
}

QString Dialect::currentDate() const
{
    return isPostgres() ? QStringLiteral("CURRENT_DATE") : QStringLiteral("date('now','localtime')");
}

QString Dialect::currentTimestamp() const
{
    return isPostgres() ? QStringLiteral("LOCALTIMESTAMP(0)") : QStringLiteral("datetime('now','localtime')");
}

QString Dialect::textOf(const QString &e) const
{
    return QStringLiteral("CAST(%1 AS TEXT)").arg(e);
}

QString Dialect::foldCase(const QString &e) const
{
    return (isPostgres() ? QStringLiteral("lower(%1)") : QStringLiteral("fn_CaseFold(%1)")).arg(e);
}

QString Dialect::likeInsensitive(const QString &e) const
{
    // "%" and "_" are the only wildcards, and a backslash is an ordinary character, on both engines:
    // PostgreSQL's LIKE would take the backslash as its escape character without ESCAPE ''
    // (SQLite's LIKE has no escape character unless one is named).
    return foldCase(e) + QStringLiteral(" LIKE ") + foldCase(QStringLiteral("?")) +
           (isPostgres() ? QStringLiteral(" ESCAPE ''") : QString());
}

QString Dialect::createTableAs(const QString &table, const QString &select, bool temporary) const
{
    return QStringLiteral("CREATE %1TABLE %2 AS %3").arg(temporary ? QStringLiteral("TEMP ") : QString(), table, select);
}

QString Dialect::dropTempTableIfExists(const QString &table) const
{
    // SQLite keeps temporary tables in the schema "temp"; naming it never touches a shared table.
    return QStringLiteral("DROP TABLE IF EXISTS ") + tempTableName(table);
}

QString Dialect::tempTableName(const QString &table) const
{
    return isPostgres() ? QStringLiteral("pg_temp.") + table.toLower() : QStringLiteral("temp.") + table;
}

QString Dialect::createTempView(const QString &view, const QString &select) const
{
    return isPostgres() ? QStringLiteral("CREATE OR REPLACE TEMPORARY VIEW %1 AS %2").arg(view, select)
                        : QStringLiteral("CREATE TEMPORARY VIEW IF NOT EXISTS %1 AS %2").arg(view, select);
}

QString Dialect::emptyTempTable(const QString &table) const
{
    return (isPostgres() ? QStringLiteral("TRUNCATE TABLE ") : QStringLiteral("DELETE FROM ")) + table;
}

QString Dialect::driverName() const
{
    return sqlDriverName(m_engine);
}

void Dialect::setConnectionParameters(QSqlDatabase &db, const DbTarget &target) const
{
    if (!isPostgres()) {
        if (target.mayCreate && !target.readOnly)
            QDir().mkpath(QFileInfo(target.path).absolutePath());
        db.setDatabaseName(target.path);
        db.setConnectOptions(target.readOnly
                                 ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_READONLY").arg(target.busyTimeoutMs)
                                 : QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(target.busyTimeoutMs));
        return;
    }
    db.setHostName(target.host);
    db.setPort(target.port);
    db.setDatabaseName(target.dbname);
    db.setUserName(target.user);
    db.setPassword(target.password);
    if (!target.options.isEmpty())
        db.setConnectOptions(target.options);
}

QString Dialect::dateTimeText(const QString &expr) const
{
    if (isPostgres())
        return QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS')").arg(expr);
    return expr;
}

QList<SqlText> Dialect::serialise(const QString &table, int key1, int key2) const
{
    if (isPostgres())
        // The wait is bounded for the lock only; the transaction's other statements keep the
        // session's setting.
        return {boundLockWait(), SqlText(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), {key1, key2}), unboundLockWait()};
    return {SqlText(QStringLiteral("DELETE FROM %1 WHERE 1 = 0").arg(table))};
}

SqlText Dialect::boundLockWait() const
{
    if (!isPostgres())
        return SqlText();
    return SqlText(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"), {QStringLiteral("%1ms").arg(m_busyTimeoutMs)});
}

SqlText Dialect::unboundLockWait() const
{
    return isPostgres() ? SqlText(QStringLiteral("SET LOCAL lock_timeout TO DEFAULT")) : SqlText();
}

bool Dialect::isBusy(const QSqlError &error) const
{
    const QString code = error.nativeErrorCode();
    if (isPostgres())
        return code == QLatin1String("55P03"); // lock_not_available
    bool ok = false;
    const int primary = code.toInt(&ok) & 0xff;
    return ok && (primary == 5 || primary == 6); // SQLITE_BUSY, SQLITE_LOCKED
}

SqlText Dialect::lockForWrite(const QString &table) const
{
    if (isPostgres())
        return SqlText();
    return serialise(table, 0, 0).first();
}

QString Dialect::forUpdate() const
{
    return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
}

QStringList Dialect::reportRefusedFunctions() const
{
    if (!isPostgres())
        return {};
    return {// other sessions and the server itself
            QStringLiteral("pg_terminate_backend"), QStringLiteral("pg_cancel_backend"), QStringLiteral("pg_signal_backend"),
            QStringLiteral("pg_log_backend_memory_contexts"), QStringLiteral("pg_reload_conf"),
            QStringLiteral("pg_rotate_logfile*"), QStringLiteral("pg_promote"), QStringLiteral("pg_switch_wal"),
            QStringLiteral("pg_create_restore_point"), QStringLiteral("pg_notify"),
            // the locks that salary runs and attendance operations wait for
            QStringLiteral("pg_advisory*"), QStringLiteral("pg_try_advisory*"),
            // connections of its own
            QStringLiteral("dblink*"),
            // the server's files and large objects
            QStringLiteral("lo_*"), QStringLiteral("pg_read_*"), QStringLiteral("pg_file*"), QStringLiteral("pg_ls_*"),
            QStringLiteral("pg_stat_file"),
            // SQL text of its own, or tables and views opened only as it runs, which no plan shows
            QStringLiteral("query_to_xml*"), QStringLiteral("table_to_xml*"), QStringLiteral("schema_to_xml*"),
            QStringLiteral("database_to_xml*"), QStringLiteral("ts_stat"), QStringLiteral("ts_rewrite"),
            // settings
            QStringLiteral("set_config"),
            // a transaction number of its own
            QStringLiteral("txid_current*"), QStringLiteral("pg_current_xact_id*")};
}

QStringList Dialect::reportAllowedVolatileFunctions() const
{
    if (!isPostgres())
        return {};
    return {QStringLiteral("random"), QStringLiteral("clock_timestamp"), QStringLiteral("timeofday"),
            QStringLiteral("gen_random_uuid"),
            // the sampling methods of TABLESAMPLE
            QStringLiteral("system"), QStringLiteral("bernoulli")};
}

QString Dialect::cacheSizeQuery() const
{
    return isPostgres() ? QString() : QStringLiteral("PRAGMA cache_size");
}

QString Dialect::setCacheSize(const QVariant &value) const
{
    if (isPostgres())
        return QString();
    // A negative size counts KiB, a positive one pages; a pragma takes no bound value, so the
    // number is written as a number.
    const qint64 size = value.isValid() ? value.toLongLong() : -qint64(m_writeCacheMiB) * 1024;
    return QStringLiteral("PRAGMA cache_size = %1").arg(size);
}

QStringList Dialect::sessionSetup(bool readOnly) const
{
    if (isPostgres()) {
        QStringList s{QStringLiteral("SET client_min_messages TO warning"), QStringLiteral("SET datestyle TO ISO, YMD")};
        // Every transaction of the session is read-only; a write fails with the server's message.
        if (readOnly)
            s << QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
        return s;
    }
    // A read-only file keeps the journal mode it has (changing it would be a write), and the
    // connection refuses every write whatever it is asked.
    if (readOnly)
        return {QStringLiteral("PRAGMA foreign_keys = ON"), QStringLiteral("PRAGMA query_only = ON")};
    // Temporary tables (the analysis's result, the runs' employee lists), their rollback journal
    // and the journal of each statement (the rows a statement of many rows changed, kept to undo
    // that statement alone) stay in memory: spilled to temporary files, a long write through
    // statements of many rows writes every page it touches to such a file again, one system call
    // each, for nothing (the transaction's own journal is the WAL), and clearing a month's analysis
    // cost a fifth of reading it.
    return {QStringLiteral("PRAGMA foreign_keys = ON"), QStringLiteral("PRAGMA journal_mode = WAL"),
            QStringLiteral("PRAGMA temp_store = MEMORY")};
}

bool Dialect::sessionSetupRequired() const
{
    return isPostgres();
}

QString Dialect::missingFileError(const DbTarget &target) const
{
    if (isPostgres() || target.mayCreate || QFileInfo::exists(target.path))
        return {};
    return QStringLiteral("The database file %1 does not exist. A database is created with: hrdb init %1").arg(target.path);
}

SqlText Dialect::hrDatabaseCheck() const
{
    return tableExists(QStringLiteral("Config"));
}

SqlText Dialect::insertReturningKey(const SqlText &insert, const QString &keyColumn) const
{
    return isPostgres() ? insert + (QStringLiteral(" RETURNING ") + keyColumn) : insert;
}

QVariant Dialect::insertedKey(QSqlQuery &ranInsert) const
{
    if (!isPostgres())
        return ranInsert.lastInsertId();
    const QVariant key = ranInsert.next() ? ranInsert.value(0) : QVariant();
    // Read to the end, so that the statement's count of rows is known.
    while (ranInsert.next()) {
    }
    return key;
}

QString Dialect::onConflictDoNothing() const
{
    // Both engines take the same clause (SQLite since 3.24); kept here so that an engine that
    // spells it otherwise changes one place.
    return QStringLiteral(" ON CONFLICT DO NOTHING");
}

SqlText Dialect::tableExists(const QString &table) const
{
    if (isPostgres())
        return SqlText(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                      "AND table_name = lower(?)"),
                       {table});
    return SqlText(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND lower(name) = lower(?)"),
                   {table});
}

SqlText Dialect::columnExists(const QString &table, const QString &column) const
{
    if (isPostgres())
        return SqlText(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                                      "AND table_name = lower(?) AND column_name = lower(?)"),
                       {table, column});
    return SqlText(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE lower(name) = lower(?)"), {table, column});
}

SqlText Dialect::resetIdentity(const QString &table, const QString &keyColumn) const
{
    // SQLite's AUTOINCREMENT already continues after the largest key written.
    if (!isPostgres())
        return {};
    const QString t = quote(table);
    const QString key = keyColumn.toLower();
    return SqlText(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE((SELECT MAX(%1) FROM %2), 0) + 1, false)")
                       .arg(key, t),
                   {t, key});
}

QString Dialect::columnType(const QString &token) const
{
    const bool pg = isPostgres();
    if (token == QLatin1String("pk"))
        return pg ? QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                  : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    if (token == QLatin1String("int"))
        return QStringLiteral("INTEGER");
    if (token == QLatin1String("smallint"))
        return QStringLiteral("SMALLINT");
    if (token == QLatin1String("money"))
        return pg ? QStringLiteral("NUMERIC(18,2)") : QStringLiteral("REAL");
    if (token == QLatin1String("real"))
        return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    if (token == QLatin1String("date"))
        return pg ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    if (token == QLatin1String("datetime"))
        return pg ? QStringLiteral("TIMESTAMP(0)") : QStringLiteral("TEXT");
    if (token == QLatin1String("time"))
        return pg ? QStringLiteral("TIME(0)") : QStringLiteral("TEXT");
    if (token == QLatin1String("text"))
        return QStringLiteral("TEXT");
    if (token == QLatin1String("blob"))
        return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    if (token == QLatin1String("bool"))
        return QStringLiteral("SMALLINT");
    return QString();
}

QString Dialect::expandDdl(const QString &ddl) const
{
    static const QRegularExpression re(QStringLiteral("\\{(q:)?([A-Za-z_]+)\\}"));
    QString out;
    out.reserve(ddl.size() + 64);
    qsizetype last = 0;
    auto it = re.globalMatch(ddl);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(ddl).mid(last, m.capturedStart() - last);
        if (!m.captured(1).isEmpty()) {
            out += quote(m.captured(2));
        } else {
            const QString t = columnType(m.captured(2));
            out += t.isEmpty() ? m.captured(0) : t;
        }
        last = m.capturedEnd();
    }
    out += QStringView(ddl).mid(last);
    return out;
}

QVariant toDbValue(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return dialect().moneyValue(v.value<Money>());
    switch (v.typeId()) {
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::QDateTime: {
        // The date and time as they read, whatever the value's zone or offset: a local time of a
        // summer-time gap is invalid as an instant but still names its wall-clock time.
        const QString text = WallClock::text(v.toDateTime());
        return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        return t.isValid() ? QVariant(t.toString(QStringLiteral("HH:mm:ss"))) : QVariant(QMetaType(QMetaType::QString));
    }
    case QMetaType::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    default:
        return v;
    }
}

QDate toDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime toDateTime(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return WallClock::of(v.toDateTime());
    if (v.typeId() == QMetaType::QDate)
        return WallClock::at(v.toDate(), QTime(0, 0));
    return WallClock::fromText(v.toString());
}

QTime toTime(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    QString s = v.toString().trimmed();
    if (s.size() > 8)
        s = s.right(8);
    QTime t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(s.left(5), QStringLiteral("HH:mm"));
    return t;
}

} // namespace Db
