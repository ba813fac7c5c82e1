/*
 * Tests the migrations that build the schema: running them again on a migrated database, what the
 * catalog reports afterwards, the case-folded operator names, the seeded operations and
 * administrator, the two engines agreeing, and upgrades from each earlier version. Helpers in the
 * unnamed namespace read a SchemaSnapshot through Catalog, turn table rows into text lines, diff
 * two such line lists, and scan the migration statements with regular expressions for the names
 * they create or fill. MigrationTest runs on the shared per-engine database; UpgradeTest makes its
 * own empty databases, drops them in TearDown and runs the database tool as a child process, so
 * connections are closed before each run and reopened on a target with use.
 */
#include "Admin.h"
#include "Db.h"
#include "DialectCatalog.h"
#include "Edition.h"
#include "Migrations.h"
#include "Passwords.h"
#include "TestDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>

using namespace Db;

namespace {

// A failed catalog read is recorded as a test failure, but the snapshot is still returned so the
// caller's own checks go on.
SchemaSnapshot schema()
{
    SchemaSnapshot s;
    QString error;
    EXPECT_TRUE(Catalog::read(s, &error)) << qPrintable(error);
    return s;
}

// Joins the snapshot's differences into one text, each side named by its label, for a failure
// message.
QString differences(const SchemaSnapshot &a, const SchemaSnapshot &b, const QString &la, const QString &lb)
{
    return a.differences(b, la, lb).join(QLatin1Char('\n'));
}

// Lines only in want ("- ") or only in got ("+ "); empty when both hold the same lines.
QString lineDiff(QStringList want, QStringList got)
{
    // Both lists are sorted so one pass can walk them side by side; want {a, b} and got {b, c}
    // give "- a" and "+ c".
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    QStringList out;
    auto w = want.cbegin();
    auto g = got.cbegin();
    while (w != want.cend() || g != got.cend()) {
        // Takes from want when got is used up or want's line sorts first; equal lines are paired
        // one for one, so a line twice in want and once in got still gives one "- ".
        if (g == got.cend() || (w != want.cend() && *w < *g))
            out << QStringLiteral("- ") + *w++;
        else if (w == want.cend() || *g < *w)
            out << QStringLiteral("+ ") + *g++;
        else
            ++w, ++g;
    }
    return out.join(QLatin1Char('\n'));
}

// NULL is written as the word so it differs from empty text, and bytes as 0x and hex so binary
// columns compare as text.
QString cellText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("0x") + QString::fromLatin1(v.toByteArray().toHex());
    return v.toString();
}

// Every row of a table as "table: a | b | c", ordered by all its columns; the columns named
// in leaveOut are not read.
QStringList rowsOf(const SchemaSnapshot &s, const QString &table, const QStringList &leaveOut = {})
{
    // A table missing from the snapshot adds a failure and gives no rows instead of running a
    // query on it.
    const CatalogRelation *t = s.table(table);
    if (!t) {
        ADD_FAILURE() << "no table " << qPrintable(table);
        return {};
    }
    QStringList columns, order;
    for (const CatalogColumn &c : t->columns) {
        // Left-out columns are matched ignoring case, as catalog names may differ in case from the
        // caller's.
        if (leaveOut.contains(c.name, Qt::CaseInsensitive))
            continue;
        columns << dialect().quote(c.name);
        // Columns are ordered by position, so three columns give ORDER BY 1, 2, 3 and the rows
        // come out in one order on every run.
        order << QString::number(columns.size());
    }
    Recordset rs;
    QString error;
    EXPECT_TRUE(query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                          .arg(columns.join(QStringLiteral(", ")), dialect().quote(t->name), order.join(QStringLiteral(", "))),
                      rs, &error))
        << qPrintable(error);
    QStringList out;
    for (const QVariantList &row : rs.rows()) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << cellText(v);
        // Each line starts with the catalog's table name, so lines from different tables never
        // match one another.
        out << t->name + QStringLiteral(": ") + cells.join(QStringLiteral(" | "));
    }
    return out;
}

// The names that the migrations' statements for this engine create or fill, lower case.
struct MigrationNames {
    QSet<QString> tables, views, indexes, seeded;
};

