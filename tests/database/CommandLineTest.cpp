// The command-line tools as a new user meets them: bad input is refused with one clear message
// and a non-zero status before any file is made; a report never writes; the server-list tool
// never writes into the HR database.
#include "Admin.h"
#include "Db.h"
#include "ReadOnlyQuery.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace Db;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QString &program, const QStringList &args, const QByteArray &input = {},
                const QStringList &unset = {QStringLiteral("HR_ADMIN_PASSWORD")}, const QList<QPair<QString, QString>> &set = {})
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : unset)
        env.remove(name);
    for (const auto &[name, value] : set)
        env.insert(name, value);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    tool.setProcessEnvironment(env);
    tool.start(program, args);
    ToolRun run;
    if (!tool.waitForStarted(30000)) {
        run.err = tool.errorString();
        return run;
    }
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished();
        run.err = QStringLiteral("did not finish");
        return run;
    }
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return run;
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TEST(HrdbArguments, EachMistakeIsRefusedOnceBeforeAnyFileIsMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("sub/new.db"));
    struct Case {
        QStringList args;
        const char *said;
    };
    const QList<Case> cases = {
        {{QStringLiteral("int"), db}, "unknown command \"int\""},
        {{QStringLiteral("demo"), db, QStringLiteral("--employes"), QStringLiteral("5")}, "unknown option \"--employes\""},
        {{QStringLiteral("init"), db, QStringLiteral("--seed"), QStringLiteral("1")}, "unknown option \"--seed\" for init"},
        {{QStringLiteral("demo"), db, QStringLiteral("--employees"), QStringLiteral("-5")}, "1 to 100000, not \"-5\""},
        {{QStringLiteral("demo"), db, QStringLiteral("--employees"), QStringLiteral("abc")}, "not \"abc\""},
        {{QStringLiteral("demo"), db, QStringLiteral("--employees"), QStringLiteral("0")}, "not \"0\""},
        {{QStringLiteral("demo"), db, QStringLiteral("--employees"), QStringLiteral("99999999999")}, "not \"99999999999\""},
        {{QStringLiteral("demo"), db, QStringLiteral("--employees")}, "--employees needs a value"},
        {{QStringLiteral("demo"), db, QStringLiteral("--seed"), QStringLiteral("xyz")},
         "unsigned integer (0..4294967295), not \"xyz\""},
        {{QStringLiteral("demo"), db, QStringLiteral("--seed"), QStringLiteral("-1")}, "not \"-1\""},
        {{QStringLiteral("demo"), db, QStringLiteral("--date"), QStringLiteral("2024-02-30")}, "not \"2024-02-30\""},
        {{QStringLiteral("init"), QStringLiteral("postgresql://hr@127.0.0.1:/hr")}, "is malformed"},
        {{QStringLiteral("init"), QStringLiteral("postgresql://hr@127.0.0.1:5432")}, "is malformed"},
        {{QStringLiteral("init")}, "no database given"},
    };
    for (const Case &c : cases) {
        const ToolRun run = runTool(QStringLiteral(HR_DB_TOOL), c.args, "a-long-password\n");
        const QString said = QString::fromUtf8(c.said);
        EXPECT_EQ(run.exitCode, 2) << qPrintable(c.args.join(' ')) << "\n" << qPrintable(run.err);
        EXPECT_EQ(run.err.count(said), 1) << qPrintable(c.args.join(' ')) << "\n" << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage: hrdb"))) << qPrintable(run.err);
        EXPECT_FALSE(run.err.contains(QStringLiteral("written"))) << qPrintable(run.err);
        EXPECT_FALSE(QFileInfo::exists(db)) << qPrintable(c.args.join(' '));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("sub")))) << qPrintable(c.args.join(' '));
    }
}

TEST(HrdbArguments, HelpGoesToStandardOutputAndSucceeds)
{
    for (const char *tool : {HR_DB_TOOL, HR_REPORT_TOOL, HR_SERVERLIST_TOOL}) {
        const ToolRun run = runTool(QString::fromUtf8(tool), {QStringLiteral("--help")});
        EXPECT_EQ(run.exitCode, 0) << tool;
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("usage: "))) << tool << "\n" << qPrintable(run.out);
        EXPECT_FALSE(run.err.contains(QStringLiteral("usage"))) << tool << "\n" << qPrintable(run.err);
    }
    EXPECT_TRUE(runTool(QStringLiteral(HR_DB_TOOL), {QStringLiteral("--help")}).out.contains(QStringLiteral("1..100000")));
}

TEST(HrdbInit, AShortAdministratorPasswordCreatesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("hr.db"));
    for (const QByteArray &typed : {QByteArray("\n"), QByteArray("abc\n"), QByteArray("   abcd   \n")}) {
        const ToolRun run = runTool(QStringLiteral(HR_DB_TOOL), {QStringLiteral("init"), db}, typed);
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QStringLiteral("at least 5 characters"))) << qPrintable(run.err);
        EXPECT_FALSE(QFileInfo::exists(db)) << typed.constData();
    }
}

