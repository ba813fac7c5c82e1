// The terminal layer: the simulated terminal's read mark and scripting, its file, the addresses
// openTerminal understands, the line codec, and the network terminal against peers on loopback
// (our simulator server, a listener that never answers, peers that break the link).
#include "EnvGuard.h"
#include "NetworkTerminal.h"
#include "OpenTerminal.h"
#include "ScriptedServer.h"
#include "SimulatedTerminal.h"
#include "SimulatorServer.h"
#include "TerminalCodec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Terminals;

namespace {

// The machine number passed to every call and carried in each record.
constexpr qint32 Machine = 101;

// A terminal with three people and five records on 5 March 2011.
std::shared_ptr<SimulatedTerminal> officeTerminal()
{
    // Punches are made in time order, so records are delivered as 12, 112, 120, 12, 112; several
    // tests rely on that order.
    auto t = std::make_shared<SimulatedTerminal>(Machine);
    for (int n : {12, 112, 120})
        EXPECT_TRUE(t->enrol(n, QStringLiteral("person %1").arg(n)));
    const QDate day(2011, 3, 5);
    EXPECT_TRUE(t->punch(12, QDateTime(day, QTime(8, 5, 42))));
    EXPECT_TRUE(t->punch(112, QDateTime(day, QTime(8, 11))));
    EXPECT_TRUE(t->punch(120, QDateTime(day, QTime(8, 30))));
    EXPECT_TRUE(t->punch(12, QDateTime(day, QTime(12, 0))));
    EXPECT_TRUE(t->punch(112, QDateTime(day, QTime(23, 59))));
    return t;
}

// Fetches until the terminal says False or fails; the enrolment numbers delivered.
QList<qint32> fetchAll(TerminalDriver &t, bool all, Answer *last = nullptr)
{
    // Stops at the first answer that is not True and hands it back through last, so a caller can
    // tell "no record left" (False) from a failure.
    QList<qint32> out;
    while (true) {
        LogRecord r;
        const Answer a = all ? t.GetAllGLogData(Machine, r) : t.GetGeneralLogData(Machine, r);
        if (!a.isTrue()) {
            if (last)
                *last = a;
            return out;
        }
        out << r.enrollNumber;
    }
}

// One whole read as a caller makes it: out of use, start, fetch to the end, give back.
QList<qint32> readOnce(TerminalDriver &t, bool all)
{
    // The full sequence: take the terminal out of use, prepare the read, fetch to the end, give
    // the terminal back; the mark only moves on the give-back.
    EXPECT_TRUE(t.EnableDevice(Machine, false).isTrue());
    EXPECT_TRUE((all ? t.ReadAllGLogData(Machine) : t.ReadGeneralLogData(Machine)).isTrue());
    const QList<qint32> got = fetchAll(t, all);
    EXPECT_TRUE(t.EnableDevice(Machine, true).isTrue());
    return got;
}

} // namespace

