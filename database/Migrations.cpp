/*
 * Reads the numbered SQL migrations compiled into the program, splits each into statements for the
 * current engine, and applies those newer than the database's recorded version. migrateTo creates
 * SchemaVersion when it is missing, reads the highest recorded version, then walks migrations() in
 * version order. Each migration's statements and its SchemaVersion row run inside one
 * inTransaction call. The walk stops at the first failure or at the first version past
 * lastVersion.
 */
#include "Migrations.h"
#include "Db.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <limits>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is called from here, outside Db, before
// the resource directory is read.
static void initMigrationResources()
{
    Q_INIT_RESOURCE(migrations);
}

namespace Db {

QList<Migration> migrations()
{
    initMigrationResources();
    QList<Migration> out;
    const QDir dir(QStringLiteral(":/migrations"));
    // Files not named like NNNN_name.sql are skipped; "0003_add_salary.sql" gives version 3 and
    // name "add_salary".
    static const QRegularExpression re(QStringLiteral("^(\\d+)_(.+)\\.sql$"));
    for (const QString &f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const auto m = re.match(f);
        if (!m.hasMatch())
            continue;
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        out << Migration{m.captured(1).toInt(), m.captured(2), QString::fromUtf8(file.readAll())};
    }
    // entryList orders by name, which puts "10_x.sql" before "9_x.sql", so the list is sorted
    // again by the parsed number.
    std::sort(out.begin(), out.end(), [](const Migration &a, const Migration &b) { return a.version < b.version; });
    return out;
}

// A statement ends at a line ending in ';' outside a $$ body. Comment lines "-- @sqlite", "--
// @postgres" and "-- @both" choose which of the following lines are kept for the engine; every
// other comment line outside $$ is dropped.
QStringList splitStatements(const QString &text, Engine engine)
{
    const Dialect d(engine);
    QStringList out;
    QString current;
    bool active = true;
    bool inDollar = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (!inDollar && line.startsWith(QLatin1String("--"))) {
            const QString tag = line.mid(2).trimmed();
            if (tag == QLatin1String("@sqlite"))
                active = engine == Engine::SQLite;
            else if (tag == QLatin1String("@postgres"))
                active = engine == Engine::PostgreSQL;
            else if (tag == QLatin1String("@both"))
                active = true;
            continue;
        }
        if (!active)
            continue;
        if (line.isEmpty() && current.isEmpty())
            continue;
        current += raw + QLatin1Char('\n');
        // An odd count of $$ on a line opens or closes a dollar-quoted body, so semicolons inside
        // a function body do not end the statement; a line holding $$ twice leaves the state as it
        // was.
        if (raw.count(QLatin1String("$$")) % 2 == 1)
            inDollar = !inDollar;
        if (!inDollar && line.endsWith(QLatin1Char(';'))) {
            QString stmt = current.trimmed();
            stmt.chop(1);
            if (!stmt.trimmed().isEmpty())
                out << d.expandDdl(stmt);
            current.clear();
        }
    }
    // Text after the last semicolon still becomes a statement.
    if (!current.trimmed().isEmpty())
        out << d.expandDdl(current.trimmed());
    return out;
}

int schemaVersion()
{
    if (!tableExists(QStringLiteral("SchemaVersion")))
        return 0;
    // MAX over an empty table is NULL, which toInt turns into 0.
    return scalar(QStringLiteral("SELECT MAX(Version) FROM SchemaVersion")).toInt();
}

bool migrate(QString *error, const std::function<void(const QString &)> &progress)
{
    // The largest int sets no upper limit.
    return migrateTo(std::numeric_limits<int>::max(), error, progress);
}

bool migrateTo(int lastVersion, QString *error, const std::function<void(const QString &)> &progress)
{
    if (!tableExists(QStringLiteral("SchemaVersion"))) {
        const Result r = exec(dialect().expandDdl(QStringLiteral(
            "CREATE TABLE SchemaVersion (Version {int} PRIMARY KEY, Name {text} NOT NULL, AppliedAt {datetime})")));
        if (!r.ok) {
            if (error)
                *error = r.error;
            return false;
        }
    }
    const int current = schemaVersion();
    for (const Migration &m : migrations()) {
        // Versions at or below the recorded maximum are skipped, so a second run applies nothing,
        // and a gap below that maximum is never filled.
        if (m.version <= current)
            continue;
        if (m.version > lastVersion)
            break;
        if (progress)
            progress(QStringLiteral("%1 %2").arg(m.version, 4, 10, QLatin1Char('0')).arg(m.name));
        const bool applied = inTransaction(error, [&] {
            for (const QString &stmt : splitStatements(m.text, dialect().engine())) {
                const Result r = exec(stmt);
                if (!r.ok) {
                    if (error)
                        *error = QStringLiteral("Migration %1 (%2) failed: %3").arg(m.version).arg(m.name, r.error);
                    return false;
                }
            }
            const Result r = exec(SqlText(QStringLiteral("INSERT INTO SchemaVersion (Version, Name, AppliedAt) VALUES (?, ?, ") +
                                              dialect().currentTimestamp() + QStringLiteral(")"),
                                          {m.version, m.name}));
            if (!r.ok && error)
                *error = r.error;
            return r.ok;
        });
        // Migrations applied before the failing one stay recorded.
        if (!applied)
            return false;
    }
    return true;
}

} // namespace Db
