// The control's kinds, its saved and forwarded properties, the information members, its
// lifecycle and the values instances share on a thread.
#include "CorvaneFixture.h"
#include "EnvGuard.h"

#include <thread>

using namespace ReaderHub;
using Terminals::Argument;
using Terminals::Arguments;

using CorvaneControl = CorvaneFixture;

namespace {

constexpr int K4ReadMark = 0x68030001, K4CommPort = 0x68030000;

} // namespace

// Kinds 1 to 7 with ReadMark and CommPort, read and assigned: which control is asked, what the
// stored values become, whether the placeholder shows and whether the container hears of it.
TEST_F(CorvaneControl, CorvaneReadMarkAndCommPortByKind)
{
    struct Row {
        int kind;
        QStringList getTrace; // ReadMark get, then CommPort get
        QStringList putTrace; // ReadMark := True, then CommPort := 3
        bool stored;          // the puts reached the stored values
        bool portStored;      // CommPort put reached the stored value
        int placeholderCount; // over the four calls
    };
    const QString k4get = QStringLiteral("4: get%1; get%2").arg(K4ReadMark).arg(K4CommPort);
    const QString k4put = QStringLiteral("4: put%1=&True; put%2=&3").arg(K4ReadMark).arg(K4CommPort);
    const Row rows[] = {
        {1, {"1: get2; get1"}, {"1: put2=True; put1=3"}, true, true, 0},
        {2, {"2: get2; get1"}, {"2: put2=True; put1=3"}, true, true, 0},
        {3, {}, {}, false, false, 4},
        {4, {k4get}, {k4put}, true, true, 0},
        {5, {"5: get1; get2"}, {"5: put1=True; put2=3"}, true, true, 0},
        {6, {}, {}, true, false, 0},
        {7, {}, {}, false, false, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.kind);
        Corvane::resetSharedState();
        c = make();
        useKind(r.kind);
        for (int k : {1, 2, 4, 5}) {
            fake(k).properties[k == 4 ? K4ReadMark : (k == 5 ? 1 : 2)] = true;
            fake(k).properties[k == 4 ? K4CommPort : (k == 5 ? 2 : 1)] = qint32(8);
        }
        const bool mark = c->ReadMark();
        const qint32 port = c->CommPort();
        EXPECT_EQ(fakes.traces(), r.getTrace);
        const bool forwarded = !r.getTrace.isEmpty();
        EXPECT_EQ(mark, forwarded);
        EXPECT_EQ(port, forwarded ? 8 : 0);
        EXPECT_EQ(Corvane::storedCommPort(), forwarded ? 8 : 0);

        fakes.clearTraces();
        c->setReadMark(true);
        c->setCommPort(3);
        EXPECT_EQ(fakes.traces(), r.putTrace);
        EXPECT_EQ(Corvane::storedReadMark(), r.stored || forwarded);
        EXPECT_EQ(Corvane::storedCommPort(), r.portStored ? 3 : (forwarded ? 8 : 0));
        EXPECT_EQ(Corvane::connectionState().readMark, r.stored ? -1 : 0);
        EXPECT_EQ(Corvane::connectionState().serialPort, r.portStored ? 3 : 0);
        QStringList expectedNotices;
        if (r.stored)
            expectedNotices << "ReadMark";
        if (r.portStored)
            expectedNotices << "CommPort";
        EXPECT_EQ(notices, expectedNotices);
        EXPECT_EQ(placeholders, r.placeholderCount);
    }
}

TEST_F(CorvaneControl, CorvaneKindSixStoresReadMarkButReadsFalse)
{
    useKind(6);
    c->setReadMark(true);
    EXPECT_FALSE(c->ReadMark());
    PropertyBag bag;
    c->WriteProperties(bag);
    EXPECT_EQ(bag.ReadProperty("ReadMark"), QVariant(true));
    c->setCommPort(4);
    EXPECT_EQ(c->CommPort(), 0);
    EXPECT_EQ(Corvane::storedCommPort(), 0);
    EXPECT_TRUE(fakes.traces().isEmpty());
}

