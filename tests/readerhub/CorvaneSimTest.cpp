// The control on the simulated terminal controls: every terminal operation through the dispatch
// surface on every kind that forwards it, with the outputs the simulator gives; and a form saved
// with kind 5 loaded through QUiLoader.
#include "CorvaneFixture.h"
#include "CorvaneWidget.h"
#include "EnvGuard.h"
#include "SimControls.h"

#include <QBuffer>
#include <QFile>
#include <QUiLoader>

using namespace ReaderHub;
using Terminals::Argument;
using Terminals::Arguments;
using Terminals::EnrollData;

namespace {

// The terminal's starting clock, which GetDeviceTime reads back.
const QDateTime TerminalClock(QDate(2024, 6, 20), QTime(8, 0));
// What the host clock hook returns. SetDeviceTime must leave the terminal clock equal to this
// value.
const QDateTime HostClock(QDate(2025, 1, 2), QTime(3, 4));

// User 101 has templates 0 and 1, whose data starts with 11 and 12, and password 4711. User 102
// has only password 815, and 103 has nothing. There are two punches, 101's at 7:52 and 102's at
// 7:58, and a single super log. The row checks below expect these values.
void loadFixture(CorvaneSim::Terminal &t)
{
    t.addUser(101, 0);
    t.setTemplate(101, 0, EnrollData(Terminals::EnrollDataSize, 11));
    t.setTemplate(101, 1, EnrollData(Terminals::EnrollDataSize, 12));
    t.setPassword(101, 4711);
    t.addUser(102, 0);
    t.setPassword(102, 815);
    t.addUser(103, 0);
    t.setClock(TerminalClock);
    t.setHostClock([] { return HostClock; });
    t.punch(101, QDateTime(QDate(2024, 6, 20), QTime(7, 52)));
    t.punch(102, QDateTime(QDate(2024, 6, 20), QTime(7, 58)));
    CorvaneSim::SuperLog s;
    s.sEnrollNumber = 101;
    s.gEnrollNumber = 102;
    s.manipulation = 3;
    s.time = QDateTime(QDate(2024, 6, 19), QTime(18, 0));
    t.addSuperLog(s);
}

// A member's arguments by name; all passed by reference.
using Named = QList<std::pair<const char *, QVariant>>;

// Keeps the order of the names. The names are only used afterwards, by valueOf, to find an output
// by its position.
Arguments toArguments(const Named &named)
{
    Arguments out;
    for (const auto &[name, value] : named)
        out << Argument::byReference(value);
    return out;
}

// A name's position in the list is its argument's position. The first match wins, and an absent
// name gives an invalid QVariant.
QVariant valueOf(const Named &named, const Arguments &args, const char *name)
{
    for (qsizetype i = 0; i < named.size(); ++i)
        if (QLatin1String(named.at(i).first) == QLatin1String(name))
            return args.at(i).value;
    return QVariant();
}

Named logArgs()
{
    return {{"dwMachineNumber", 1}, {"dwGLogID", 1}, {"dwTMachineNumber", 0}, {"dwEnrollNumber", 0}, {"dwEMachineNumber", 0},
            {"dwVerifyMode", 0},    {"dwYear", 0},   {"dwMonth", 0},          {"dwDay", 0},          {"dwHour", 0},
            {"dwMinute", 0}};
}

// Removing index 1 drops dwGLogID, which the walk over all records does not take.
Named allLogArgs()
{
    Named n = logArgs();
    n.removeAt(1); // no dwGLogID
    return n;
}

Named superArgs()
{
    return {{"dwMachineNumber", 1}, {"dwTMachineNumber", 0}, {"dwSEnrollNumber", 0}, {"dwSMachineNumber", 0},
            {"dwGEnrollNumber", 0}, {"dwGMachineNumber", 0}, {"dwManipulation", 0},  {"dwBackupNumber", 0},
            {"dwYear", 0},          {"dwMonth", 0},          {"dwDay", 0},           {"dwHour", 0},
            {"dwMinute", 0}};
}

// A zero-filled enrolment buffer of the standard size, followed by an empty string.
Named enrolArgs(qint32 enroll, qint32 backup, qint32 password = 0)
{
    return {{"dwMachineNumber", 1},         {"dwEnrollNumber", enroll},
            {"dwEMachineNumber", 1},        {"dwBackupNumber", backup},
            {"dwMachinePrivilege", 0},      {"dwEnrollData", QVariant::fromValue(EnrollData(Terminals::EnrollDataSize, 0))},
            {"dwEnrollDataStr", QString()}, {"dwPassWord", password}};
}

struct SimRow {
    const char *member;
    QList<int> kinds;    // the kinds that forward it
    const char *prelude; // a member called first with the same machine number (nullptr: none)
    // The arguments in the member's parameter order.
    Named args;
    // Checks on the outputs and the terminal after the call.
    std::function<void(int kind, const Arguments &, CorvaneSim::Terminal &)> check;
};

// The kinds lists here total 89 calls, the number that the test checks.
QList<SimRow> simRows()
{
    // Reads an output back by parameter name as an int.
    auto outInt = [](const Named &n, const Arguments &a, const char *name) { return valueOf(n, a, name).toInt(); };
    const Named log = logArgs(), allLog = allLogArgs(), super = superArgs();
    const Named time = {{"dwMachineNumber", 1}, {"dwYear", 0},   {"dwMonth", 0},    {"dwDay", 0},
                        {"dwHour", 0},          {"dwMinute", 0}, {"dwDayOfWeek", 0}};
    const Named users = {{"dwId", 1},           {"dwMachineNumber", 1},    {"dwEnrollNumber", 0}, {"dwEMachineNumber", 0},
                         {"dwBackupNumber", 0}, {"dwMachinePrivilege", 0}, {"dwEnable", 0}};
    const Named getEnrol = enrolArgs(101, 0);
    // PowerOnAllDevice has PowerOffDevice as its prelude, so that the terminal is off before the
    // check that it is on.
    return {
        {"GetEnrollData",
         {1, 2, 4, 5, 6},
         nullptr,
         getEnrol,
         [=](int kind, const Arguments &a, CorvaneSim::Terminal &) {
             // Kind 6 returns the data as a string in dwEnrollDataStr. The other kinds fill the
             // buffer, whose first value 11 comes from 101's template 0.
             if (kind == 6) {
                 EXPECT_FALSE(valueOf(getEnrol, a, "dwEnrollDataStr").toString().isEmpty());
             } else {
                 EXPECT_EQ(valueOf(getEnrol, a, "dwEnrollData").value<EnrollData>().value(0), 11);
             }
         }},
        {"SetEnrollData",
         {1, 2, 4, 5, 6},
         nullptr,
         enrolArgs(104, 10, 99),
         [](int, const Arguments &, CorvaneSim::Terminal &t) {
             // Writing backup 10 creates user 104 with password 99.
             ASSERT_TRUE(t.user(104).has_value());
             EXPECT_EQ(t.user(104)->password, std::optional<qint32>(99));
         }},
        {"DeleteEnrollData",
         {1, 2, 4, 5, 6},
         nullptr,
         {{"dwMachineNumber", 1}, {"dwEnrollNumber", 102}, {"dwEMachineNumber", 1}, {"dwBackupNumber", 10}},
         [](int, const Arguments &, CorvaneSim::Terminal &t) { EXPECT_FALSE(t.user(102) && t.user(102)->password); }},
        {"ReadSuperLogData", {1, 2, 5}, nullptr, {{"dwMachineNumber", 1}}, nullptr},
        {"GetSuperLogData",
         {1, 2, 5},
         "ReadSuperLogData",
         super,
         [=](int, const Arguments &a, CorvaneSim::Terminal &) {
             // These are the values of the fixture's single super log: 101, 102 and 18:00.
             EXPECT_EQ(outInt(super, a, "dwSEnrollNumber"), 101);
             EXPECT_EQ(outInt(super, a, "dwGEnrollNumber"), 102);
             EXPECT_EQ(outInt(super, a, "dwHour"), 18);
         }},
        {"ReadGeneralLogData", {1, 2, 4, 5, 6}, nullptr, {{"dwMachineNumber", 1}}, nullptr},
        {"GetGeneralLogData",
         {1, 2, 4, 5, 6},
         "ReadGeneralLogData",
         log,
         [=](int, const Arguments &a, CorvaneSim::Terminal &) {
             // The first general record is 101's 7:52 punch.
             EXPECT_EQ(outInt(log, a, "dwEnrollNumber"), 101);
             EXPECT_EQ(outInt(log, a, "dwHour"), 7);
             EXPECT_EQ(outInt(log, a, "dwMinute"), 52);
         }},
        {"ReadAllSLogData", {1, 2, 5}, nullptr, {{"dwMachineNumber", 1}}, nullptr},
        {"GetAllSLogData",
         {1, 2, 5},
         "ReadAllSLogData",
         super,
         [=](int, const Arguments &a, CorvaneSim::Terminal &) { EXPECT_EQ(outInt(super, a, "dwSEnrollNumber"), 101); }},
        {"ReadAllGLogData", {1, 2, 4, 5}, nullptr, {{"dwMachineNumber", 1}}, nullptr},
        {"GetAllGLogData",
         {1, 2, 5},
         "ReadAllGLogData",
         allLog,
         [=](int, const Arguments &a, CorvaneSim::Terminal &) { EXPECT_EQ(outInt(allLog, a, "dwEnrollNumber"), 101); }},
        {"GetDeviceStatus", {1, 2, 4, 5, 6}, nullptr, {{"dwMachineNumber", 1}, {"dwStatus", 8}, {"dwValue", -1}}, nullptr},
        {"GetDeviceInfo", {1, 2, 5}, nullptr, {{"dwMachineNumber", 1}, {"dwInfo", 2}, {"dwValue", -1}}, nullptr},
        {"SetDeviceInfo",
         {1, 2, 5},
         nullptr,
         {{"dwMachineNumber", 1}, {"dwInfo", 7}, {"dwValue", 42}},
         [](int, const Arguments &, CorvaneSim::Terminal &t) { EXPECT_EQ(t.info(7), 42); }},
        {"EnableUser",
         {1, 2, 5},
         nullptr,
         {{"dwMachineNumber", 1}, {"dwEnrollNumber", 101}, {"dwEMachineNumber", 1}, {"dwBackupNumber", 0}, {"bFlag", false}},
         [](int, const Arguments &, CorvaneSim::Terminal &t) { EXPECT_FALSE(t.user(101)->enabled); }},
        {"GetDeviceTime",
         {1, 2, 4, 5},
         nullptr,
         time,
         [=](int, const Arguments &a, CorvaneSim::Terminal &) {
             // 2024-06-20 at 8:00 is TerminalClock, not the host's clock.
             EXPECT_EQ(outInt(time, a, "dwYear"), 2024);
             EXPECT_EQ(outInt(time, a, "dwMonth"), 6);
             EXPECT_EQ(outInt(time, a, "dwDay"), 20);
             EXPECT_EQ(outInt(time, a, "dwHour"), 8);
         }},
        {"SetDeviceTime",
         {1, 2, 4, 5, 6},
         nullptr,
         {{"dwMachineNumber", 1}},
         [](int, const Arguments &, CorvaneSim::Terminal &t) { EXPECT_EQ(t.clock(), HostClock); }},
        {"PowerOffDevice",
         {1, 2, 5},
         nullptr,
         {{"dwMachineNumber", 1}},
         [](int, const Arguments &, CorvaneSim::Terminal &t) { EXPECT_FALSE(t.isPoweredOn()); }},
        {"PowerOnAllDevice",
         {1, 2, 5},
         "PowerOffDevice",
         {},
         [](int, const Arguments &, CorvaneSim::Terminal &t) { EXPECT_TRUE(t.isPoweredOn()); }},
        {"ModifyPrivilege",
         {1, 2, 4, 5},
         nullptr,
         {{"dwMachineNumber", 1},
          {"dwEnrollNumber", 101},
          {"dwEMachineNumber", 1},
          {"dwBackupNumber", 0},
          {"dwMachinePrivilege", 3}},
         [](int, const Arguments &, CorvaneSim::Terminal &t) { EXPECT_EQ(t.user(101)->privilege, 3); }},
        {"ReadAllUserID", {1, 2, 4, 5, 6}, nullptr, {{"dwMachineNumber", 1}}, nullptr},
        {"GetAllUserID",
         {1, 2, 4, 5, 6},
         "ReadAllUserID",
         users,
         [=](int, const Arguments &a, CorvaneSim::Terminal &) { EXPECT_EQ(outInt(users, a, "dwEnrollNumber"), 101); }},
        {"GetLastError", {1, 2}, nullptr, {{"dwErrorCode", -1}}, nullptr},
    };
}

} // namespace