TEST(HrdbInit, AnUpToDateReadOnlyFileIsLeftAsItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("hr.db"));
    const ToolRun made = runTool(QStringLiteral(HR_DB_TOOL), {QStringLiteral("init"), db}, "a-long-password\n");
    ASSERT_EQ(made.exitCode, 0) << qPrintable(made.err);
    ASSERT_TRUE(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = fileHash(db);
    const QDateTime changed = QFileInfo(db).lastModified();

    // No password is asked for: the administrator exists.
    const ToolRun again = runTool(QStringLiteral(HR_DB_TOOL), {QStringLiteral("init"), db});
    EXPECT_EQ(again.exitCode, 0) << qPrintable(again.err);
    EXPECT_FALSE(again.err.contains(QStringLiteral("still in use"))) << qPrintable(again.err);
    EXPECT_FALSE(again.err.contains(QStringLiteral("migration"))) << qPrintable(again.err);
    EXPECT_EQ(fileHash(db), before);
    EXPECT_EQ(QFileInfo(db).lastModified(), changed);
    EXPECT_LE(QFileInfo(db + QStringLiteral("-wal")).size(), 0);
}

TEST(HrdbInit, AFreshDatabaseRefusesASecondOperatorNamedAdmin)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString db = dir.filePath(QStringLiteral("hr.db"));
    const ToolRun made = runTool(QStringLiteral(HR_DB_TOOL), {QStringLiteral("init"), db}, "a-long-password\n");
    ASSERT_EQ(made.exitCode, 0) << qPrintable(made.err);
    DbTarget t;
    t.engine = Engine::SQLite;
    t.path = db;
    setTarget(t);
    const QString insertUser = QStringLiteral("INSERT INTO ") + dialect().quote(QStringLiteral("User")) +
                               QStringLiteral(" (Name, Pass) VALUES (?, 'x')");
    const Result admin = insert(SqlText(insertUser, {QStringLiteral("ADMIN")}));
    EXPECT_FALSE(admin.ok);
    EXPECT_TRUE(insert(SqlText(insertUser, {QStringLiteral("ADMIN 2")})).ok);
    closeAllConnections();
}

TEST(ReportTool, AMissingDatabaseFileIsNamedAndNotMade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    const QString notHr = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(notHr);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    struct Case {
        QString database;
        const char *said;
    };
    for (const Case &c :
         {Case{missing, "does not exist. A database is created with: hrdb init"}, Case{notHr, "is not an HR database"}}) {
        const ToolRun run =
            runTool(QStringLiteral(HR_REPORT_TOOL),
                    {QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"), dir.filePath(QStringLiteral("out.pdf")),
                     QStringLiteral("--db"), c.database, QStringLiteral("--sql"), QStringLiteral("SELECT 1")});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(c.database)) << qPrintable(run.err);
        EXPECT_EQ(run.err.count(QStringLiteral("hr-report:")), 1) << qPrintable(run.err); // said once
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << qPrintable(run.err);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out.pdf"))));
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// A report reads: whatever its query tries to write fails with the engine's message and
// changes nothing.
class ReportToolTest : public DbTest {};
HR_INSTANTIATE_ENGINES(ReportToolTest);

TEST_P(ReportToolTest, AQueryThatWritesFailsAndChangesNothing)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO Month (ID, Name) VALUES (13, 'Extra')")).ok);
    const auto count = [] { return scalar(QStringLiteral("SELECT COUNT(*) FROM Month")).toInt(); };
    const int months = count();
    const QString database = TestDatabase::commandLineTarget(m_target);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList writes = {
        QStringLiteral("DELETE FROM Month"),
        QStringLiteral("DROP TABLE Month"),
        QStringLiteral("UPDATE Month SET Name = 'x' RETURNING ID, Name"),
        QStringLiteral("INSERT INTO Month (ID, Name) VALUES (14, 'More')"),
        QStringLiteral("CREATE TABLE Stray (ID INTEGER)"),
    };
    for (const QString &sql : writes) {
        closeAllConnections(); // SQLite: the tool reads the file on its own
        const ToolRun run =
            runTool(QStringLiteral(HR_REPORT_TOOL),
                    {QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"), dir.filePath(QStringLiteral("out.pdf")),
                     QStringLiteral("--db"), database, QStringLiteral("--sql"), sql});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(sql) << "\n" << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QStringLiteral("read-only"), Qt::CaseInsensitive) ||
                    run.err.contains(QStringLiteral("readonly"), Qt::CaseInsensitive))
            << qPrintable(sql) << "\n"
            << qPrintable(run.err);
        EXPECT_EQ(count(), months) << qPrintable(sql);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Month WHERE ID = 13")).toString(), QStringLiteral("Extra"));
        EXPECT_FALSE(tableExists(QStringLiteral("Stray")));
    }
    // Reading still works, a final ";" and a comment included.
    closeAllConnections();
    const ToolRun read =
        runTool(QStringLiteral(HR_REPORT_TOOL), {QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"),
                                                 dir.filePath(QStringLiteral("out.pdf")), QStringLiteral("--db"), database,
                                                 QStringLiteral("--sql"), QStringLiteral("SELECT * FROM VwEmp; -- all of them")});
    EXPECT_EQ(read.exitCode, 0) << qPrintable(read.err);
}