MigrationNames migrationNames(Engine engine)
{
    // Matches CREATE, an optional OR REPLACE, an optional UNIQUE, the kind, an optional IF NOT
    // EXISTS and the name after an optional double quote; CREATE UNIQUE INDEX IF NOT EXISTS
    // ux_user_name gives kind index and name ux_user_name.
    static const QRegularExpression create(
        QStringLiteral(
            "\\bcreate\\s+(?:or\\s+replace\\s+)?(?:unique\\s+)?(table|view|index)\\s+(?:if\\s+not\\s+exists\\s+)?\"?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Every table named by INSERT INTO counts as seeded by the migrations.
    static const QRegularExpression insert(QStringLiteral("\\binsert\\s+into\\s+\"?(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    MigrationNames out;
    for (const Migration &m : migrations()) {
        // splitStatements gives the statements for this engine only, so names created solely for
        // the other engine are not counted.
        for (const QString &stmt : splitStatements(m.text, engine)) {
            for (auto it = create.globalMatch(stmt); it.hasNext();) {
                const auto c = it.next();
                // Any kind other than table or view goes to indexes, as the pattern allows nothing
                // else.
                const QString kind = c.captured(1).toLower();
                (kind == QLatin1String("table")  ? out.tables
                 : kind == QLatin1String("view") ? out.views
                                                 : out.indexes)
                    .insert(c.captured(2).toLower());
            }
            for (auto it = insert.globalMatch(stmt); it.hasNext();)
                out.seeded.insert(it.next().captured(1).toLower());
        }
    }
    return out;
}

QSet<QString> asSet(const QStringList &l)
{
    return QSet<QString>(l.begin(), l.end());
}

// What a database holds apart from its schema, for comparing two of one engine: the rows of
// every table the migrations fill, the applied versions, and how many rows every table has.
QStringList contents(const SchemaSnapshot &s)
{
    QStringList out;
    // Sorted so the seeded tables are read in the same order for both databases compared.
    QStringList seeded = migrationNames(dialect().engine()).seeded.values();
    seeded.sort();
    // Each database's identity is its own: its row is there, its value differs.
    for (const QString &t : seeded)
        out << rowsOf(s, t,
                      t.compare(QLatin1String("DatabaseIdentity"), Qt::CaseInsensitive) == 0
                          ? QStringList{QStringLiteral("Identity")}
                          : QStringList{});
    // AppliedAt is left out, as it records when each migration ran and so differs between
    // databases.
    out << rowsOf(s, QStringLiteral("SchemaVersion"), {QStringLiteral("AppliedAt")});
    // The count of every table also covers tables no migration fills.
    for (const QString &t : s.tableNames())
        out << QStringLiteral("%1: %2 rows")
                   .arg(t)
                   .arg(scalar(QStringLiteral("SELECT COUNT(*) FROM ") + dialect().quote(t)).toInt());
    return out;
}

} // namespace

class MigrationTest : public DbTest {};
HR_INSTANTIATE_ENGINES(MigrationTest);

TEST_P(MigrationTest, RunningAgainChangesNothing)
{
    const int version = schemaVersion();
    // The shared test database is migrated before each test, so it stands at the last migration.
    EXPECT_EQ(version, migrations().last().version);
    // Settings an office has changed since the database was made must survive.
    ASSERT_TRUE(exec(SqlText("UPDATE Config SET SvrDate = ?, USRate = ?, IRT = ?, Child = ?",
                             {QDate(2026, 3, 14), 2.5, QStringLiteral("F"), 1500}))
                    .ok);
    const SchemaSnapshot before = schema();
    ASSERT_FALSE(before.tables.isEmpty());
    // Config holds one row, which is what makes the settings written above comparable line for
    // line.
    const QStringList config = rowsOf(before, QStringLiteral("Config"));
    ASSERT_EQ(config.size(), 1);
    const QStringList versions = rowsOf(before, QStringLiteral("SchemaVersion"));
    // Counted here so it can be shown that running the migrations again adds no operator.
    const int users = scalar("SELECT COUNT(*) FROM \"user\"").toInt();

    QString error;
    // Runs every migration step again on the already migrated database.
    ASSERT_TRUE(migrate(&error)) << qPrintable(error);
    EXPECT_EQ(schemaVersion(), version);
    const SchemaSnapshot after = schema();
    // The schema must be unchanged, and on failure the message lists each difference.
    EXPECT_TRUE(after == before) << qPrintable(differences(before, after, QStringLiteral("before"), QStringLiteral("after")));
    // Compares Config and SchemaVersion before and after: the changed settings must remain and no
    // version row be added or changed.
    const QString changed =
        lineDiff(config + versions, rowsOf(after, QStringLiteral("Config")) + rowsOf(after, QStringLiteral("SchemaVersion")));
    EXPECT_TRUE(changed.isEmpty()) << qPrintable(changed);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"user\"").toInt(), users);
    // Twelve months, so seeding again has not added rows twice.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Month").toInt(), 12);
    EXPECT_FALSE(Admin::createAdministrator(QStringLiteral("another1"), &error)); // user 1 exists already
}

TEST_P(MigrationTest, TheCatalogHoldsWhatTheMigrationsCreate)
{
    const SchemaSnapshot s = schema();
    const MigrationNames made = migrationNames(engine());
    // SchemaVersion is not among the names the migration statements create, so it is added before
    // comparing.
    QSet<QString> tables = made.tables;
    tables.insert(QStringLiteral("schemaversion"));
    EXPECT_EQ(asSet(s.tableNames()), tables);
    EXPECT_EQ(asSet(s.viewNames()), made.views);
    // Indexes with an empty name are left out, as only named indexes can be matched to the
    // statements that create them.
    QSet<QString> indexes;
    for (const CatalogIndex &i : s.indexes)
        if (!i.name.isEmpty())
            indexes.insert(i.name);
    EXPECT_EQ(indexes, made.indexes);

    // What the catalog says of columns and indexes, in the terms both engines share.
    struct Case {
        const char *table, *column, *described;
    };
    const Case cases[] = {
        {"user", "id", "integer not null primary key 1 identity"},
        {"user", "name", "text not null"},
        {"user", "isadmin", "smallint not null default 0"},
        {"config", "id", "integer not null primary key 1"},
        {"config", "usrate", "real not null default 1"},
        {"config", "irt", "text default 'T'"},
        {"config", "svrdate", "text"},
        {"config", "application", "blob"},
        {"user_operation", "operationid", "integer not null primary key 2"},
        {"company", "name", "text not null default ''"},
    };
    for (const Case &c : cases) {
        const CatalogRelation *t = s.table(QString::fromLatin1(c.table));
        ASSERT_TRUE(t) << c.table;
        const auto col = std::find_if(t->columns.begin(), t->columns.end(),
                                      [&](const CatalogColumn &x) { return x.name == QLatin1String(c.column); });
        ASSERT_NE(col, t->columns.end()) << c.table << "." << c.column;
        // nativeType is cleared so describe gives only the terms both engines share and one
        // expectation serves both.
        CatalogColumn portable = *col;
        portable.nativeType.clear();
        EXPECT_EQ(portable.describe().toStdString(), c.described) << c.table << "." << c.column;
    }
    // A missing index gives the text missing, so the comparison fails with a readable value.
    const auto index = [&](const char *name) {
        const auto it = std::find_if(s.indexes.begin(), s.indexes.end(),
                                     [&](const CatalogIndex &i) { return i.name == QLatin1String(name); });
        return it == s.indexes.end() ? std::string("missing") : it->describe().toStdString();
    };
    EXPECT_EQ(index("ux_department_name"), "unique index ux_department_name on department (lower(name))");
    EXPECT_EQ(index("ix_faltadetails_due"), "index ix_faltadetails_due on faltadetails (dueyearid, duemonthid)");
    EXPECT_EQ(index("ux_attendance_employeetime"),
              "unique index ux_attendance_employeetime on attendance (employeeid, time, maquinaid)");
    // The view's columns come back in their order, with id first and ponto fourth.
    const CatalogRelation *view = s.view(QStringLiteral("VwEmp"));
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->definition.isEmpty());
    ASSERT_GE(view->columns.size(), 3);
    EXPECT_EQ(view->columns[0].name, QStringLiteral("id"));
    EXPECT_EQ(view->columns[3].name, QStringLiteral("ponto"));
}