TEST(CorvaneOnSimulators, EveryOperationReachesTheSimulatorOnEveryKindThatForwardsIt)
{
    int calls = 0;
    QSet<QString> members;
    for (const SimRow &row : simRows()) {
        members.insert(QLatin1String(row.member));
        for (int kind : row.kinds) {
            SCOPED_TRACE(QStringLiteral("kind %1 %2").arg(kind).arg(QLatin1String(row.member)).toStdString());
            // Each case gets a fresh terminal and fresh shared state, so a change made by one row
            // cannot affect the next.
            Corvane::resetSharedState();
            auto terminal = std::make_shared<CorvaneSim::Terminal>();
            loadFixture(*terminal);
            auto trace = std::make_shared<CorvaneSim::CallTrace>();
            const Terminals::ControlRegistry registry = CorvaneSim::simulatorRegistry(terminal, trace);
            CorvaneHooks hooks;
            hooks.ports = std::make_shared<FakePorts>();
            hooks.clock = [] { return HostClock; };
            // A kind that forwards the operation must never fall back to the placeholder.
            hooks.placeholder = [] { ADD_FAILURE() << "placeholder"; };
            Corvane c(registry, hooks);
            c.setUseingVer(kind);
            CorvaneDispatch d(c);
            if (row.prelude) {
                const Slot *slot = Slots::find(CorvaneDispatch::dispidOf(QLatin1String(row.prelude)), SlotKind::Method);
                Arguments prelude;
                // Each prelude parameter gets 1 by reference, so its machine number matches the
                // row's.
                for (size_t i = 0; i < slot->params.size(); ++i)
                    prelude << Argument::byReference(qint32(1));
                ASSERT_TRUE(d.invoke(QLatin1String(row.prelude), SlotKind::Method, prelude).ok());
            }
            // Clearing the trace here keeps the prelude's calls out of the checks below.
            trace->clear();
            Arguments args = toArguments(row.args);
            const DispatchResult r = d.invoke(QLatin1String(row.member), SlotKind::Method, args);
            ASSERT_TRUE(r.ok()) << r.error->toString().toStdString();
            // A valid result must be True. On failure, the whole trace is printed.
            if (r.value.isValid()) {
                EXPECT_TRUE(r.value.toBool()) << trace->lines(true).join(" | ").toStdString();
            }
            // Kind 5's GetAllUserID walks the cache that its prelude filled and makes no terminal
            // call. Every other call must reach the simulator.
            const bool walksItsCache = kind == 5 && QLatin1String(row.member) == QLatin1String("GetAllUserID");
            EXPECT_EQ(trace->lines(kind).isEmpty(), walksItsCache);
            // Every line carries this kind's prefix, so no other kind's control was touched.
            for (const QString &line : trace->lines())
                EXPECT_TRUE(line.startsWith(QString::number(kind) + QLatin1Char(':'))) << line.toStdString();
            if (row.check)
                row.check(kind, args, *terminal);
            ++calls;
        }
    }
    EXPECT_EQ(members.size(), 23);
    // 89 is the total of the kinds lists across all rows.
    EXPECT_EQ(calls, 89);
}

