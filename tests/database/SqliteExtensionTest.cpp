// The database's functions as a loadable SQLite extension: with hr_functions loaded, the sqlite3
// shell reads every view of the demonstration company's SQLite file, with the rows the programs
// see; without it, the views that call a function fail.
#include "Db.h"
#include "Demo.h"
#include "TestDatabase.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

struct ShellResult {
    bool finished = false;
    int exitCode = -1;
    QString out, err;
};

// Runs the sqlite3 shell on a database file with the given commands on its standard input.
ShellResult runShell(const QString &shell, const QString &file, const QStringList &commands)
{
    QProcess p;
    p.start(shell, {QStringLiteral("-batch"), QStringLiteral("-bail"), file});
    ShellResult r;
    if (!p.waitForStarted(30000))
        return r;
    p.write((commands.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    p.closeWriteChannel();
    r.finished = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

TEST(SqliteExtension, TheShellReadsEveryViewOfTheDemoDatabase)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    ASSERT_FALSE(shell.isEmpty()) << "the sqlite3 shell is not installed (scripts/install-deps installs it)";
    const QString load = QStringLiteral(".load \"%1\"").arg(QStringLiteral(HR_FUNCTIONS_EXTENSION));

    QString error;
    const Db::DbTarget target = TestDatabase::create(Db::Engine::SQLite, &error);
    ASSERT_TRUE(target.isValid()) << qPrintable(error);
    Db::Demo::Options options;
    options.employees = 40;
    options.seed = 5;
    options.today = QDate(2024, 3, 15);
    options.operatorPassword = QStringLiteral("demo-operators");
    ASSERT_TRUE(Db::Demo::generate(options, &error)) << qPrintable(error);

    // The views and their row counts as the program sees them.
    const QStringList views = Db::connection().tables(QSql::Views);
    ASSERT_GE(views.size(), 20) << qPrintable(views.join(QLatin1Char(' ')));
    QList<int> counts;
    for (const QString &view : views)
        counts << Db::scalar(Db::SqlText(QStringLiteral("SELECT COUNT(*) FROM ") + view)).toInt();
    Db::closeAllConnections(); // the shell reads the file on its own

    int needFunctions = 0;
    for (qsizetype i = 0; i < views.size(); ++i) {
        const QString &view = views[i];
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1;").arg(view);
        const QString all = QStringLiteral("SELECT * FROM %1;").arg(view);
        const ShellResult with = runShell(shell, target.path, {load, count, all});
        ASSERT_TRUE(with.finished) << qPrintable(view);
        EXPECT_EQ(with.exitCode, 0) << qPrintable(view) << ": " << qPrintable(with.err);
        EXPECT_TRUE(with.err.isEmpty()) << qPrintable(view) << ": " << qPrintable(with.err);
        EXPECT_EQ(with.out.section(QLatin1Char('\n'), 0, 0).toInt(), counts[i]) << qPrintable(view);

        const ShellResult without = runShell(shell, target.path, {all});
        ASSERT_TRUE(without.finished) << qPrintable(view);
        if (without.exitCode != 0) {
            EXPECT_TRUE(without.err.contains(QStringLiteral("no such function"))) << qPrintable(without.err);
            ++needFunctions;
        }
    }
    // Without the extension some views fail, so the test shows what the extension gives.
    EXPECT_GT(needFunctions, 0);
    TestDatabase::drop(target);
}
