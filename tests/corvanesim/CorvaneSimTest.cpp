// The simulated controls of the six device kinds over one simulated terminal: the trace each call
// leaves (and what it never shows), the operations by each kind's numbers and argument shapes,
// by-reference write-back, scripted outcomes, and which registry serves simulators at all.
#include "EnvGuard.h"
#include "SimControls.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace CorvaneSim;
using Terminals::Argument;
using Terminals::Arguments;
using Terminals::ControlPtr;
using Terminals::DispatchError;
using Terminals::EnrollData;

namespace {

// Wraps a value as a by-value argument, which the trace prints bare; the control may not write it
// back, so the caller's list keeps what was passed.
Argument val(const QVariant &v)
{
    return Argument::byValue(v);
}

// Wraps a value as a by-reference argument, which the trace prints with a leading '&'; the control
// writes results into it, and the tests read them from args[i].value after the call.
Argument ref(const QVariant &v)
{
    return Argument::byReference(v);
}

// Fills a buffer of Terminals::EnrollDataSize with seed + i, so seed 777001 gives 777001, 777002
// and so on. Different seeds give different buffers, so an equality check tells which template
// came back. The first element is the seed itself, so a leaked buffer would put the seed's digits
// into the trace text.
EnrollData fingerprint(qint32 seed)
{
    EnrollData data(Terminals::EnrollDataSize);
    for (int i = 0; i < data.size(); ++i)
        data[i] = seed + i;
    return data;
}

constexpr qint32 Secret = 987654;       // a password that must never show
constexpr qint32 TemplateSeed = 777001; // template values that must never show

// The demo's terminal: 101 with templates 0 and 1 and a password, 102 with a password, 103 with
// nothing; three attendance records and one management record.
struct Fixture {
    std::shared_ptr<Terminal> terminal = std::make_shared<Terminal>(1);
    // One trace shared by every control that control() makes, so lines() interleaves all kinds in
    // call order.
    std::shared_ptr<CallTrace> trace = std::make_shared<CallTrace>();

    // The order of addUser and punch fixes the listing order the tests expect: users 101, 102, 103
    // and records 101, 102, 101.
    Fixture()
    {
        terminal->addUser(101, 1);
        terminal->setTemplate(101, 0, fingerprint(TemplateSeed));
        terminal->setTemplate(101, 1, fingerprint(TemplateSeed + 1000));
        terminal->setPassword(101, Secret);
        terminal->addUser(102);
        terminal->setPassword(102, 4321);
        terminal->addUser(103);
        const QDate day(2024, 6, 20);
        terminal->punch(101, QDateTime(day, QTime(7, 58, 31)));
        // The extra values 15 and 1 come back in fields 4 and 5 of the second record's fetch on
        // kind 5.
        terminal->punch(102, QDateTime(day, QTime(8, 3)), 15, 1);
        terminal->punch(101, QDateTime(day, QTime(17, 30)));
        terminal->addSuperLog({1, 101, 1, 102, 1, 6, 10, QDateTime(day, QTime(7, 0))});
    }
    // Each call builds a new control over the same terminal and trace, so state the tests check
    // later, such as the connection or the mode, is read from the terminal rather than from one
    // control instance.
    ControlPtr control(int kind) { return makeControl(kind, terminal, trace); }
};

// Returns the number of a DispatchError thrown by call, or 0 when the call completes; other
// exception types pass through.
qint32 errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const DispatchError &e) {
        return e.number();
    }
    return 0;
}

// Takes the arguments by non-const reference so that by-reference writes land in the caller's
// list.
QVariant run(const ControlPtr &c, qint32 dispid, Arguments &args)
{
    return Terminals::invoke(c, dispid, args);
}

} // namespace