TEST_P(MigrationTest, OperatorNamesAreUniqueWhateverTheirLetterCase)
{
    const QString user = dialect().quote(QStringLiteral("User"));
    struct Case {
        const char *name;
        bool stored;
    };
    // user 1 is "admin"
    // Accented capitals fold as the login and the search fold them, on both engines.
    for (const Case &c :
         {Case{"ADMIN", false}, Case{"Admin", false}, Case{"admin", false}, Case{"admin2", true}, Case{"Clerk", true},
          Case{"CLERK", false}, Case{"José Conceição", true}, Case{"JOSÉ CONCEIÇÃO", false}}) {
        // Cases run in order, so each refusal is against the administrator or a name stored by an
        // earlier case, such as Clerk before CLERK.
        const Result r = insert(SqlText(QStringLiteral("INSERT INTO ") + user + QStringLiteral(" (Name, Pass) VALUES (?, 'x')"),
                                        {QString::fromUtf8(c.name)}));
        EXPECT_EQ(r.ok, c.stored) << c.name << ": " << qPrintable(r.error);
    }
    // A rename into another operator's name is refused the same way.
    EXPECT_FALSE(
        exec(SqlText(QStringLiteral("UPDATE ") + user + QStringLiteral(" SET Name = 'clerk' WHERE Name = 'admin2'"))).ok);
    const SchemaSnapshot s = schema();
    const auto it = std::find_if(s.indexes.begin(), s.indexes.end(),
                                 [](const CatalogIndex &i) { return i.name == QLatin1String("ux_user_name"); });
    ASSERT_NE(it, s.indexes.end());
    // The index is on lower(name), which is how names of different letter case clash.
    EXPECT_EQ(it->describe().toStdString(), "unique index ux_user_name on user (lower(name))");
}