TEST_F(CorvaneControl, CorvaneCommPortWithKindThreeKeepsTheStoredValue)
{
    useKind(5);
    c->setCommPort(2);
    useKind(3);
    c->setCommPort(9);
    EXPECT_EQ(placeholders, 1);
    EXPECT_EQ(Corvane::storedCommPort(), 2);
    EXPECT_EQ(c->CommPort(), 0);
}

// A kind outside 1 to 6 is stored as given; then every forwarded member answers False (or
// nothing) and reaches no control and no placeholder.
TEST_F(CorvaneControl, CorvaneKindSevenForwardsNothing)
{
    useKind(7);
    EXPECT_EQ(c->UseingVer(), 7);
    EXPECT_EQ(Corvane::kindText(), QStringLiteral("7"));
    CorvaneDispatch d(*c);
    int calls = 0;
    for (const Slot &s : Slots::all()) {
        // The members of the connection and the terminal operations, and the two forwarded properties.
        const bool forwarded =
            (s.dispid >= 0x6003000A && s.dispid <= 0x60030024) || s.dispid == 0x68030001 || s.dispid == 0x68030000;
        if (!forwarded || s.kind == SlotKind::PropertyPut)
            continue;
        Arguments args;
        for (const SlotParam &p : s.params)
            args << Argument::byReference(p.type == ValueType::String       ? QVariant(QString())
                                          : p.type == ValueType::Bool       ? QVariant(false)
                                          : p.type == ValueType::EnrollData ? QVariant::fromValue(Terminals::EnrollData(512))
                                                                            : QVariant(qint32(1)));
        const DispatchResult r = d.invoke(s.dispid, s.kind, args);
        ++calls;
        ASSERT_TRUE(r.ok()) << s.name << ": " << r.error->toString().toStdString();
        if (r.value.isValid()) {
            EXPECT_FALSE(r.value.toBool()) << s.name;
        }
    }
    EXPECT_EQ(calls, 29);
    EXPECT_TRUE(fakes.traces().isEmpty()) << fakes.traces().join("\n").toStdString();
    EXPECT_EQ(placeholders, 0);
}

TEST_F(CorvaneControl, CorvaneInformationMembersByMachineType)
{
    struct Row {
        qint32 type;
        qint32 supportMode;
        const char *address;
        qint32 port;
    };
    const Row rows[] = {{0, 0, "", 0},
                        {1, 1, "0.0.0.0", 0},
                        {2, 3, "192.168.1.100", 5005},
                        {3, 3, "192.168.1.100", 5005},
                        {4, 2, "192.168.1.100", 5005},
                        {5, 3, "192.168.1.100", 4370},
                        {6, 0, "", 0}, // kind 6 connects both ways, yet reports 0
                        {7, 0, "", 0}};
    for (const Row &r : rows) {
        qint32 t = r.type;
        EXPECT_EQ(c->GetSupportMode(t), r.supportMode) << r.type;
        EXPECT_EQ(c->GetDefaultIpAdrr(t), QString::fromLatin1(r.address)) << r.type;
        EXPECT_EQ(c->GetDefaultPort(t), r.port) << r.type;
    }
    EXPECT_FALSE(c->GetMachineConnStatusCTREnable(0));
    EXPECT_TRUE(fakes.traces().isEmpty());
}

