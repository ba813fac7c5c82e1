// Which PostgreSQL cases a run of the database tests makes: without a usable server they skip
// and say why, unless HR_REQUIRE_PG makes the missing server a failure (as the test script and
// CI do). A server that does not answer counts as missing.
#include "Db.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Db;

class PostgresProbeTest : public DbTest {};
HR_INSTANTIATE_ENGINES(PostgresProbeTest);

// The case that the runs below start in a process of their own.
TEST_P(PostgresProbeTest, OpensItsDatabase)
{
    QString error;
    EXPECT_TRUE(connection(&error).isOpen()) << qPrintable(error);
    EXPECT_EQ(target().engine, engine());
}

namespace {

// A port on 127.0.0.1 where nothing listens: one the system has just handed out and taken back.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

struct ProbeRun {
    int exitCode = -1;
    QString output;
};

// Runs the PostgreSQL case of the probe in a new process of this test program with the two
// variables as given (a null string leaves a variable unset).
ProbeRun runProbe(const QString &testPg, const QString &requirePg)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("HR_TEST_PG"));
    env.remove(QStringLiteral("HR_REQUIRE_PG"));
    if (!testPg.isNull())
        env.insert(QStringLiteral("HR_TEST_PG"), testPg);
    if (!requirePg.isNull())
        env.insert(QStringLiteral("HR_REQUIRE_PG"), requirePg);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=Engines/PostgresProbeTest.OpensItsDatabase/PostgreSQL")});
    ProbeRun run;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        run.output = QStringLiteral("the probe did not finish\n");
    }
    run.output += QString::fromUtf8(p.readAll());
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

} // namespace

TEST(PostgresRequirementTest, AMissingServerSkipsUnlessRequiredThenItFails)
{
    const int port = closedPort();
    ASSERT_GT(port, 0);
    const QString unreachable = QStringLiteral("host=127.0.0.1 port=%1 dbname=postgres user=postgres").arg(port);
    struct Case {
        const char *label;
        QString testPg, requirePg;
        bool passes, skipped;
        const char *says;
    };
    const Case cases[] = {
        {"no server named", {}, {}, true, true, "HR_TEST_PG names no server"},
        {"no server named, required", {}, QStringLiteral("1"), false, false, "HR_REQUIRE_PG asks for it"},
        {"no server named, HR_REQUIRE_PG=0", {}, QStringLiteral("0"), true, true, "HR_TEST_PG names no server"},
        {"server does not answer", unreachable, {}, true, true, "cannot be reached"},
        {"server does not answer, required", unreachable, QStringLiteral("1"), false, false, "cannot be reached"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const ProbeRun run = runProbe(c.testPg, c.requirePg);
        EXPECT_EQ(run.exitCode == 0, c.passes) << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains(QStringLiteral("1 test from 1 test suite ran"))) << qPrintable(run.output);
        EXPECT_EQ(run.output.contains(QStringLiteral("[  SKIPPED ] Engines/PostgresProbeTest")), c.skipped)
            << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains(QString::fromLatin1(c.says))) << qPrintable(run.output);
    }

    // With the server this run was given, the case passes and skips nothing.
    if (TestDatabase::postgresUnavailable().isEmpty()) {
        const ProbeRun run = runProbe(qEnvironmentVariable("HR_TEST_PG"), QStringLiteral("1"));
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QStringLiteral("SKIPPED"))) << qPrintable(run.output);
    }
}