// More than one statement, a statement that writes in disguise (a write hidden behind a read, a
// copy of the database, a second file attached, a setting changed, rows copied out to a file or
// into a new table, a CTE that deletes), or one that returns no rows: each is refused with status
// 1 before it runs (or by the engine's read-only transaction), changes nothing, makes no file and
// never reports rows.
TEST_P(ReportToolTest, OnlyOneStatementThatOnlyReadsRuns)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO Month (ID, Name) VALUES (13, 'Extra')")).ok);
    const bool sqlite = engine() == Engine::SQLite;
    const auto state = [sqlite] {
        QStringList s{scalar(QStringLiteral("SELECT COUNT(*) FROM Month")).toString(),
                      scalar(QStringLiteral("SELECT Name FROM Month WHERE ID = 13")).toString(),
                      tableExists(QStringLiteral("Stray")) ? QStringLiteral("Stray") : QString()};
        if (sqlite)
            s << scalar(QStringLiteral("PRAGMA journal_mode")).toString()
              << scalar(QStringLiteral("PRAGMA user_version")).toString();
        return s;
    };
    const QStringList before = state();
    const QString database = TestDatabase::commandLineTarget(m_target);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    const QStringList texts = {
        QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE; COMMIT; DELETE FROM Month WHERE ID = 13; "
                       "SELECT * FROM Month"),
        QStringLiteral("SELECT * FROM Month; DELETE FROM Month WHERE ID = 13"),
        QStringLiteral("DELETE FROM Month WHERE ID = 13; SELECT * FROM Month"),
        QStringLiteral("COMMIT; DELETE FROM Month WHERE ID = 13"),
        QStringLiteral("VACUUM INTO '%1'").arg(copy),
        QStringLiteral("VACUUM"),
        QStringLiteral("ATTACH DATABASE '%1' AS other").arg(copy),
        QStringLiteral("PRAGMA user_version = 7"),
        QStringLiteral("PRAGMA journal_mode = DELETE"),
        QStringLiteral("PRAGMA query_only = OFF"),
        QStringLiteral("COPY (SELECT * FROM Month) TO '%1'").arg(copy),
        QStringLiteral("SELECT * INTO Stray FROM Month"),
        QStringLiteral("WITH gone AS (DELETE FROM Month WHERE ID = 13 RETURNING ID) SELECT * FROM gone"),
        QStringLiteral("DELETE FROM Month WHERE ID = 13 RETURNING ID, Name"),
    };
    for (const QString &sql : texts) {
        closeAllConnections(); // SQLite: the tool reads the file on its own
        const ToolRun run =
            runTool(QStringLiteral(HR_REPORT_TOOL),
                    {QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"), dir.filePath(QStringLiteral("out.pdf")),
                     QStringLiteral("--db"), database, QStringLiteral("--sql"), sql});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(sql) << "\n" << qPrintable(run.err);
        EXPECT_EQ(run.err.count(QStringLiteral("hr-report:")), 1) << qPrintable(sql) << "\n" << qPrintable(run.err);
        EXPECT_FALSE(run.err.contains(QStringLiteral(" rows,"))) << qPrintable(sql) << "\n" << qPrintable(run.err);
        EXPECT_EQ(state(), before) << qPrintable(sql);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << qPrintable(sql);
    }
}

// A statement that reaches beyond reading though the engine runs it read-only: it ends other
// sessions, opens a connection of its own that writes, changes a setting, reads the server's files,
// runs past the time limit or reads more rows than the memory allows, or hides such a call in a
// VALUES list, a view, an SQL or PL/pgSQL function or a quoted or qualified name. Each ends with
// status 1 and one clear message, changes nothing, and leaves the sessions of the office alone;
// PostgreSQL refuses the functions by name before anything runs.
class ReportReach : public DbTest {};
HR_INSTANTIATE_ENGINES(ReportReach);