TEST_F(CorvaneControl, CorvaneConnectionStatusText)
{
    struct Row {
        const char *stored; // set with flag 0 first (nullptr: nothing stored)
        qint32 setFlag;
        const char *setValue;
        bool setResult;
        qint32 getFlag;
        const char *argIn;
        const char *argOut;
    };
    const Row rows[] = {
        {nullptr, 1, "x", true, 1, "", "0"}, // flag 1: nothing stored, an empty argument becomes "0"
        {nullptr, 1, "x", true, 1, "abc", "abc"},
        {nullptr, 1, "x", true, 0, "abc", "0"}, // nothing stored: flag 0 reads the empty text
        {"up", 1, "x", true, 0, "", "up"},      // flag 1 kept the text set with flag 0
        {"up", 0, "down", true, 0, "", "down"},
    };
    for (const Row &r : rows) {
        Corvane::resetSharedState();
        if (r.stored)
            c->SetMachineConnStatusInfo(QString::fromLatin1(r.stored), 0);
        EXPECT_EQ(c->SetMachineConnStatusInfo(QString::fromLatin1(r.setValue), r.setFlag), r.setResult);
        QString arg = QString::fromLatin1(r.argIn);
        c->GetMachineConnStatusInfo(arg, r.getFlag);
        EXPECT_EQ(arg, QString::fromLatin1(r.argOut)) << r.setFlag << " " << r.argIn;
    }
}

// Saved properties: defaults are left out; loading sets the stored values and the kind text and
// forwards nothing; a new instance's InitProperties resets them.
TEST_F(CorvaneControl, CorvaneSavedPropertiesLoadWithoutForwarding)
{
    PropertyBag empty;
    c->WriteProperties(empty);
    EXPECT_EQ(empty.size(), 0);

    PropertyBag saved;
    saved.WriteProperty("UseingVer", qint32(5), qint32(0));
    saved.WriteProperty("ReadMark", true, false);
    saved.WriteProperty("CommPort", qint32(3), qint32(0));
    c->ReadProperties(saved);
    EXPECT_TRUE(fakes.traces().isEmpty());
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(c->UseingVer(), 5);
    EXPECT_EQ(Corvane::kindText(), QStringLiteral("5"));
    EXPECT_TRUE(Corvane::storedReadMark());
    EXPECT_EQ(Corvane::storedCommPort(), 3);
    EXPECT_EQ(Corvane::connectionState().serialPort, 0); // the connection settings stay

    PropertyBag again;
    c->WriteProperties(again);
    EXPECT_EQ(again.names(), (QStringList{"UseingVer", "ReadMark", "CommPort"}));

    // Loaded with kind 5, the control connects to kind 5.
    qint32 mode = 2, machine = 1;
    bool flag = false;
    c->SetConnMode(mode);
    EXPECT_TRUE(c->EnableDevice(machine, flag));
    EXPECT_TRUE(fake(5).trace.contains(QStringLiteral("39(\"\",0)")));

    c->InitProperties();
    EXPECT_EQ(c->UseingVer(), 0);
    EXPECT_FALSE(Corvane::storedReadMark());
    EXPECT_EQ(Corvane::storedCommPort(), 0);
    EXPECT_EQ(Corvane::kindText(), QStringLiteral("5")); // InitProperties leaves the kind text
}

TEST_F(CorvaneControl, CorvaneUseingVerNotifiesAndSetsTheKindText)
{
    c->setUseingVer(2);
    EXPECT_EQ(notices, QStringList{"UseingVer"});
    EXPECT_EQ(Corvane::kindText(), QStringLiteral("2"));
    EXPECT_TRUE(fakes.traces().isEmpty());
}

TEST_F(CorvaneControl, CorvaneInitializeTakesSurfaceControlsFromTheRegistry)
{
    for (int k : {1, 2, 4, 5, 6})
        EXPECT_EQ(c->surfaceControl(k).get(), fakes.kind[k].get()) << k;
    EXPECT_EQ(c->surfaceControl(3), nullptr);
    EXPECT_EQ(c->m_FPKeeper1, c->surfaceControl(1));
    EXPECT_EQ(c->m_FPKeeper3, nullptr);
    EXPECT_EQ(c->m_FPKeeper6, c->surfaceControl(6));
    EXPECT_EQ(c->m_MachineNo, 1);

    // A ProgID the registry does not serve leaves its slot empty; calls through it raise 91.
    Terminals::ControlRegistry onlyFive;
    onlyFive.add(QString::fromLatin1(Identity::KindProgIds[5]), [this] { return fakes.kind[5]; });
    CorvaneHooks h;
    h.ports = ports;
    Corvane partial(onlyFive, h);
    EXPECT_EQ(partial.m_FPKeeper2, nullptr);
    partial.setUseingVer(2);
    qint32 m = 1, s = 0, v = 0;
    try {
        partial.GetDeviceInfo(m, s, v);
        ADD_FAILURE() << "no error";
    } catch (const Terminals::DispatchError &e) {
        EXPECT_EQ(e.number(), 91);
    }
}

