// corvane-demo as a user runs it.
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The exit code stays -1 when the demo does not finish in time, so a hung run fails the exit-code
// assertions.
struct DemoRun {
    int exitCode = -1;
    QStringList lines; // standard output
    QString errors;    // standard error
};

DemoRun runDemo(const QStringList &args)
{
    // Runs the demo binary at the CORVANE_DEMO path and waits up to 60 seconds; output is read
    // only after the process has ended.
    QProcess p;
    p.start(QStringLiteral(CORVANE_DEMO), args);
    DemoRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    // SkipEmptyParts drops blank lines, so last() is the last printed line of text.
    r.lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// "GetAllUserID -> True dwEnrollNumber=101 ..." as enroll/backup ("101/0"); unchanged values are 0.
QStringList walked(const QStringList &lines)
{
    // Static, so the two patterns are compiled once and reused across calls and tests.
    static const QRegularExpression enroll(QStringLiteral("dwEnrollNumber=(\\d+)")),
        backup(QStringLiteral("dwBackupNumber=(\\d+)"));
    QStringList out;
    for (const QString &l : lines) {
        if (!l.startsWith(QStringLiteral("GetAllUserID -> True")))
            continue;
        const auto e = enroll.match(l), b = backup.match(l);
        // A missing field counts as "0"; for example a line with dwEnrollNumber=101 and no backup
        // number gives "101/0".
        out << (e.hasMatch() ? e.captured(1) : QStringLiteral("0")) + QLatin1Char('/') +
                   (b.hasMatch() ? b.captured(1) : QStringLiteral("0"));
    }
    return out;
}

} // namespace

TEST(CorvaneDemo, KindFiveByNetworkWalksTheCacheAndDeletesTheUserWithNothing)
{
    const DemoRun r = runDemo({QStringLiteral("--kind"), QStringLiteral("5"), QStringLiteral("--network")});
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(walked(r.lines), (QStringList{"101/0", "101/1", "101/10", "102/10"})) << r.lines.join("\n").toStdString();
    // Four times True, then False, then the connection ends.
    qsizetype first = 0;
    // Finds the first GetAllUserID line, from which the next six lines must be four True results,
    // one False and the EnableDevice that ends the connection.
    while (first < r.lines.size() && !r.lines.at(first).startsWith(QStringLiteral("GetAllUserID -> ")))
        ++first;
    // Guards the fixed offsets below, so a short output fails here instead of indexing past the
    // end.
    ASSERT_LE(first + 6, r.lines.size());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(r.lines.at(first + i).startsWith(QStringLiteral("GetAllUserID -> True")))
            << r.lines.at(first + i).toStdString();
    EXPECT_TRUE(r.lines.at(first + 4).startsWith(QStringLiteral("GetAllUserID -> False")));
    EXPECT_TRUE(r.lines.at(first + 5).startsWith(QStringLiteral("EnableDevice -> ")));
    EXPECT_EQ(r.lines.last(), QStringLiteral("users on terminal: 101 102"));
    EXPECT_TRUE(r.lines.contains(QStringLiteral("EnableDevice -> True"))) << r.lines.join("\n").toStdString();
    // The three new records of the general log, then False.
    EXPECT_EQ(r.lines.filter(QRegularExpression(QStringLiteral("^GetGeneralLogData -> True"))).size(), 3);
    // No enrolment data or password reaches the output.
    EXPECT_FALSE(r.lines.join(QLatin1Char('\n')).contains(QStringLiteral("4711")));
}

TEST(CorvaneDemo, EveryKindRunsToTheEnd)
{
    struct Row {
        const char *kind;
        const char *mode; // nullptr: the kind's default
        bool placeholder;
    };
    // Kind 5 is covered by the test above; placeholder marks the runs whose standard error must
    // mention "Varnel".
    for (const Row &row : {Row{"1", nullptr, false}, Row{"2", "--serial", false}, Row{"3", nullptr, true},
                           Row{"4", "--network", true}, Row{"6", "--network", false}, Row{"6", "--serial", false}}) {
        QStringList args{QStringLiteral("--kind"), QString::fromLatin1(row.kind)};
        if (row.mode)
            args << QString::fromLatin1(row.mode);
        const DemoRun r = runDemo(args);
        SCOPED_TRACE(args.join(' ').toStdString());
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        ASSERT_FALSE(r.lines.isEmpty());
        EXPECT_TRUE(r.lines.last().startsWith(QStringLiteral("users on terminal:")));
        EXPECT_EQ(r.errors.contains(QStringLiteral("Varnel")), row.placeholder) << r.errors.toStdString();
    }
    // A kind outside the supported range must make the demo exit with a nonzero code.
    EXPECT_NE(runDemo({QStringLiteral("--kind"), QStringLiteral("9")}).exitCode, 0);
}