TEST_P(MigrationTest, EveryOperationTheProgramsCheckHasItsRow)
{
    // A missing row gives an invalid QVariant, which fails the check for that operation number.
    for (int op : {1, 2, 3, 5, 17, 19, 30, 35, 39, 40})
        EXPECT_TRUE(scalar(SqlText("SELECT Name FROM Operations WHERE ID = ?", {op})).isValid()) << op;
}

TEST_P(MigrationTest, AdministratorIsStoredAsAHashWithTheReportFolder)
{
    Recordset rs;
    ASSERT_TRUE(query("SELECT * FROM \"user\" WHERE ID = 1", rs));
    ASSERT_EQ(rs.rowCount(), 1);
    const QString stored = rs.value(0, QStringLiteral("Pass")).toString();
    // The stored value is not the plain password.
    EXPECT_NE(stored, QString::fromLatin1(TestDatabase::AdminPassword));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(Passwords::verify(stored, QString::fromLatin1(TestDatabase::AdminPassword)));
    // A wrong password must not verify against the stored hash.
    EXPECT_FALSE(Passwords::verify(stored, QStringLiteral("ADMIN-SECRET")));
    const QString rpt = scalar("SELECT RptPath FROM Config").toString();
    // The report folder is stored with a closing slash.
    EXPECT_TRUE(rpt.endsWith(QLatin1Char('/'))) << qPrintable(rpt);
    // New operators are numbered after the administrator.
    const Result r =
        insert(SqlText("INSERT INTO \"user\" (Name, Pass) VALUES (?, ?)", {QStringLiteral("clerk"), QStringLiteral("x")}));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    // The administrator holds key 1, so the first added operator gets 2.
    EXPECT_EQ(r.newId.toInt(), 2);
}

// The two engines, each fresh and migrated, hold the same tables with the same columns, the
// same views and the same indexes, as far as both catalogs can say.
TEST(MigrationEnginesTest, BothEnginesHoldTheSameTables)
{
    HR_NEED_POSTGRES();
    SchemaSnapshot of[2];
    const Engine engines[2] = {Engine::SQLite, Engine::PostgreSQL};
    // schema reads the database that create has just made current, so each snapshot is taken
    // before that database is dropped.
    for (int i = 0; i < 2; ++i) {
        QString error;
        const DbTarget t = TestDatabase::create(engines[i], &error);
        ASSERT_TRUE(t.isValid()) << qPrintable(error);
        of[i] = schema();
        TestDatabase::drop(t);
    }
    // Lower limits on the SQLite snapshot keep an empty read from passing as equal.
    ASSERT_GT(of[0].tables.size(), 14);
    ASSERT_FALSE(of[0].views.isEmpty());
    ASSERT_FALSE(of[0].indexes.isEmpty());
    // Both snapshots are reduced to their portable form before comparing, so only what both
    // catalogs can state is checked.
    const SchemaSnapshot lite = of[0].portable(), pg = of[1].portable();
    EXPECT_TRUE(lite == pg) << qPrintable(differences(lite, pg, QStringLiteral("sqlite"), QStringLiteral("postgres")));
}

// A database made by an earlier release stands at an earlier schema version; `hrdb init` of
// this release brings it to what a fresh database of this release holds.
class UpgradeTest : public testing::TestWithParam<Engine> {
protected:
    // exitCode stays -1 when the tool did not start, did not finish or did not exit normally.
    struct ToolRun {
        int exitCode = -1;
        QString output;
    };