// Instances made on one thread share the kind, the connection and the tables; a new instance
// rebuilds the tables and resets the stored values the others report. Another thread has its own.
TEST_F(CorvaneControl, CorvaneInstancesShareStateOnAThreadOnly)
{
    c->setUseingVer(5);
    c->setCommPort(4);
    qint32 mode = 2;
    c->SetConnMode(mode);
    qint32 count = 3;
    c->SetOcxVerCount(count);
    QString section = QStringLiteral("Mine");
    c->SetOcxMemberTableSectionName(section);

    auto second = make();
    EXPECT_EQ(second->GetConnMode(mode), false); // the new instance's InitProperties reset the kind to 0
    EXPECT_EQ(c->UseingVer(), 0);
    EXPECT_EQ(Corvane::storedCommPort(), 0);
    EXPECT_EQ(c->GetOcxVerCount(), 6);
    EXPECT_EQ(c->GetOcxMemberTableSectionName(), QStringLiteral("Lorn_MachineConnInfo"));
    EXPECT_EQ(Corvane::kindText(), QStringLiteral("5")); // the kind text stays
    EXPECT_EQ(Corvane::connectionState().serialPort, 4);

    second->setUseingVer(4);
    EXPECT_EQ(c->UseingVer(), 4);

    // Another thread starts from nothing and leaves this thread's values alone.
    qint32 otherKind = -1;
    QString otherText = QStringLiteral("unset");
    qint32 otherPort = -1;
    std::thread t([&] {
        CorvaneHooks h;
        h.ports = ports;
        Corvane there(fakes.registry, h);
        otherKind = there.UseingVer();
        otherText = Corvane::kindText();
        otherPort = Corvane::connectionState().serialPort;
        there.setUseingVer(2);
    });
    t.join();
    EXPECT_EQ(otherKind, 0);
    EXPECT_EQ(otherText, QString());
    EXPECT_EQ(otherPort, 0);
    EXPECT_EQ(c->UseingVer(), 4);
    EXPECT_EQ(Corvane::kindText(), QStringLiteral("4"));
}

// Without simulators, the surface slots come from the driver plug-ins: the test driver serves
// kind 5's ProgID, so slot 5 holds its control and the others stay empty.
TEST(CorvaneDrivers, SurfaceSlotsComeFromTheInstalledPlugIns)
{
    EnvGuard drivers("HR_TERMINAL_DRIVERS", CORVANE_TEST_DRIVER_DIR);
    EnvGuard simulate("CORVANE_SIMULATE", QByteArray(), true);
    Corvane::resetSharedState();
    CorvaneHooks hooks;
    hooks.ports = std::make_shared<FakePorts>();
    Corvane c(Corvane::defaultRegistry(), hooks);
    ASSERT_NE(c.surfaceControl(5), nullptr);
    EXPECT_EQ(c.surfaceControl(5)->progId(), QStringLiteral("zkemkeeperCtl.CZKEM"));
    for (int kind : {1, 2, 4, 6})
        EXPECT_EQ(c.surfaceControl(kind), nullptr) << kind;
    c.setUseingVer(2);
    CorvaneDispatch d(c);
    Arguments args{Argument::byReference(qint32(1))};
    const DispatchResult r = d.invoke("ReadAllUserID", SlotKind::Method, args);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->number(), 91);
    Corvane::resetSharedState();
}