TEST(CorvaneSimTrace, EachCallIsTracedWithItsShapeAndNoEnrolmentDataOrPasswordEverShows)
{
    Fixture f;
    Arguments get{val(1), val(101), val(1), val(0), ref(0), ref(QVariant::fromValue(EnrollData(512))), ref(0)};
    EXPECT_TRUE(run(f.control(5), 19, get).toBool());
    Arguments pwd{val(1), val(101), val(1), val(10), ref(0), ref(QVariant::fromValue(EnrollData(512))), ref(0)};
    EXPECT_TRUE(run(f.control(5), 19, pwd).toBool());
    EXPECT_EQ(pwd[6].value.toInt(), Secret); // the host gets it, the trace does not
    // Every argument goes by reference here, the buffer and the password too; the trace still
    // hides both as "&*".
    Arguments set{ref(1), ref(104), ref(1), ref(10), ref(0), ref(QVariant::fromValue(fingerprint(TemplateSeed))), ref(Secret)};
    EXPECT_TRUE(run(f.control(2), 20, set).toBool());
    // The secret's digits go in as a by-value text; the trace shows it as "*" and the empty
    // by-reference text as "&*".
    Arguments text{ref(1), ref(101), ref(0), ref(0), ref(QString()), val(QString::number(Secret))};
    EXPECT_TRUE(run(f.control(6), 9, text).toBool());
    Arguments count{ref(1), val(QVariant::fromValue<qint16>(1))};
    EXPECT_EQ(run(f.control(6), 14, count).toInt(), 3);
    // A property write is traced as "put" with the property number in hex and no result.
    f.control(4)->putProperty(0x68030001, ref(true));
    f.control(1)->getProperty(2);
    Arguments open{ref(3)};
    // A call by name is traced under its name rather than a number.
    Terminals::invokeByName(f.control(3), QStringLiteral("OpenCommPort"), open);
    Arguments none;
    // An unknown number on kind 5 raises MemberNotFound, and the trace records it as "error 438"
    // with empty arguments.
    EXPECT_EQ(errorOf([&] { run(f.control(5), 99, none); }), DispatchError::MemberNotFound);

    // lines(true) prefixes each line with the kind and appends the result; compare lines(5) below,
    // which keeps only kind 5, drops the prefix and omits results.
    EXPECT_EQ(f.trace->lines(true), (QStringList{
                                        "5:19(1, 101, 1, 0, &0, &*, &*) -> True",
                                        "5:19(1, 101, 1, 10, &0, &*, &*) -> True",
                                        "2:20(&1, &104, &1, &10, &0, &*, &*) -> True",
                                        "6:9(&1, &101, &0, &0, &*, *) -> True",
                                        "6:14(&1, 1) -> 3",
                                        "4:put 0x68030001=&True -> (none)",
                                        "1:get 2 -> False",
                                        "3:OpenCommPort(&3) -> True",
                                        "5:99() -> error 438",
                                    }));
    // count(kind, dispid) counts both reads through number 19, whatever their backup number.
    EXPECT_EQ(f.trace->count(5, 19), 2);
    EXPECT_EQ(f.trace->count(3, QStringLiteral("OpenCommPort")), 1);
    // The joined text is searched for the digits of both values; with fingerprint's first element
    // equal to its seed, a buffer shown in the trace would be caught here.
    const QString all = f.trace->lines(true).join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QString::number(Secret)));
    EXPECT_FALSE(all.contains(QString::number(TemplateSeed)));
    // Beyond the text, a hidden argument must hold no valid value at all, so the record never
    // keeps the secret in memory.
    for (const CallRecord &r : f.trace->records())
        for (const CallRecord::Arg &a : r.args)
            EXPECT_FALSE(a.hidden && a.value.isValid()) << r.text().toStdString();
}

TEST(CorvaneSimTrace, ALimitedTraceKeepsTheLastCalls)
{
    Fixture f;
    f.trace->setLimit(3);
    const ControlPtr zk = f.control(5);
    // Ten calls on number 7 that differ only in their argument m; the outcome is not checked, only
    // which calls the limit keeps.
    for (qint32 m = 1; m <= 10; ++m) {
        Arguments read{val(m)};
        run(zk, 7, read);
    }
    // With a limit of 3 the oldest seven records are dropped and only calls 8, 9 and 10 remain.
    EXPECT_EQ(f.trace->size(), 3);
    EXPECT_EQ(f.trace->lines(5), (QStringList{"7(8)", "7(9)", "7(10)"}));
}