    void SetUp() override
    {
        // The edition is set before any database is made, for every test of the suite.
        setEdition(Edition::Pelmora);
        if (GetParam() == Engine::PostgreSQL)
            HR_NEED_POSTGRES();
    }
    // Every database made is dropped, even when an assertion ended the test early.
    void TearDown() override
    {
        for (const DbTarget &t : m_made)
            TestDatabase::drop(t);
    }

    // Only valid targets are recorded, so TearDown never drops one that was not made.
    DbTarget emptyDatabase()
    {
        QString error;
        const DbTarget t = TestDatabase::createEmpty(GetParam(), &error);
        EXPECT_TRUE(t.isValid()) << qPrintable(error);
        if (t.isValid())
            m_made << t;
        return t;
    }

    // Runs `hrdb init` on the database as an administrator would, typing input on its
    // standard input; the administrator's password is never in its environment here.
    static ToolRun hrdbInit(const DbTarget &t, const QByteArray &input)
    {
        // This process's connections are closed before the tool opens the database; use reopens
        // them on a target afterwards.
        closeAllConnections();
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With the password variable removed, the tool can only take a password from its standard
        // input.
        env.remove(QStringLiteral("HR_ADMIN_PASSWORD"));
        tool.setProcessEnvironment(env);
        // Merged channels put the tool's errors in the same output the tests search.
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(HR_DB_TOOL), {QStringLiteral("init"), TestDatabase::commandLineTarget(t)});
        ToolRun run;
        if (!tool.waitForStarted(30000)) {
            run.output = tool.errorString();
            return run;
        }
        // Closing the write channel after the input ends the tool's standard input, so an empty
        // input reaches end of input at once.
        tool.write(input);
        tool.closeWriteChannel();
        // A tool still running after two minutes is killed, and the note comes before whatever it
        // wrote.
        if (!tool.waitForFinished(120000)) {
            tool.kill();
            tool.waitForFinished();
            run.output = QStringLiteral("hrdb did not finish\n");
        }
        run.output += QString::fromUtf8(tool.readAll());
        // A crash also gives -1, so only a normal exit passes the exit code checks.
        run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
        return run;
    }

    // Closes the open connections, then sets the target, so the next query connects to t.
    static void use(const DbTarget &t)
    {
        closeAllConnections();
        setTarget(t);
    }

    QList<DbTarget> m_made;
};
INSTANTIATE_TEST_SUITE_P(Engines, UpgradeTest, testing::ValuesIn(TestDatabase::engines()), TestDatabase::engineName);