TEST(TerminalSimulator, TheMarkMovesOnlyWhenTheTerminalIsGivenBackAfterANewReadEndedWithFalse)
{
    struct Case {
        const char *what;
        std::function<void(SimulatedTerminal &)> steps;
        int mark;
    };
    // Prepares a new-records read without fetching anything.
    auto startNew = [](SimulatedTerminal &t) {
        t.EnableDevice(Machine, false);
        t.ReadGeneralLogData(Machine);
    };
    // The mark stays 0 unless a new read fetched to False and the give-back succeeded. A read of
    // all records never moves it. scriptCall picks the nth call of an operation: the third fetch
    // fails after 12 and 112, and EnableDevice's second call, the give-back after the first call
    // took the device out of use, fails.
    const Case cases[] = {
        {"a new read to its end", [&](SimulatedTerminal &t) { readOnce(t, false); }, 5},
        {"a read of all records", [&](SimulatedTerminal &t) { readOnce(t, true); }, 0},
        {"stopped before the end",
         [&](SimulatedTerminal &t) {
             startNew(t);
             LogRecord r;
             t.GetGeneralLogData(Machine, r);
             t.EnableDevice(Machine, true);
         },
         0},
        {"ended but never given back",
         [&](SimulatedTerminal &t) {
             startNew(t);
             fetchAll(t, false);
         },
         0},
        {"a fetch that failed midway",
         [&](SimulatedTerminal &t) {
             t.scriptCall(Op::GetGeneralLogData, 3, Answer::failed(QStringLiteral("link lost")));
             startNew(t);
             Answer last = Answer::yes();
             EXPECT_EQ(fetchAll(t, false, &last), (QList<qint32>{12, 112}));
             EXPECT_TRUE(last.isFailed());
             t.EnableDevice(Machine, true);
         },
         0},
        {"a give-back that failed",
         [&](SimulatedTerminal &t) {
             t.scriptCall(Op::EnableDevice, 2, Answer::failed(QStringLiteral("link lost")));
             startNew(t);
             fetchAll(t, false);
             EXPECT_TRUE(t.EnableDevice(Machine, true).isFailed());
         },
         0},
        {"a new read after a read of all",
         [&](SimulatedTerminal &t) {
             readOnce(t, true);
             readOnce(t, false);
         },
         5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto t = officeTerminal();
        c.steps(*t);
        EXPECT_EQ(t->mark(), c.mark);
        // newCount is what lies after the mark: with mark 5 of 5 records, nothing is new.
        EXPECT_EQ(t->newCount(), 5 - c.mark);
    }
}

TEST(TerminalSimulator, DeliversNewRecordsAfterTheMarkAndAllRecordsWithTheirParts)
{
    auto t = officeTerminal();
    // The first read takes all five, the second finds nothing, and a later punch is the only new
    // one.
    EXPECT_EQ(readOnce(*t, false), (QList<qint32>{12, 112, 120, 12, 112}));
    EXPECT_TRUE(readOnce(*t, false).isEmpty());
    ASSERT_TRUE(t->punch(120, QDateTime(QDate(2011, 3, 6), QTime(7, 58))));
    EXPECT_EQ(readOnce(*t, false), QList<qint32>{120});
    // A read of all delivers all six but leaves the mark where the new read put it, at 6.
    EXPECT_EQ(readOnce(*t, true), (QList<qint32>{12, 112, 120, 12, 112, 120}));
    EXPECT_EQ(t->mark(), 6);

    t->EnableDevice(Machine, false);
    t->ReadAllGLogData(Machine);
    LogRecord r;
    ASSERT_TRUE(t->GetAllGLogData(Machine, r).isTrue());
    // The 42 seconds of 08:05:42 are not carried in the record.
    EXPECT_EQ(r, (LogRecord{Machine, 12, Machine, 1, 2011, 3, 5, 8, 5}));
    // A fetch of the other kind than the read prepared delivers nothing.
    EXPECT_TRUE(t->GetGeneralLogData(Machine, r).isFalse());
}

TEST(TerminalSimulator, ASwitchedOffTerminalFailsEveryCallButTheAddressAndCountsThem)
{
    auto t = officeTerminal();
    t->setOnline(false);
    LogRecord r;
    // Setting the address needs no link, so it works while switched off.
    EXPECT_TRUE(t->SetIPAddress(QStringLiteral("sim:x"), 5005).isTrue());
    for (const Answer &a : {t->EnableDevice(Machine, false), t->ReadGeneralLogData(Machine), t->ReadAllGLogData(Machine),
                            t->GetGeneralLogData(Machine, r), t->GetAllGLogData(Machine, r), t->EnableDevice(Machine, true)})
        EXPECT_EQ(a, Answer::failed(SimulatedTerminal::offlineText()));
    // Failed calls are still counted and logged: two EnableDevice calls, with the address call
    // first in the log with its arguments.
    EXPECT_EQ(t->callCount(Op::EnableDevice), 2);
    EXPECT_EQ(t->callCount(Op::SetIPAddress), 1);
    EXPECT_EQ(t->callLog().first(), QStringLiteral("SetIPAddress(sim:x, 5005)"));
    t->setOnline(true);
    // Failed calls moved nothing, so once back on, all five records are still new.
    EXPECT_EQ(readOnce(*t, false).size(), 5);
}

TEST(TerminalSimulator, AScriptedCallAnswersAsToldAndDoesNothingElse)
{
    auto t = officeTerminal();
    // Only the first ReadGeneralLogData is scripted to answer No, and it prepares no read.
    t->scriptCall(Op::ReadGeneralLogData, 1, Answer::no());
    t->EnableDevice(Machine, false);
    EXPECT_TRUE(t->ReadGeneralLogData(Machine).isFalse());
    LogRecord r;
    EXPECT_TRUE(t->GetGeneralLogData(Machine, r).isFalse()); // no read was prepared
    EXPECT_TRUE(t->ReadGeneralLogData(Machine).isTrue());    // the second call is not scripted
    EXPECT_EQ(fetchAll(*t, false).size(), 5);
    // resetCounts clears the per-operation call counts.
    t->resetCounts();
    EXPECT_EQ(t->callCount(Op::ReadGeneralLogData), 0);
}

TEST(TerminalSimulator, AFileKeepsTheTerminalAndTakesTheMarkWhenItMoves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("maquina-101.json"));
    auto t = officeTerminal();
    // extra is free data kept with the terminal; the demo stores its days there.
    t->setExtra(QJsonObject{{QStringLiteral("demoDays"), QJsonArray{QStringLiteral("2011-03-05")}}});
    QString error;
    ASSERT_TRUE(t->save(path, &error)) << qPrintable(error);

    std::unique_ptr<SimulatedTerminal> back = SimulatedTerminal::load(path, &error);
    ASSERT_TRUE(back) << qPrintable(error);
    EXPECT_EQ(back->users(), t->users());
    EXPECT_EQ(back->logs(), t->logs());
    EXPECT_EQ(back->machineNumber(), Machine);
    EXPECT_EQ(back->extra(), t->extra());
    EXPECT_EQ(back->file(), path);

    // A terminal loaded from a file writes its moved mark back to that file, as the fresh load
    // shows.
    readOnce(*back, false);
    EXPECT_EQ(SimulatedTerminal::load(path, &error)->mark(), 5);

    // Files that are no terminal are refused with a reason.
    for (const QByteArray &bad : {QByteArray("not json"), QByteArray("[1,2]"), QByteArray(R"({"users":[]})"),
                                  QByteArray(R"({"machine":1,"logs":[{"number":3,"time":"yesterday"}]})"),
                                  QByteArray(R"({"machine":1,"logs":[],"mark":4})"), QByteArray(R"({"machine":1e12})")}) {
        SCOPED_TRACE(bad.constData());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        error.clear();
        EXPECT_FALSE(SimulatedTerminal::load(path, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(TerminalOpen, AnAddressChoosesTheDriver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(officeTerminal()->save(dir.filePath(QStringLiteral("maquina-101.json")), nullptr));
    QFile bad(dir.filePath(QStringLiteral("broken.json")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{");
    bad.close();
    TerminalOptions options;
    options.simDir = dir.path();

    struct Case {
        const char *address;
        enum { Simulated, Silent, Network } kind;
    };
    // "sim:" ignores case and surrounding spaces. A missing or broken file, a path leaving the
    // folder, a name starting with a dot or no name all yield a SilentTerminal whose calls fail
    // with a reason; IP addresses, with or without a port, give a network terminal.
    const Case cases[] = {
        {"sim:maquina-101", Case::Simulated},
        {"  SIM:maquina-101 ", Case::Simulated},
        {"sim:maquina-999", Case::Silent},
        {"sim:broken", Case::Silent},
        {"sim:../maquina-101", Case::Silent},
        {"sim:.hidden", Case::Silent},
        {"sim:", Case::Silent},
        {"192.168.11.201", Case::Network},
        {"127.0.0.1:5006", Case::Network},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        std::shared_ptr<TerminalDriver> d = openTerminal(QString::fromUtf8(c.address), options);
        // openTerminal returns a driver for every case, never null.
        ASSERT_TRUE(d);
        switch (c.kind) {
        case Case::Simulated:
            EXPECT_TRUE(dynamic_cast<SimulatedTerminal *>(d.get()));
            break;
        case Case::Silent: {
            ASSERT_TRUE(dynamic_cast<SilentTerminal *>(d.get()));
            const Answer a = d->EnableDevice(Machine, false);
            EXPECT_TRUE(a.isFailed());
            EXPECT_FALSE(a.error().isEmpty());
            break;
        }
        case Case::Network:
            EXPECT_TRUE(dynamic_cast<NetworkTerminal *>(d.get()));
            break;
        }
    }

    // The settings name the folder; a test may put its own opening in place.
    EnvGuard simDir("HR_TERMINAL_SIM_DIR", dir.path().toUtf8());
    EXPECT_TRUE(dynamic_cast<SimulatedTerminal *>(openTerminal(QStringLiteral("sim:maquina-101")).get()));
    auto mine = officeTerminal();
    // An installed opener takes every address; an empty one puts the built-in choice back.
    setOpener([&](const QString &) { return mine; });
    EXPECT_EQ(openTerminal(QStringLiteral("10.0.0.5")), mine);
    setOpener({});
    EXPECT_TRUE(dynamic_cast<NetworkTerminal *>(openTerminal(QStringLiteral("10.0.0.5")).get()));
}

TEST(TerminalCodec, LinesRoundTripAndBrokenLinesAreRefused)
{
    const LineCodec codec;
    const Request request{QStringLiteral("GetGeneralLogData"), {101}};
    QString error;
    // A request is the operation name and its integer arguments separated by spaces, ending in a
    // newline.
    EXPECT_EQ(codec.encodeRequest(request), QByteArray("GetGeneralLogData 101\n"));
    EXPECT_EQ(codec.decodeRequest("GetGeneralLogData 101", &error), request);

    const QList<Reply> replies = {
        Reply{Answer::yes(), Wire::recordValues(LogRecord{101, 12, 101, 1, 2011, 3, 5, 8, 5})},
        Reply{Answer::no(), {}},
        Reply{Answer::failed(QStringLiteral("disk\nfull")), {}},
    };
    for (const Reply &r : replies) {
        // A second message is appended to check that takeMessage removes exactly one line and
        // leaves the rest.
        QByteArray buffer = codec.encodeReply(r) + "TRUE\n";
        const std::optional<QByteArray> line = codec.takeMessage(buffer, &error);
        ASSERT_TRUE(line);
        EXPECT_EQ(buffer, QByteArray("TRUE\n")); // the next message stays
        // A failure text containing a newline must survive the trip, so the encoding keeps it from
        // splitting the line.
        const std::optional<Reply> back = codec.decodeReply(*line, &error);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->answer.kind(), r.answer.kind());
        EXPECT_EQ(back->values, r.values);
    }
    EXPECT_EQ(codec.decodeReply("FAILED disk\nfull", &error)->answer.error(), QStringLiteral("disk\nfull"));

    // Refused replies: an unknown word, a value that is no number, an empty line, and FAILED
    // without its separating space.
    for (const QByteArray &bad : {QByteArray("MAYBE"), QByteArray("TRUE 1 x"), QByteArray(""), QByteArray("FAILEDX")}) {
        SCOPED_TRACE(bad.constData());
        EXPECT_FALSE(codec.decodeReply(bad, &error));
    }
    // Refused requests: an empty line, a character not allowed in an operation name, and an
    // argument that is no integer.
    for (const QByteArray &bad : {QByteArray(""), QByteArray("Enable/Device 1"), QByteArray("EnableDevice 1 yes")}) {
        SCOPED_TRACE(bad.constData());
        EXPECT_FALSE(codec.decodeRequest(bad, &error));
    }
    // A line that never ends is refused once it passes the longest line.
    QByteArray endless(LineCodec::MaxLine + 1, 'x');
    error.clear();
    EXPECT_FALSE(codec.takeMessage(endless, &error));
    EXPECT_FALSE(error.isEmpty());
    // A record needs nine 32-bit values.
    LogRecord r;
    // Fewer than nine values, or a value such as 2^40 beyond 32 bits, is no record.
    EXPECT_FALSE(Wire::readRecord({1, 2, 3}, r));
    EXPECT_FALSE(Wire::readRecord({1, 2, 3, 4, 5, 6, 7, 8, 1LL << 40}, r));
}

TEST(TerminalCodec, TheServerSideRefusesUnknownOperationsAndWrongArguments)
{
    auto t = officeTerminal();
    // Refused: an unknown operation, EnableDevice with one argument or with 7 as its second, and
    // an argument beyond 32 bits.
    for (const Request &r :
         {Request{QStringLiteral("FormatDisk"), {}}, Request{QStringLiteral("EnableDevice"), {1}},
          Request{QStringLiteral("EnableDevice"), {1, 7}}, Request{QStringLiteral("ReadGeneralLogData"), {1LL << 40}}})
        EXPECT_TRUE(Wire::serve(*t, r).answer.isFailed()) << qPrintable(r.operation);
    // Refused requests never reach the terminal, so it counted no EnableDevice call.
    EXPECT_EQ(t->callCount(Op::EnableDevice), 0);
}

TEST(TerminalNetwork, ASimulatorServedOnLoopbackReadsAsTheTerminalItself)
{
    auto t = officeTerminal();
    ServedTerminal served(t);
    QString error;
    // Port 0 serves on any free loopback port.
    ASSERT_TRUE(served.start(0, &error)) << qPrintable(error);
    NetworkTerminal net;
    ASSERT_TRUE(net.SetIPAddress(QStringLiteral("127.0.0.1"), served.port()).isTrue());
    EXPECT_EQ(readOnce(net, false), (QList<qint32>{12, 112, 120, 12, 112}));
    // A read over the network moves the served terminal's mark just as a local read does.
    EXPECT_EQ(t->mark(), 5);
    EXPECT_TRUE(readOnce(net, false).isEmpty());

    net.EnableDevice(Machine, false);
    net.ReadAllGLogData(Machine);
    LogRecord r;
    ASSERT_TRUE(net.GetAllGLogData(Machine, r).isTrue());
    EXPECT_EQ(r, (LogRecord{Machine, 12, Machine, 1, 2011, 3, 5, 8, 5}));

    // A failure with its text travels as a failure.
    t->setOnline(false);
    // The offline text arrives unchanged as a failure, not as a link error.
    EXPECT_EQ(net.EnableDevice(Machine, true), Answer::failed(SimulatedTerminal::offlineText()));
    // The port may stand in the address.
    NetworkTerminal byAddress;
    // A port in the address wins over the port argument, 1 here.
    byAddress.SetIPAddress(QStringLiteral("127.0.0.1:%1").arg(served.port()), 1);
    EXPECT_EQ(byAddress.port(), served.port());
    t->setOnline(true);
    EXPECT_TRUE(byAddress.EnableDevice(Machine, false).isTrue());
    // Read as a number: leading zeros name the same port.
    NetworkTerminal padded;
    // "000" followed by the port still reads as the same number.
    ASSERT_TRUE(padded.SetIPAddress(QStringLiteral("127.0.0.1:000%1").arg(served.port()), 1).isTrue());
    EXPECT_EQ(padded.port(), served.port());
    EXPECT_TRUE(padded.EnableDevice(Machine, true).isTrue());
    // An address that does not read is no address at all.
    for (const char *bad : {"127.0.0.1:5005:1", "[::1]:70000", "127.0.0.1:0", "sim:gate"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(padded.SetIPAddress(QString::fromUtf8(bad), 5005).isFailed());
        EXPECT_TRUE(padded.EnableDevice(Machine, true).isFailed());
    }
    // A bracketed IPv6 address with a port; the host is kept without the brackets.
    ASSERT_TRUE(padded.SetIPAddress(QStringLiteral("[::1]:6000"), 1).isTrue());
    EXPECT_EQ(padded.host(), QStringLiteral("::1"));
    EXPECT_EQ(padded.port(), 6000);
}

TEST(TerminalNetwork, ASilentListenerFailsWithinTheReplyTimeOut)
{
    // The listener's queue completes the connection; nobody ever reads or answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // One run sets the reply time-out to 800 ms; the other unsets the variable to get the 5000 ms
    // default.
    for (int replyMs : {800, 0}) {
        SCOPED_TRACE(replyMs);
        NetworkTimeouts timeouts;
        std::optional<EnvGuard> setting;
        if (replyMs > 0)
            setting.emplace("HR_TERMINAL_REPLY_TIMEOUT_MS", QByteArray::number(replyMs));
        else
            setting.emplace("HR_TERMINAL_REPLY_TIMEOUT_MS", QByteArray(), true); // the default, 5 s
        // defaultOptions reads the variable when called, so it sees the guard just set.
        timeouts = defaultOptions().timeouts;
        EXPECT_EQ(timeouts.replyMs, replyMs > 0 ? replyMs : 5000);
        NetworkTerminal net(timeouts);
        net.SetIPAddress(QStringLiteral("127.0.0.1"), silent.serverPort());
        QElapsedTimer clock;
        clock.start();
        const Answer a = net.EnableDevice(Machine, false);
        const qint64 took = clock.elapsed();
        EXPECT_TRUE(a.isFailed());
        EXPECT_TRUE(a.error().contains(QStringLiteral("no answer"))) << qPrintable(a.error());
        // The failure must come after the reply time-out, allowing 50 ms early and 500 ms late.
        EXPECT_GE(took, timeouts.replyMs - 50);
        EXPECT_LE(took, timeouts.replyMs + 500);
    }
}

TEST(TerminalNetwork, ABrokenLinkOrABadReplyFailsAndNeverReadsAsNoRecordLeft)
{
    struct Case {
        const char *what;
        QList<QByteArray> replies; // to EnableDevice, ReadGeneralLogData, then the fetches
        int recordsBeforeFailure;
    };
    const QByteArray record = "TRUE 101 12 101 1 2011 3 5 8 5\n";
    // The peer answers each request line with the next scripted reply and closes once the script
    // is spent. In the first case the third fetch finds the link closed.
    const Case cases[] = {
        {"closed after two records", {"TRUE\n", "TRUE\n", record, record}, 2},
        {"a record of three values", {"TRUE\n", "TRUE\n", record, "TRUE 1 2 3\n"}, 1},
        {"an unreadable reply", {"TRUE\n", "TRUE\n", "PERHAPS\n"}, 0},
        {"a reply without its line end, then closed", {"TRUE\n", "TRUE\n", "FALSE"}, 0},
        {"an endless line", {"TRUE\n", "TRUE\n", QByteArray(LineCodec::MaxLine + 10, '7')}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer peer(c.replies);
        // Short time-outs so that a case waiting on a broken peer does not take the 5 s default.
        NetworkTimeouts quick{1000, 1500};
        NetworkTerminal net(quick);
        net.SetIPAddress(QStringLiteral("127.0.0.1"), peer.port());
        ASSERT_TRUE(net.EnableDevice(Machine, false).isTrue());
        ASSERT_TRUE(net.ReadGeneralLogData(Machine).isTrue());
        Answer last = Answer::yes();
        EXPECT_EQ(fetchAll(net, false, &last).size(), c.recordsBeforeFailure);
        // Every case ends in a failure, never False, which would read as "no record left".
        EXPECT_TRUE(last.isFailed()) << qPrintable(last.toString());
    }
}

TEST(TerminalNetwork, ARefusedConnectionFailsAtOnceAndTheNextCallConnectsAgain)
{
    quint16 port = 0;
    {
        // The probe frees its port when it goes out of scope, so a connection there is refused.
        QTcpServer probe; // a port that was free a moment ago
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    NetworkTerminal net;
    net.SetIPAddress(QStringLiteral("127.0.0.1"), port);
    QElapsedTimer clock;
    clock.start();
    const Answer a = net.EnableDevice(Machine, false);
    EXPECT_TRUE(a.isFailed());
    // A refusal fails at once instead of waiting out a time-out.
    EXPECT_LT(clock.elapsed(), 2000);
    // A blank address is refused and leaves the terminal with no address.
    EXPECT_TRUE(net.SetIPAddress(QStringLiteral("   "), 5005).isFailed());
    EXPECT_TRUE(net.EnableDevice(Machine, false).isFailed());

    auto t = officeTerminal();
    ServedTerminal served(t);
    ASSERT_TRUE(served.start(0, nullptr));
    // The same object, after its failures, connects anew once given a served port.
    net.SetIPAddress(QStringLiteral("127.0.0.1"), served.port());
    EXPECT_TRUE(net.EnableDevice(Machine, false).isTrue());
}