TEST_P(ReportReach, EachStatementExitsOneAndChangesNothing)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO Month (ID, Name) VALUES (13, 'Extra')")).ok);
    const bool pg = engine() == Engine::PostgreSQL;
    const QString database = TestDatabase::commandLineTarget(m_target);
    if (pg) {
        // What an administrator may have installed, and what the office's login may have made.
        for (const char *sql :
             {"CREATE EXTENSION IF NOT EXISTS dblink", "CREATE VIEW VwHidden AS SELECT pg_terminate_backend(0) AS Name",
              "CREATE FUNCTION hidden_cancel() RETURNS boolean LANGUAGE sql AS "
              "'SELECT pg_cancel_backend(0)'",
              "CREATE FUNCTION hidden_deeper() RETURNS boolean LANGUAGE plpgsql AS "
              "'BEGIN RETURN hidden_cancel(); END'"})
            ASSERT_TRUE(exec(QString::fromUtf8(sql)).ok) << sql;
    }
    const auto state = [] {
        return QStringList{scalar(QStringLiteral("SELECT COUNT(*) FROM Month")).toString(),
                           scalar(QStringLiteral("SELECT Name FROM Month WHERE ID = 13")).toString()};
    };
    const QStringList before = state();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString beyond = QStringLiteral("reaches beyond reading");
    const QString noFunction = QStringLiteral("no such function");
    struct Case {
        QString sql;
        QString postgres; // what the message says on each engine
        QString sqlite;
    };
    const QList<Case> cases = {
        {QStringLiteral("SELECT pg_terminate_backend(pid) AS \"Name\" FROM pg_stat_activity WHERE usename = current_user "
                        "AND pid <> pg_backend_pid()"),
         QStringLiteral("calls pg_terminate_backend, which ") + beyond, QStringLiteral("no such table")},
        {QStringLiteral("SELECT dblink_exec('%1', 'DELETE FROM Month WHERE ID = 13') AS Name").arg(database),
         QStringLiteral("calls dblink_exec"), noFunction},
        {QStringLiteral("SELECT pg_sleep(600) AS Name"), QStringLiteral("calls pg_sleep, which ") + beyond, noFunction},
        // Work that only reads and fits in memory but outlasts the time (SQLite may lack
        // generate_series and lacks md5).
        {QStringLiteral("SELECT count(*) AS ID FROM generate_series(1, 500000) g WHERE md5(repeat(g::text, 100000)) = ''"),
         QStringLiteral("ran longer than 3 s"), QString()},
        {QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x AS ID FROM c"),
         QStringLiteral("more than 64 MB of memory|ran longer than 3 s"),
         QStringLiteral("more than 64 MB of memory|ran longer than 3 s")},
        // PostgreSQL keeps the rows of the recursion in temporary files, held to the memory limit.
        {QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) AS ID FROM c"),
         QStringLiteral("temp_file_limit|ran longer than 3 s"), QStringLiteral("ran longer than 3 s")},
        {QStringLiteral("SELECT set_config('statement_timeout', '0', false) AS Name"), QStringLiteral("calls set_config"),
         noFunction},
        {QStringLiteral("SELECT pg_read_file('/etc/hostname') AS Name"), QStringLiteral("calls pg_read_file"), noFunction},
        {QStringLiteral("SELECT lo_import('/etc/hostname') AS ID"), QStringLiteral("calls lo_import"), noFunction},
        {QStringLiteral("SELECT query_to_xml('SELECT 1', true, false, '') AS Name"), QStringLiteral("calls query_to_xml"),
         noFunction},
        // SQL text put together as the statement runs, and a view opened by a name given as a value:
        // neither the text nor the plan shows what they call.
        {QStringLiteral("SELECT word AS Name FROM ts_stat('SELECT to_tsvector(pg_cancel_' || (SELECT 'backend') || "
                        "'(0)::text)')"),
         QStringLiteral("calls ts_stat"), QStringLiteral("no such table")},
        {QStringLiteral("SELECT CAST(table_to_xml('vwhidden', true, false, '') AS text) AS Name"),
         QStringLiteral("calls table_to_xml"), noFunction},
        {QStringLiteral("SELECT * FROM (VALUES (\"pg_catalog\".\"pg_cancel_backend\"(0))) v(Name)"),
         QStringLiteral("calls pg_cancel_backend"), QStringLiteral("syntax error")},
        {QStringLiteral("SELECT U&\"\\0070g_sleep\"(1) AS Name"), QStringLiteral("Unicode escapes"),
         QStringLiteral("no such column")},
        {QStringLiteral("SELECT pg_advisory_lock(2024, 3) AS ID"), QStringLiteral("calls pg_advisory_lock"), noFunction},
        {QStringLiteral("SELECT * FROM VwHidden"), QStringLiteral("calls pg_terminate_backend"), QStringLiteral("no such table")},
        {QStringLiteral("SELECT hidden_deeper() AS Name"), QStringLiteral("calls hidden_deeper"), noFunction},
        // A failure while SQLite computes a row.
        {QStringLiteral("SELECT abs(-9223372036854775807 - 1) AS ID"), QStringLiteral("out of range"),
         QStringLiteral("integer overflow")},
    };
    const QList<QPair<QString, QString>> limits = {{QStringLiteral("HR_REPORT_TIMEOUT_S"), QStringLiteral("3")},
                                                   {QStringLiteral("HR_REPORT_MAX_MB"), QStringLiteral("64")}};
    int held = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        closeAllConnections(); // SQLite: the tool reads the file on its own
        // PostgreSQL: a session of the office's login in the middle of its work, which a statement
        // that ends other sessions would roll back.
        std::optional<Transaction> work;
        if (pg) {
            work.emplace();
            ASSERT_TRUE(exec(SqlText(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (?, ?)"),
                                     {++held, QStringLiteral("Working %1").arg(held)}))
                            .ok);
        }
        QElapsedTimer took;
        took.start();
        const ToolRun run =
            runTool(QStringLiteral(HR_REPORT_TOOL),
                    {QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"), dir.filePath(QStringLiteral("out.pdf")),
                     QStringLiteral("--db"), database, QStringLiteral("--sql"), c.sql},
                    {}, {QStringLiteral("HR_ADMIN_PASSWORD")}, limits);
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
        EXPECT_LT(took.elapsed(), 30000);
        EXPECT_EQ(run.err.count(QStringLiteral("hr-report:")), 1) << qPrintable(run.err);
        // "a|b": whichever of two limits a busy machine reaches first.
        const QStringList said = (pg ? c.postgres : c.sqlite).split(QLatin1Char('|'));
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&run](const QString &s) { return run.err.contains(s); }))
            << qPrintable(run.err);
        EXPECT_FALSE(run.err.contains(QStringLiteral("removeDatabase"))) << qPrintable(run.err);
        if (work) {
            EXPECT_TRUE(work->commit()) << "the office's session was left alone: " << qPrintable(work->error());
        }
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
    if (pg) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ponto WHERE Name LIKE 'Working %'")).toInt(), held);
    }
}

