#include "Admin.h"
#include "Db.h"
#include "Migrations.h"
#include "Passwords.h"
#include "TestDatabase.h"

#include <QSet>

using namespace Db;

class MigrationTest : public DbTest {};
HR_INSTANTIATE_ENGINES(MigrationTest);

static QStringList tableNames()
{
    Recordset rs;
    const SqlText sql = dialect().isPostgres()
        ? SqlText("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() ORDER BY 1")
        : SqlText("SELECT lower(name) FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%' ORDER BY 1");
    EXPECT_TRUE(query(sql, rs));
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.value(r, 0).toString().toLower();
    return out;
}

TEST_P(MigrationTest, RunningAgainChangesNothing)
{
    const int version = schemaVersion();
    EXPECT_EQ(version, migrations().last().version);
    const QStringList before = tableNames();
    const int users = scalar("SELECT COUNT(*) FROM \"user\"").toInt();
    QString error;
    ASSERT_TRUE(migrate(&error)) << qPrintable(error);
    EXPECT_EQ(schemaVersion(), version);
    EXPECT_EQ(tableNames(), before);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"user\"").toInt(), users);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Month").toInt(), 12);
    EXPECT_FALSE(Admin::createAdministrator(QStringLiteral("another1"), &error)); // user 1 exists already
}

TEST_P(MigrationTest, BothEnginesHoldTheSameTables)
{
    // The table list of the other engine is compared through a fixed expectation of the core set.
    const QStringList names = tableNames();
    for (const char *t : {"config", "user", "user_operation", "user_ponto", "user_report", "operations", "reports", "company",
                          "month", "year", "employeehistory", "historytype", "ponto", "schemaversion"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(t))) << t;
    // Every operation number that the programs test has its row.
    for (int op : {1, 2, 3, 5, 17, 19, 30, 35, 39, 40})
        EXPECT_TRUE(scalar(SqlText("SELECT Name FROM Operations WHERE ID = ?", {op})).isValid()) << op;
}

TEST_P(MigrationTest, AdministratorIsStoredAsAHashWithTheReportFolder)
{
    Recordset rs;
    ASSERT_TRUE(query("SELECT * FROM \"user\" WHERE ID = 1", rs));
    ASSERT_EQ(rs.rowCount(), 1);
    const QString stored = rs.value(0, QStringLiteral("Pass")).toString();
    EXPECT_NE(stored, QString::fromLatin1(TestDatabase::AdminPassword));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(Passwords::verify(stored, QString::fromLatin1(TestDatabase::AdminPassword)));
    EXPECT_FALSE(Passwords::verify(stored, QStringLiteral("ADMIN-SECRET")));
    const QString rpt = scalar("SELECT RptPath FROM Config").toString();
    EXPECT_TRUE(rpt.endsWith(QLatin1Char('/'))) << qPrintable(rpt);
    // New operators are numbered after the administrator.
    const Result r = insert(SqlText("INSERT INTO \"user\" (Name, Pass) VALUES (?, ?)", {QStringLiteral("clerk"), QStringLiteral("x")}));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.newId.toInt(), 2);
}