// Each kind reads the clock under its own number and writes only the arguments passed by reference.
TEST(CorvaneSimFaces, DeviceTimeByEachKindsNumberWritesOnlyByReferenceArguments)
{
    struct Row {
        int kind;
        qint32 dispid;
    };
    // Kind 4 reads the clock through a different number; kind 6 is not in this table.
    for (const Row row : {Row{1, 21}, Row{2, 21}, Row{3, 21}, Row{4, 0x60030011}, Row{5, 21}}) {
        Fixture f;
        f.terminal->setClock(QDateTime(QDate(2024, 6, 23), QTime(14, 5))); // a Sunday
        // Seeds chosen to show writes: the fourth argument goes by value and must stay 0 although
        // the clock's day is 23, and the last, seeded with -1, must come back overwritten.
        Arguments args{val(1), ref(0), ref(0), val(0), ref(0), ref(0), ref(-1)};
        EXPECT_TRUE(run(f.control(row.kind), row.dispid, args).toBool()) << row.kind;
        QList<int> got;
        for (const Argument &a : args)
            got.append(a.value.toInt());
        // The leading 1 and the 0 passed by value come back unchanged; the references receive
        // 2024, 6, 14, 5 and 0.
        EXPECT_EQ(got, (QList<int>{1, 2024, 6, 0, 14, 5, 0})) << row.kind;
    }
}

TEST(CorvaneSimFaces, UserListByPersonOnKind5ByEnrolmentElsewhere)
{
    Fixture f;
    // Kind 5: one entry a user, the user without enrolment included.
    Arguments read{val(1)};
    // Number 27 prepares the list, then 28 is called until it returns false, each time writing one
    // user number into u[1].
    EXPECT_TRUE(run(f.control(5), 27, read).toBool());
    QList<qint32> people;
    for (;;) {
        Arguments u{val(1), ref(0), ref(0), ref(0), ref(0), ref(0)};
        if (!run(f.control(5), 28, u).toBool())
            break;
        people.append(u[1].value.toInt());
    }
    EXPECT_EQ(people, (QList<qint32>{101, 102, 103}));

    // Kind 4: one entry a template or password.
    const ControlPtr lorn = f.control(4);
    // Kind 4 uses its own pair of numbers for the same prepare-then-walk pattern, with u[1] the
    // user and u[3] the backup number.
    EXPECT_TRUE(run(lorn, 0x6003000A, read).toBool());
    QStringList entries;
    for (;;) {
        Arguments u{ref(1), ref(0), ref(0), ref(0), ref(0), ref(0)};
        if (!run(lorn, 0x6003000B, u).toBool())
            break;
        entries.append(QStringLiteral("%1/%2").arg(u[1].value.toInt()).arg(u[3].value.toInt()));
    }
    // User 103 has nothing enrolled and does not appear; each template and each password of the
    // other users is its own entry.
    EXPECT_EQ(entries, (QStringList{"101/0", "101/1", "101/10", "102/10"}));

    // Kind 6: the read answers the count, the walk goes by index.
    const ControlPtr bflex = f.control(6);
    Arguments count{ref(1)};
    // The count is the four entries that kind 4 listed.
    EXPECT_EQ(run(bflex, 1, count).toInt(), 4);
    // The walk index starts at 1: index 3 is the third entry, 101 with backup 10, and index 5 is
    // past the four entries, so it fails.
    Arguments third{ref(3), ref(0), ref(0), ref(0)};
    EXPECT_TRUE(run(bflex, 2, third).toBool());
    EXPECT_EQ(third[1].value.toInt(), 101);
    EXPECT_EQ(third[3].value.toInt(), 10);
    Arguments fifth{ref(5), ref(0), ref(0), ref(0)};
    EXPECT_FALSE(run(bflex, 2, fifth).toBool());
}

