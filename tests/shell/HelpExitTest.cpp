// Help › Help topics starts the desktop's launcher and returns; the operator may leave the program
// before the launcher answers. The program then ends cleanly and the late answer is not shown.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(HelpExit, LeavingWhileTheLauncherLooksForABrowserEndsCleanly)
{
    // A launcher that is still looking for a browser when the program ends (it is killed with the
    // program), and notes that it was started.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString started = bin.filePath(QStringLiteral("started"));
    const QString launcher = bin.filePath(QStringLiteral("xdg-open"));
    {
        QFile f(launcher);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\ntouch '%1'\nexec sleep 20\n").arg(started).toUtf8());
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    for (const char *edition : {"pelmora", "corlanth"}) {
        SCOPED_TRACE(edition);
        QFile::remove(started);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(HR_HELP_EXIT_CHILD), {QString::fromLatin1(edition)});
        ASSERT_TRUE(child.waitForFinished(15000)) << "the program does not end";
        const QString said = QString::fromLocal8Bit(child.readAllStandardError());
        EXPECT_TRUE(QFile::exists(started)) << "the launcher was not running when the program ended";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << qPrintable(said);
        EXPECT_EQ(child.exitCode(), 0) << qPrintable(said);
        EXPECT_FALSE(said.contains(QLatin1String("QWidget"))) << qPrintable(said);
    }
}