TEST_P(UpgradeTest, EachEarlierVersionUpgradesToWhatAFreshDatabaseHolds)
{
    const QList<Migration> all = migrations();
    ASSERT_GE(all.size(), 2);

    const DbTarget fresh = emptyDatabase();
    ASSERT_TRUE(fresh.isValid());
    // The fresh database is made by the tool itself, with the administrator's password typed on
    // its input.
    const ToolRun made = hrdbInit(fresh, "fresh-secret\n");
    ASSERT_EQ(made.exitCode, 0) << qPrintable(made.output);
    use(fresh);
    const SchemaSnapshot want = schema();
    ASSERT_GT(want.tables.size(), 14);
    const QStringList wantRows = contents(want);
    // The fresh database's identity, which every upgraded one must differ from.
    const QString freshIdentity = scalar("SELECT Identity FROM DatabaseIdentity").toString();
    ASSERT_EQ(freshIdentity.size(), 32);
    // The fresh database's report folder is given to each old database, so Config can compare
    // equal.
    const QString reportFolder = scalar("SELECT RptPath FROM Config").toString();
    ASSERT_FALSE(reportFolder.isEmpty());

    // Every version but the last is a starting point; the last one is what the fresh database
    // already stands at.
    for (qsizetype i = 0; i + 1 < all.size(); ++i) {
        const int version = all[i].version;
        SCOPED_TRACE(QStringLiteral("from version %1 (%2)").arg(version).arg(all[i].name).toStdString());
        // The database as that release's `hrdb init` left it: its migrations, the
        // administrator and the report folder.
        const DbTarget old = emptyDatabase();
        ASSERT_TRUE(old.isValid());
        QString error;
        // The old database stops at this version, as that release would have left it.
        ASSERT_TRUE(migrateTo(version, &error)) << qPrintable(error);
        ASSERT_EQ(schemaVersion(), version);
        ASSERT_TRUE(Admin::createAdministrator(QString::fromLatin1(TestDatabase::AdminPassword), &error)) << qPrintable(error);
        ASSERT_TRUE(Admin::ensureReportPath(reportFolder, &error)) << qPrintable(error);

        // The administrator exists, so nothing is asked: the tool reads no password.
        const ToolRun up = hrdbInit(old, QByteArray());
        ASSERT_EQ(up.exitCode, 0) << qPrintable(up.output);
        // Looks for the line of migration m in the output, its version padded to four digits;
        // version 7 gives "migration 0007" and the name.
        const auto ran = [&](qsizetype m) {
            return up.output.contains(
                QStringLiteral("migration %1 %2").arg(all[m].version, 4, 10, QLatin1Char('0')).arg(all[m].name));
        };
        for (qsizetype m = 0; m < all.size(); ++m)
            EXPECT_EQ(ran(m), m > i) << all[m].version << "\n" << qPrintable(up.output);
        // The administrator made above must be kept, not created again.
        EXPECT_FALSE(up.output.contains(QStringLiteral("administrator created"))) << qPrintable(up.output);

        use(old);
        EXPECT_EQ(schemaVersion(), all.last().version);
        const SchemaSnapshot got = schema();
        EXPECT_TRUE(got == want) << qPrintable(differences(want, got, QStringLiteral("fresh"), QStringLiteral("upgraded")));
        const QString identity = scalar("SELECT Identity FROM DatabaseIdentity").toString();
        EXPECT_EQ(identity.size(), 32);
        // The upgraded database keeps an identity of its own rather than taking the fresh one's.
        EXPECT_NE(identity, freshIdentity);
        // Seeded rows, versions and row counts must match the fresh database line for line.
        const QString rows = lineDiff(wantRows, contents(got));
        EXPECT_TRUE(rows.isEmpty()) << "- fresh only, + upgraded only:\n" << qPrintable(rows);
        // The earlier administrator is kept, with the password it had.
        EXPECT_TRUE(Passwords::verify(scalar("SELECT Pass FROM \"user\" WHERE ID = 1").toString(),
                                      QString::fromLatin1(TestDatabase::AdminPassword)));
        // Closed so that the next round's database is made with no connection left open on this
        // one.
        closeAllConnections();
    }
}

// Operators whose names only the fuller case folding makes equal ("José" and "JOSÉ" on SQLite,
// where the index folded A to Z alone) are kept apart by the upgrade: the later one's name takes
// his number, so that every operator still logs in with a name of his own.
TEST_P(UpgradeTest, NamesThatTheFullerFoldingMakesEqualAreKeptApart)
{
    const DbTarget old = emptyDatabase();
    ASSERT_TRUE(old.isValid());
    QString error;
    // The names are written while the database stands at version 15, before the remaining
    // migrations run.
    ASSERT_TRUE(migrateTo(15, &error)) << qPrintable(error);
    const QString user = dialect().quote(QStringLiteral("User"));
    const QStringList names{QStringLiteral("José Conceição"), QStringLiteral("Ana"), QStringLiteral("JOSÉ CONCEIÇÃO")};
    for (const QString &n : names) {
        if (GetParam() == Engine::PostgreSQL && n == names.last())
            break; // PostgreSQL's index folded them alike from the start
        ASSERT_TRUE(
            insert(SqlText(QStringLiteral("INSERT INTO ") + user + QStringLiteral(" (Name, Pass) VALUES (?, 'x')"), {n})).ok);
    }
    // Runs the remaining migrations, including the one that refolds the names.
    ASSERT_TRUE(migrate(&error)) << qPrintable(error);
    QStringList stored;
    Recordset rs;
    // Ordered by ID, so the rows come in the order the names were inserted.
    ASSERT_TRUE(query(SqlText(QStringLiteral("SELECT ID, Name FROM ") + user + QStringLiteral(" ORDER BY ID")), rs));
    for (int r = 0; r < rs.rowCount(); ++r)
        stored << rs.value(r, 1).toString();
    QStringList want = names.mid(0, 2);
    if (GetParam() == Engine::SQLite)
        want << QStringLiteral("JOSÉ CONCEIÇÃO (%1)").arg(rs.value(2, 0).toInt());
    EXPECT_EQ(stored, want);
}