TEST(CorvaneSimFaces, EnrolmentProbesAndDeletesLeaveUsersAsTheHubExpects)
{
    Fixture f;
    const ControlPtr zk = f.control(5);
    QList<qint32> found;
    // Probes backups 0 to 10 for user 101; only the two templates and the password answer true.
    for (qint32 b = 0; b <= 10; ++b) {
        // The password reference is seeded with -7, so a write to it during a template probe would
        // show.
        Arguments probe{val(1), val(101), val(1), val(b), ref(0), ref(QVariant::fromValue(EnrollData(512))), ref(-7)};
        if (run(zk, 19, probe).toBool())
            found.append(b);
        // A template leaves the password argument alone; the password leaves the buffer alone.
        if (b == 0) {
            EXPECT_EQ(probe[6].value.toInt(), -7);
            EXPECT_EQ(Terminals::Variant::toEnrollData(probe[5].value), fingerprint(TemplateSeed));
        }
        if (b == 10) {
            EXPECT_EQ(Terminals::Variant::toEnrollData(probe[5].value), EnrollData(512));
        }
    }
    EXPECT_EQ(found, (QList<qint32>{0, 1, 10}));

    struct Row {
        qint32 enroll, backup;
        bool result;
        QList<qint32> usersAfter;
    };
    // The rows run in order, each on what the previous ones left: 102/0 removes 102 once its
    // password is gone although it has no template 0, and 101/12 removes 101 while it still has
    // template 1 and its password.
    const Row rows[] = {
        {101, 5, false, {101, 102, 103}}, // no template 5
        {101, 0, true, {101, 102, 103}},
        {103, 0, true, {101, 102}},  // nothing enrolled: the user goes
        {102, 10, true, {101, 102}}, // the password goes, the user stays until deleted
        {102, 0, true, {101}},
        {999, 0, false, {101}},
        {101, 12, true, {}},
    };
    for (const Row &row : rows) {
        Arguments del{val(1), val(row.enroll), val(1), val(row.backup)};
        EXPECT_EQ(run(zk, 4, del).toBool(), row.result) << row.enroll << "/" << row.backup;
        EXPECT_EQ(f.terminal->userNumbers(), row.usersAfter) << row.enroll << "/" << row.backup;
    }
}

TEST(CorvaneSimFaces, AttendanceLogFollowsTheReadMarkAndClears)
{
    Fixture f;
    const ControlPtr zk = f.control(5);
    // Runs the read with number read, then the fetch with number get until it fails, collecting
    // the user number written to a[2].
    auto fetchAll = [&](qint32 read, qint32 get) {
        Arguments r{val(1)};
        QList<qint32> got;
        if (!run(zk, read, r).toBool())
            return got;
        for (;;) {
            Arguments a{val(1), ref(0), ref(0), ref(0), ref(0), ref(0), ref(0), ref(0), ref(0), ref(0), ref(0)};
            if (!run(zk, get, a).toBool())
                return got;
            got.append(a[2].value.toInt());
            // The second record is 102's 08:03 punch: fields 4 and 5 carry the 15 and 1 it was
            // punched with, fields 9 and 10 the hour and minute.
            if (got.size() == 2) {
                EXPECT_EQ((QList<int>{a[4].value.toInt(), a[5].value.toInt(), a[9].value.toInt(), a[10].value.toInt()}),
                          (QList<int>{15, 1, 8, 3}));
            }
        }
    };
    // Without the read mark every read delivers all records and nothing is marked.
    EXPECT_EQ(fetchAll(7, 22), (QList<qint32>{101, 102, 101}));
    EXPECT_EQ(f.terminal->mark(), 0);
    // With property 1 set on kind 5, a read delivers only records past the terminal's mark and
    // moves the mark to the end, here 3.
    zk->putProperty(1, val(true));
    EXPECT_EQ(fetchAll(7, 22), (QList<qint32>{101, 102, 101}));
    EXPECT_EQ(f.terminal->mark(), 3);
    EXPECT_EQ(fetchAll(7, 22), QList<qint32>());
    // A new record after the mark is the only one the next marked read delivers.
    f.terminal->punch(102, QDateTime(QDate(2024, 6, 20), QTime(18, 0)));
    EXPECT_EQ(fetchAll(7, 22), QList<qint32>{102});
    EXPECT_EQ(fetchAll(8, 25), (QList<qint32>{101, 102, 101, 102})); // all, whatever the mark
    Arguments clear{val(1)};
    EXPECT_TRUE(run(zk, 36, clear).toBool());
    EXPECT_TRUE(f.terminal->logs().isEmpty());

    // Kind 6 reads new records by count (a 16-bit flag 1) and fetches by index.
    Fixture g;
    const ControlPtr bflex = g.control(6);
    // Kind 6 answers the count of new records directly and moves the mark to 3 even though no
    // property was set.
    Arguments read{ref(1), val(QVariant::fromValue<qint16>(1))};
    EXPECT_EQ(run(bflex, 14, read).toInt(), 3);
    // The index starts at 1, so index 2 is 102's 08:03 record and index 4 is past the three
    // records.
    Arguments second{ref(1), ref(2), ref(0), ref(QDateTime())};
    EXPECT_TRUE(run(bflex, 15, second).toBool());
    EXPECT_EQ(second[2].value.toInt(), 102);
    EXPECT_EQ(second[3].value.toDateTime(), QDateTime(QDate(2024, 6, 20), QTime(8, 3)));
    Arguments past{ref(1), ref(4), ref(0), ref(QDateTime())};
    EXPECT_FALSE(run(bflex, 15, past).toBool());
    EXPECT_EQ(g.terminal->mark(), 3);
}