// The demonstration's users through kind 5: the cache holds 101/0, 101/1, 101/10 and 102/10, and
// 103, with nothing enrolled, leaves the terminal; no enrolment data or password reaches the trace.
TEST(CorvaneOnSimulators, KindFiveUserReadOnTheSimulator)
{
    Corvane::resetSharedState();
    auto terminal = std::make_shared<CorvaneSim::Terminal>();
    loadFixture(*terminal);
    auto trace = std::make_shared<CorvaneSim::CallTrace>();
    CorvaneHooks hooks;
    hooks.ports = std::make_shared<FakePorts>();
    Corvane c(CorvaneSim::simulatorRegistry(terminal, trace), hooks);
    c.setUseingVer(5);
    qint32 m = 1;
    ASSERT_TRUE(c.ReadAllUserID(m));
    QStringList cache;
    for (const Corvane::CachedUser &u : Corvane::userCache())
        cache << QStringLiteral("%1/%2").arg(u.enrollNumber).arg(u.backupNumber);
    EXPECT_EQ(cache, (QStringList{"101/0", "101/1", "101/10", "102/10"}));
    // User 103, with nothing enrolled, was deleted from the terminal during the read.
    EXPECT_EQ(terminal->userNumbers(), (QList<qint32>{101, 102}));
    const QString all = trace->lines(true).join(QLatin1Char('\n'));
    // The fixture's passwords, 4711 and 815, appear in no trace line.
    EXPECT_FALSE(all.contains(QStringLiteral("4711")));
    EXPECT_FALSE(all.contains(QStringLiteral("815")));
    Corvane::resetSharedState();
}