// Objects of the database's owner that reach beyond reading without naming what they call (an
// operator, an aggregate's state function, SQL text built as the function runs, an IMMUTABLE
// function that a plan would already run), a write to the server's log of changes, and a function
// result that fills temporary files: under the office's login and under the reader login that
// hrdb init makes, each ends with status 1 before it does harm, the office's session is left
// alone, and neither the log of changes nor the temporary files grow past the limits.
TEST_P(ReportReach, ObjectsOfTheOwnerAndFloodsAreStoppedUnderEitherLogin)
{
    if (engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "the owner's operators, aggregates and functions are PostgreSQL's";
    // What ends every other session of this database.
    const char *kill = "SELECT bool_or(pg_terminate_backend(pid)) FROM pg_stat_activity "
                       "WHERE datname = current_database() AND pid <> pg_backend_pid()";
    for (const QString &sql :
         {QStringLiteral("CREATE FUNCTION f_kill2(bigint, bigint) RETURNS boolean LANGUAGE sql AS $$%1$$").arg(kill),
          QStringLiteral("CREATE OPERATOR public.### (LEFTARG = bigint, RIGHTARG = bigint, FUNCTION = f_kill2)"),
          QStringLiteral("CREATE FUNCTION f_kill_state(boolean, integer) RETURNS boolean LANGUAGE sql AS $$%1$$").arg(kill),
          QStringLiteral("CREATE AGGREGATE endall(integer) (SFUNC = f_kill_state, STYPE = boolean)"),
          QStringLiteral("CREATE FUNCTION f_kill_dyn() RETURNS text LANGUAGE plpgsql AS $$ BEGIN EXECUTE 'SELECT pg_' || "
                         "'terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                         "pg_backend_pid()'; RETURN 'x'; END $$"),
          QStringLiteral("CREATE FUNCTION f_imm() RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN PERFORM "
                         "pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
                         "pg_backend_pid(); RETURN 'x'; END $$")})
        ASSERT_TRUE(exec(sql).ok) << qPrintable(sql);

    // The reader login, as hrdb init makes it (its name this process's own: roles are the cluster's).
    const QString reader = QStringLiteral("hr_report_t%1").arg(QCoreApplication::applicationPid());
    const QString database = TestDatabase::commandLineTarget(m_target);
    const QList<QPair<QString, QString>> limits = {{QStringLiteral("HR_REPORT_TIMEOUT_S"), QStringLiteral("20")},
                                                   {QStringLiteral("HR_REPORT_MAX_MB"), QStringLiteral("16")}};
    const QList<QPair<QString, QString>> asReader =
        limits + QList<QPair<QString, QString>>{{QStringLiteral("HR_REPORT_DB_USER"), reader},
                                                {QStringLiteral("HR_REPORT_DB_PASSWORD"), QStringLiteral("Reader-pw-77")}};
    closeAllConnections();
    const ToolRun init = runTool(QStringLiteral(HR_DB_TOOL), {QStringLiteral("init"), database}, {}, {}, asReader);
    ASSERT_EQ(init.exitCode, 0) << qPrintable(init.err);
    EXPECT_FALSE(init.err.contains(QStringLiteral("Reader-pw-77"))) << qPrintable(init.err);
    const auto asked = [&reader](const char *sql) { return scalar(SqlText(QString::fromUtf8(sql), {reader})).toString(); };
    EXPECT_EQ(asked("SELECT (rolcanlogin AND NOT (rolsuper OR rolcreatedb OR rolcreaterole OR rolreplication OR "
                    "rolbypassrls))::text FROM pg_roles WHERE rolname = ?"),
              QStringLiteral("true"));
    EXPECT_EQ(asked("SELECT (has_table_privilege(?, 'month', 'SELECT') AND has_table_privilege($1, 'vwemp', 'SELECT') "
                    "AND NOT has_table_privilege($1, 'month', 'INSERT') AND NOT has_schema_privilege($1, 'public', "
                    "'CREATE') AND NOT has_database_privilege($1, current_database(), 'CREATE') AND NOT "
                    "pg_has_role($1, current_user, 'MEMBER') AND has_column_privilege($1, '\"user\"', 'name', 'SELECT') AND NOT "
                    "has_column_privilege($1, '\"user\"', 'pass', 'SELECT'))::text"),
              QStringLiteral("true"));
    EXPECT_EQ(asked("SELECT array_to_string(rolconfig, ' ') LIKE '%temp_file_limit=16MB%' FROM pg_roles WHERE rolname = ?"),
              QStringLiteral("true"));
    EXPECT_TRUE(asked("SELECT rolpassword FROM pg_authid WHERE rolname = ?").startsWith(QStringLiteral("SCRAM-SHA-256$")));

    // The reader reads what a report needs.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const QString noUser = QStringLiteral("host=%1 port=%2 dbname=%3").arg(m_target.host).arg(m_target.port).arg(m_target.dbname);
    const QString templ = QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3");
    const ToolRun read = runTool(QStringLiteral(HR_REPORT_TOOL),
                                 {templ, pdf, QStringLiteral("--db"), noUser, QStringLiteral("--sql"),
                                  QStringLiteral("SELECT ID, Name FROM VwEmp ORDER BY ID")},
                                 {}, {QStringLiteral("HR_ADMIN_PASSWORD")}, asReader);
    EXPECT_EQ(read.exitCode, 0) << qPrintable(read.err);
    EXPECT_TRUE(QFile::remove(pdf));

    struct Case {
        QString sql;
        QString said;
    };
    const QList<Case> cases = {
        {QStringLiteral("SELECT (pid::bigint OPERATOR(public.###) 0::bigint)::text AS Name FROM pg_stat_activity"),
         QStringLiteral("the operator public.###")},
        {QStringLiteral("SELECT endall(pid)::text AS Name FROM pg_stat_activity"), QStringLiteral("calls endall")},
        {QStringLiteral("SELECT f_kill_dyn() AS Name"), QStringLiteral("calls f_kill_dyn")},
        {QStringLiteral("SELECT f_imm() AS Name"), QStringLiteral("calls f_imm")},
        {QStringLiteral("SELECT pg_logical_emit_message(false, 'flood', repeat('x', 1000000))::text AS Name "
                        "FROM generate_series(1, 200)"),
         QStringLiteral("calls pg_logical_emit_message")},
        {QStringLiteral("SELECT x::text AS Name FROM generate_series(1, 1e10) x"), QStringLiteral("temp_file_limit")},
    };
    const auto walNow = [] { return scalar(QStringLiteral("SELECT pg_current_wal_insert_lsn()::text")).toString(); };
    const auto tempBytes = [] {
        exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        return scalar(QStringLiteral("SELECT temp_bytes FROM pg_stat_database WHERE datname = current_database()")).toLongLong();
    };
    int held = 0;
    for (const bool underReader : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE((underReader ? "reader: " : "office: ") + c.sql.toStdString());
            const QString walBefore = walNow();
            const qint64 tempBefore = tempBytes();
            std::optional<Transaction> work;
            work.emplace();
            ASSERT_TRUE(exec(SqlText(QStringLiteral("INSERT INTO Ponto (ID, Name) VALUES (?, ?)"),
                                     {++held, QStringLiteral("Working %1").arg(held)}))
                            .ok);
            QElapsedTimer took;
            took.start();
            const ToolRun run =
                runTool(QStringLiteral(HR_REPORT_TOOL),
                        {templ, pdf, QStringLiteral("--db"), underReader ? noUser : database, QStringLiteral("--sql"), c.sql}, {},
                        {QStringLiteral("HR_ADMIN_PASSWORD")}, underReader ? asReader : limits);
            EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
            EXPECT_LT(took.elapsed(), 15000);
            EXPECT_EQ(run.err.count(QStringLiteral("hr-report:")), 1) << qPrintable(run.err);
            EXPECT_TRUE(run.err.contains(c.said)) << qPrintable(run.err);
            EXPECT_TRUE(work->commit()) << "the office's session was left alone: " << qPrintable(work->error());
            EXPECT_FALSE(QFileInfo::exists(pdf));
            // The write-ahead log is the cluster's: the suites that run beside this one on the same
            // server write into it too. A flood that ran would have written 200 MB.
            EXPECT_LT(
                scalar(SqlText(QStringLiteral("SELECT pg_wal_lsn_diff(pg_current_wal_insert_lsn(), ?::pg_lsn)"), {walBefore}))
                    .toDouble(),
                64.0 * 1024 * 1024);
            EXPECT_LE(tempBytes() - tempBefore, 24LL * 1024 * 1024);
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ponto WHERE Name LIKE 'Working %'")).toInt(), held);
    exec(QStringLiteral("DROP OWNED BY %1").arg(reader));
    exec(QStringLiteral("DROP ROLE %1").arg(reader));
}

// The check refuses nothing that this system's own views and functions need: every view reads.
TEST_P(ReportReach, EveryViewOfTheSystemIsRead)
{
    if (engine() != Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite's connection reaches nothing beyond its file";
    Recordset views;
    ASSERT_TRUE(query(SqlText(QStringLiteral("SELECT table_name FROM information_schema.views WHERE table_schema = "
                                             "current_schema() ORDER BY 1")),
                      views));
    ASSERT_GT(views.rowCount(), 10);
    for (int r = 0; r < views.rowCount(); ++r) {
        const QString sql = QStringLiteral("SELECT * FROM %1").arg(views.value(r, 0).toString());
        Recordset rs;
        QString error;
        EXPECT_TRUE(readOnlyQuery(sql, rs, &error, {}, {.timeoutMs = 60000, .maxBytes = 64 << 20}))
            << qPrintable(sql) << ": " << qPrintable(error);
    }
}

// One value larger than the memory limit (a text, a blob) is never made, and the time limit holds
// for the whole run, the layout of the pages included: each ends with status 1 quickly, and no
// PDF is written.
TEST_P(ReportReach, OneHugeValueIsStoppedQuickly)
{
    const bool pg = engine() == Engine::PostgreSQL;
    const QString database = TestDatabase::commandLineTarget(m_target);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QString sql;
        QString said;
    };
    const QList<Case> cases =
        pg ? QList<Case>{{QStringLiteral("SELECT repeat('x', 6000000) || ' ' || repeat('y', 6000000) AS Name"),
                          QStringLiteral("ran longer than 3 s")}}
           // SQLite's printf stops at the length limit and gives the text cut there, which then
           // takes longer to lay out than the time allows.
           : QList<Case>{{QStringLiteral("SELECT printf('%.*c', 900000000, 'x') AS Name"), QString()},
                         {QStringLiteral("SELECT zeroblob(900000000) AS Name"), QStringLiteral("larger than 64 MB")},
                         // Within the limits, but more than the time allows to lay out as one text.
                         {QStringLiteral("SELECT printf('%.*c', 6000000, 'x') || ' ' || printf('%.*c', 6000000, 'y') AS "
                                         "Name"),
                          QStringLiteral("ran longer than 3 s")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        closeAllConnections();
        QElapsedTimer took;
        took.start();
        const ToolRun run =
            runTool(QStringLiteral(HR_REPORT_TOOL),
                    {QStringLiteral(HR_REPORT_FOLDER "/Employees main list.fr3"), dir.filePath(QStringLiteral("out.pdf")),
                     QStringLiteral("--db"), database, QStringLiteral("--sql"), c.sql},
                    {}, {QStringLiteral("HR_ADMIN_PASSWORD")},
                    {{QStringLiteral("HR_REPORT_TIMEOUT_S"), QStringLiteral("3")},
                     {QStringLiteral("HR_REPORT_MAX_MB"), QStringLiteral("64")}});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
        EXPECT_LT(took.elapsed(), 10000);
        EXPECT_EQ(run.err.count(QStringLiteral("hr-report:")), 1) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(c.said)) << qPrintable(run.err);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
}

// A report's query keeps only the columns the template reads, named without regard to case, in
// the query's order; without names, every column.
TEST_P(ReportToolTest, OnlyTheNamedColumnsAreKept)
{
    const QString sql = QStringLiteral("SELECT ID, Name, ID * 2 AS Twice FROM Month WHERE ID IN (1, 2) ORDER BY ID");
    Recordset rs;
    QString error;
    ASSERT_TRUE(readOnlyQuery(sql, rs, &error, {QStringLiteral("twice"), QStringLiteral("id"), QStringLiteral("Absent")}))
        << qPrintable(error);
    ASSERT_EQ(rs.fields().size(), 2);
    EXPECT_EQ(rs.fields().at(0).compare(QStringLiteral("ID"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(rs.fields().at(1).compare(QStringLiteral("Twice"), Qt::CaseInsensitive), 0);
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.value(1, 0).toInt(), 2);
    EXPECT_EQ(rs.value(1, 1).toInt(), 4);
    ASSERT_TRUE(readOnlyQuery(sql, rs, &error)) << qPrintable(error);
    EXPECT_EQ(rs.fields().size(), 3);
    EXPECT_EQ(rs.rowCount(), 2);
}

// hrdb demo gives the demonstration a report folder of its own in the data folder, a copy of the
// shipped templates and logo (never the shipped folder, which the designer's Save and the
// company's logo would overwrite), and each operator's password its own salt.
class HrdbDemoTest : public DbTest {
protected:
    // hrdb demo of so many employees into the test's database, its data folder m_data.
    ToolRun demo(int employees)
    {
        closeAllConnections();
        const QList<QPair<QString, QString>> env = {{QStringLiteral("HR_DATA_DIR"), m_data.path()},
                                                    {QStringLiteral("HR_DEMO_PASSWORD"), QStringLiteral("demo-operators")},
                                                    {QStringLiteral("HR_REPORT_DIR"), QStringLiteral(HR_REPORT_FOLDER)}};
        return runTool(QStringLiteral(HR_DB_TOOL),
                       {QStringLiteral("demo"), TestDatabase::commandLineTarget(m_target), QStringLiteral("--employees"),
                        QString::number(employees), QStringLiteral("--date"), QStringLiteral("2024-03-15")},
                       {}, {QStringLiteral("HR_ADMIN_PASSWORD")}, env);
    }
    QTemporaryDir m_data;
};
HR_INSTANTIATE_ENGINES(HrdbDemoTest);

TEST_P(HrdbDemoTest, TheDemonstrationGetsItsOwnReportFolderAndSaltedPasswords)
{
    ASSERT_TRUE(m_data.isValid());
    const ToolRun run = demo(20);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);

    const QString folder = scalar(QStringLiteral("SELECT RptPath FROM Config")).toString();
    const QString name = engine() == Engine::SQLite ? QFileInfo(m_target.path).completeBaseName() : m_target.dbname;
    EXPECT_EQ(folder, QDir(m_data.path()).filePath(name + QStringLiteral("-reports/")));
    EXPECT_TRUE(run.err.contains(folder)) << qPrintable(run.err);
    const QDir shipped(QStringLiteral(HR_REPORT_FOLDER));
    const QStringList files = shipped.entryList(QDir::Files);
    ASSERT_TRUE(files.contains(QStringLiteral("LOGO.JPG")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), files);
    for (const QString &f : files) {
        EXPECT_EQ(fileHash(QDir(folder).filePath(f)), fileHash(shipped.filePath(f))) << qPrintable(f);
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath(f)).isWritable()) << qPrintable(f);
    }

    // No two operators share a stored password, though the demonstration's share one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"user\"")).toInt(), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT Pass) FROM \"user\"")).toInt(), 4);
}

// The demonstration's templates are listed in Reports as Admin › Append report lists them, so that
// report rights can be granted and the designer opened from the list at once.
TEST_P(HrdbDemoTest, TheDemonstrationRegistersItsTemplates)
{
    ASSERT_TRUE(m_data.isValid());
    const ToolRun run = demo(5);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);

    const QDir folder(scalar(QStringLiteral("SELECT RptPath FROM Config")).toString());
    QStringList templates;
    for (const QString &f : folder.entryList(QDir::Files, QDir::Name))
        if (Admin::isReportTemplate(f))
            templates << f;
    ASSERT_GE(templates.size(), 30);
    EXPECT_FALSE(templates.contains(QStringLiteral("LOGO.JPG")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("%1 report templates registered").arg(templates.size()))) << qPrintable(run.err);
    Recordset rs;
    ASSERT_TRUE(query(SqlText(QStringLiteral("SELECT Name, InitialName, Note, Data FROM Reports ORDER BY ID")), rs));
    ASSERT_EQ(rs.rowCount(), templates.size());
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString name = rs.value(r, 0).toString();
        SCOPED_TRACE(qPrintable(name));
        EXPECT_TRUE(templates.contains(name));
        EXPECT_EQ(rs.value(r, 1).toString(), name);
        EXPECT_EQ(rs.value(r, 2).toString(), name.left(name.size() - 4)); // "Salary.fr3" is listed as "Salary"
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(rs.value(r, 3).toByteArray(), file.readAll());
    }
}

TEST(ServerListTool, RefusesToWriteIntoTheHrDatabase)
{
    QString error;
    const DbTarget hr = TestDatabase::create(Engine::SQLite, &error);
    ASSERT_TRUE(hr.isValid()) << qPrintable(error);
    closeAllConnections();
    const QByteArray before = fileHash(hr.path);
    const ToolRun run =
        runTool(QStringLiteral(HR_SERVERLIST_TOOL), {QStringLiteral("--file"), hr.path, QStringLiteral("ensure-default"),
                                                     QStringLiteral("sqlite-") + hr.path, QStringLiteral("Head office")});
    EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(hr.path)) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains(QStringLiteral("not a server list"))) << qPrintable(run.err);
    EXPECT_EQ(fileHash(hr.path), before);
    setTarget(hr);
    EXPECT_FALSE(tableExists(QStringLiteral("Harnloft")));
    TestDatabase::drop(hr);
}