TEST(CorvaneSimFaces, ConnectionsByEachKindsOwnCalls)
{
    Fixture f;
    struct Row {
        const char *what;
        std::function<QVariant()> call;
        bool result;
        QString connection;
    };
    const ControlPtr zk = f.control(5), bflex = f.control(6), fk303 = f.control(3);
    // The rows run in order on one terminal, so each expected connection is what the earlier rows
    // left.
    const Row rows[] = {
        {"kind 5 serial",
         [&] {
             // The first argument picks the port, so 2 gives COM2.
             Arguments a{val(2), val(1), val(9600)};
             return run(zk, 38, a);
         },
         true, "serial COM2 9600"},
        {"kind 5 ends",
         [&] {
             // Ending returns no value, so the row turns isValid() into its result, false, and the
             // connection becomes empty.
             Arguments a;
             return QVariant(run(zk, 40, a).isValid());
         },
         false, ""},
        {"kind 5 serial without speed",
         [&] {
             Arguments a{val(2), val(1), val(0)};
             return run(zk, 38, a);
         },
         false, ""},
        {"kind 5 network",
         [&] {
             Arguments a{val(QStringLiteral("127.0.0.1")), val(4370)};
             return run(zk, 39, a);
         },
         true, "network 127.0.0.1:4370"},
        {"kind 6 serial without speed",
         [&] {
             // A failed open leaves the existing network connection in place rather than closing
             // it.
             Arguments a{val(QStringLiteral("Com1")), ref(0)};
             return run(bflex, 11, a);
         },
         false, "network 127.0.0.1:4370"},
        {"kind 6 serial",
         [&] {
             // The port name "Com1" is stored upper-cased as COM1, and the speed comes from the
             // by-reference argument.
             Arguments a{val(QStringLiteral("Com1")), ref(19200)};
             return run(bflex, 11, a);
         },
         true, "serial COM1 19200"},
        {"kind 6 network",
         [&] {
             // Kind 6 network open takes only the address; the port 5005 comes from the control.
             Arguments a{ref(QStringLiteral("127.0.0.1"))};
             return run(bflex, 18, a);
         },
         true, "network 127.0.0.1:5005"},
        {"kind 3 by name",
         [&] {
             // Kind 3 opens by name with only the port; the speed 9600 is not passed in.
             Arguments a{ref(4)};
             return Terminals::invokeByName(fk303, QStringLiteral("OpenCommPort"), a);
         },
         true, "serial COM4 9600"},
        {"kind 3 closes",
         [&] {
             Arguments a;
             return Terminals::invokeByName(fk303, QStringLiteral("CloseCommPort"), a);
         },
         true, ""},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(Terminals::Variant::toBool(row.call()), row.result) << row.what;
        EXPECT_EQ(f.terminal->connection(), row.connection) << row.what;
    }
    // Kinds 2 and 4 take an address by reference; kind 4 also a connection mode.
    Arguments address{ref(QStringLiteral("127.0.0.1")), ref(5005)};
    EXPECT_TRUE(run(f.control(2), 31, address).toBool());
    EXPECT_EQ(f.terminal->address() + QLatin1Char(':') + QString::number(f.terminal->port()), QStringLiteral("127.0.0.1:5005"));
    Arguments mode{ref(2)};
    EXPECT_TRUE(run(f.control(4), 0x60030003, mode).toBool());
    // A second control instance reads back the mode the first one set.
    Arguments modeBack{ref(0)};
    EXPECT_TRUE(run(f.control(4), 0x60030004, modeBack).toBool());
    EXPECT_EQ(modeBack[0].value.toInt(), 2);

    // The machine number a kind-5 network open asks for (information 2).
    Arguments info{val(1), val(2), ref(0)};
    EXPECT_TRUE(run(zk, 12, info).toBool());
    EXPECT_EQ(info[2].value.toInt(), 1);
}