// A form saved with kind 5 loads without reaching a terminal, then connects to kind 5.
TEST(CorvaneOnSimulators, FormWithKindFiveLoadsWithoutCallsThenOpens)
{
    // With this variable set, the control's calls land on the shared simulator whose trace and
    // terminal are checked below.
    EnvGuard simulate("CORVANE_SIMULATE", "1");
    setDefaultPortCatalogue(std::make_shared<FakePorts>());
    Corvane::resetSharedState();
    auto trace = CorvaneSim::sharedTrace();
    trace->clear();

    QUiLoader loader;
    // Only the built plugin directory is searched.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(CORVANE_PLUGIN_DIR));
    QFile file(QStringLiteral(CORVANE_TEST_FIXTURES "/KindFive.ui"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_NE(form, nullptr) << loader.errorString().toStdString();
    auto *w = form->findChild<CorvaneWidget *>(QStringLiteral("Corvane1"));
    ASSERT_NE(w, nullptr);
    // Loading the form, including its kind 5 setting, makes no terminal call.
    EXPECT_TRUE(trace->isEmpty()) << trace->lines().join(" | ").toStdString();
    // The kind, read mark, port and size all come from the saved form.
    EXPECT_EQ(w->UseingVer(), 5);
    EXPECT_TRUE(w->ReadMark());
    EXPECT_EQ(w->CommPort(), 2);
    EXPECT_EQ(w->size(), QSize(32, 32));

    CorvaneDispatch d(w->control());
    Arguments mode{Argument::byReference(qint32(2))};
    // The connection mode, address and port are set before EnableDevice, which then answers True
    // and leaves kind 5's simulator connected.
    ASSERT_TRUE(d.invoke("SetConnMode", SlotKind::Method, mode).ok());
    Arguments address{Argument::byReference(QStringLiteral("127.0.0.1")), Argument::byReference(qint32(4370))};
    ASSERT_TRUE(d.invoke("SetIPAddress", SlotKind::Method, address).ok());
    Arguments open{Argument::byReference(qint32(1)), Argument::byReference(false)};
    const DispatchResult r = d.invoke("EnableDevice", SlotKind::Method, open);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value, QVariant(true));
    EXPECT_FALSE(trace->lines(5).isEmpty());
    EXPECT_TRUE(CorvaneSim::sharedTerminal()->isConnected());

    // Destroys the form and then restores the process-wide catalogue and shared state, so that
    // later tests do not inherit them.
    form.reset();
    setDefaultPortCatalogue(nullptr);
    Corvane::resetSharedState();
}