TEST(CorvaneSimFaces, WrongCallsRaiseTheLayersErrors)
{
    Fixture f;
    struct Row {
        const char *what;
        int kind;
        qint32 dispid;
        Arguments args;
        qint32 error;
    };
    // Each row names the error the dispatch layer raises: 70000 exceeds the 16-bit maximum of
    // 32767, a by-reference 7 where a buffer is expected is a type mismatch, and kind 5's number
    // 27 needs one argument.
    const Row rows[] = {
        {"kind 1 has no network connect", 1, 39, {val(QStringLiteral("127.0.0.1")), val(4370)}, DispatchError::MemberNotFound},
        {"kind 4 has no fetch of all records", 4, 0x60030009, {}, DispatchError::MemberNotFound},
        {"too few arguments", 5, 27, {}, DispatchError::BadArgumentCount},
        {"a machine number that is no number", 2, 27, {val(QStringLiteral("one"))}, DispatchError::TypeMismatch},
        {"enrolment data that is no buffer",
         5,
         20,
         {val(1), val(105), val(1), val(0), val(0), ref(7), val(0)},
         DispatchError::TypeMismatch},
        {"a status code beyond 16 bits on kind 6's log read", 6, 14, {ref(1), val(70000)}, DispatchError::Overflow},
    };
    for (const Row &row : rows) {
        // Copied because the rows are const while run needs a writable argument list.
        Arguments args = row.args;
        EXPECT_EQ(errorOf([&] { run(f.control(row.kind), row.dispid, args); }), row.error) << row.what;
    }
    // Lookup by name fails the same way as lookup by number: kind 5 has no OpenCommPort.
    EXPECT_EQ(errorOf([&] {
                  Arguments a{ref(1)};
                  Terminals::invokeByName(f.control(5), QStringLiteral("OpenCommPort"), a);
              }),
              DispatchError::MemberNotFound);
    // Property 1 exists on kind 5 but not on kind 6.
    EXPECT_EQ(errorOf([&] { f.control(6)->getProperty(1); }), DispatchError::MemberNotFound);
}

TEST(CorvaneSimTerminal, ScriptedCallsEndFalseOrRaiseAndAreCounted)
{
    Fixture f;
    // The second argument is the 1-based call number the outcome applies to: call 1 returns false
    // leaving code -2, call 2 runs normally and call 3 raises.
    f.terminal->scriptCall(Op::ReadAllUserID, 1, Outcome::no(-2));
    f.terminal->scriptCall(Op::ReadAllUserID, 3, Outcome::error(DispatchError(-2147023174, "The RPC server is unavailable")));
    const ControlPtr zk = f.control(5);
    Arguments read{val(1)};
    EXPECT_FALSE(run(zk, 27, read).toBool());
    Arguments code{ref(0)};
    // Kind 1's number 18 writes the last error code into its reference, here the -2 from the
    // scripted first call.
    run(f.control(1), 18, code);
    EXPECT_EQ(code[0].value.toInt(), -2);
    EXPECT_TRUE(run(zk, 27, read).toBool());
    try {
        run(zk, 27, read);
        ADD_FAILURE() << "no error";
    } catch (const DispatchError &e) {
        EXPECT_EQ(e.number(), -2147023174);
        EXPECT_EQ(e.text(), QStringLiteral("The RPC server is unavailable"));
    }
    // The count includes the failed and the raising calls.
    EXPECT_EQ(f.terminal->callCount(Op::ReadAllUserID), 3);
    EXPECT_EQ(f.trace->lines(5, true).last(), QStringLiteral("27(1) -> error -2147023174"));

    // Every call: a terminal that never lets itself be enabled.
    f.terminal->scriptCall(Op::EnableDevice, 0, Outcome::no());
    for (int i = 0; i < 3; ++i) {
        Arguments e{ref(1), ref(false)};
        // Each attempt to pass false fails under the script, so the device stays enabled.
        EXPECT_FALSE(run(f.control(2), 10, e).toBool());
    }
    EXPECT_TRUE(f.terminal->isDeviceEnabled());

    // Forced True: a count read answers the value, a fetch past the end an empty record.
    f.terminal->scriptCall(Op::ReadGeneralLogData, 0, Outcome::yes(7));
    f.terminal->scriptCall(Op::GetGeneralLogData, 0, Outcome::yes());
    Arguments read6{ref(1), val(QVariant::fromValue<qint16>(1))};
    EXPECT_EQ(run(f.control(6), 14, read6).toInt(), 7);
    Arguments fetch{ref(1), ref(8), ref(-1), ref(QDateTime())};
    EXPECT_TRUE(run(f.control(6), 15, fetch).toBool());
    // A forced fetch past the end writes an empty record: the user reference seeded with -1
    // becomes 0.
    EXPECT_EQ(fetch[2].value.toInt(), 0);
    // Forced outcomes leave the mark at 0, unlike the real read above, which moved it to 3.
    EXPECT_EQ(f.terminal->mark(), 0);

    // After resetCounts the same call succeeds, so the every-call script set above no longer
    // applies.
    f.terminal->resetCounts();
    Arguments e{ref(1), ref(false)};
    EXPECT_TRUE(run(f.control(2), 10, e).toBool());
    EXPECT_FALSE(f.terminal->isDeviceEnabled());
}

TEST(CorvaneSimTerminal, StatusSettingsAndClock)
{
    Fixture f;
    struct Row {
        int kind;
        qint32 dispid;
        qint32 status;
        bool result;
        qint32 value;
    };
    // Worked against the fixture: three users, two templates of 101, passwords of 101 and 102,
    // three attendance records; unknown codes fail.
    const Row rows[] = {
        {5, 11, 2, true, 3},                                 // users
        {1, 11, 3, true, 2},                                 // templates
        {4, 0x6003000F, 4, true, 2},                         // passwords
        {5, 11, 6, true, 3},                                 // attendance records
        {5, 11, 99, false, -1},      {6, 7, 2, true, 50000}, // kind 6's code 2 is the user capacity
        {6, 7, 12, false, -1},
    };
    for (const Row &row : rows) {
        // The value reference is seeded with -1, so a failing status read shows that it stays
        // untouched.
        Arguments a{ref(1), ref(row.status), ref(-1)};
        EXPECT_EQ(run(f.control(row.kind), row.dispid, a).toBool(), row.result) << row.kind << "/" << row.status;
        EXPECT_EQ(a[2].value.toInt(), row.value) << row.kind << "/" << row.status;
        EXPECT_EQ(a[1].value.toInt(), row.status); // the code itself is never changed
    }
    Arguments set{val(1), val(4), val(30)};
    EXPECT_TRUE(run(f.control(2), 13, set).toBool());
    EXPECT_EQ(f.terminal->info(4), 30);

    const QDateTime host(QDate(2025, 1, 2), QTime(9, 15));
    // Kind 5's number 14 copies the injected host time into the terminal clock, while kind 6's
    // number 4 sets the clock to the time it is given.
    f.terminal->setHostClock([host] { return host; });
    Arguments now{val(1)};
    EXPECT_TRUE(run(f.control(5), 14, now).toBool());
    EXPECT_EQ(f.terminal->clock(), host);
    const QDateTime given(QDate(2025, 3, 4), QTime(10, 0));
    Arguments kind6{ref(1), val(given)};
    EXPECT_TRUE(run(f.control(6), 4, kind6).toBool());
    EXPECT_EQ(f.terminal->clock(), given);
}

TEST(CorvaneSimRegistry, SimulatorsAreServedOnlyWhenAsked)
{
    // An empty directory for the drivers variable, so whatever the registry serves comes from
    // simulation alone.
    QTemporaryDir noDrivers;
    const EnvGuard drivers("HR_TERMINAL_DRIVERS", noDrivers.path().toUtf8());
    {
        // With simulation switched off, the registry lists no ids and create returns null.
        const EnvGuard off("CORVANE_SIMULATE", {}, true);
        const auto registry = defaultRegistry();
        EXPECT_TRUE(registry.progIds().isEmpty());
        EXPECT_EQ(registry.create(QStringLiteral("zkemkeeperCtl.CZKEM")), nullptr);
    }
    const EnvGuard on("CORVANE_SIMULATE", "1");
    const auto registry = defaultRegistry();
    for (int kind = 1; kind <= 6; ++kind) {
        const ControlPtr c = registry.create(progIdOfKind(kind));
        ASSERT_NE(c, nullptr) << kind;
        EXPECT_EQ(c->progId(), progIdOfKind(kind));
        // Lookup of the kind ignores case, since the upper-cased id still maps back to its kind;
        // an id of no kind gives 0.
        EXPECT_EQ(kindOfProgId(c->progId().toUpper()), kind);
    }
    EXPECT_EQ(kindOfProgId(QStringLiteral("Corvane.Corvane")), 0);
}
