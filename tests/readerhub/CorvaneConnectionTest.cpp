// The connection settings, the pushers and EnableDevice, as the calls they make.
#include "CorvaneFixture.h"

using namespace ReaderHub;
using Terminals::Arguments;
using Terminals::DispatchError;

using CorvaneConnection = CorvaneFixture;

namespace {

// The dispatch identifiers kind 4's control is traced under; expected traces are built from them
// with n() so the text matches the fakes' decimal form.
constexpr int K4SetConnMode = 0x60030003, K4SetIPAddress = 0x60030002, K4EnableDevice = 0x60030005;
constexpr int K4ReadMark = 0x68030001, K4CommPort = 0x68030000;

// Gives the decimal text a trace uses for an identifier, e.g. 0x60030003 becomes "1610809347".
QString n(int v)
{
    return QString::number(v);
}

} // namespace

// Opening (False) and ending (True) a connection, kind by kind and mode by mode.
TEST_F(CorvaneConnection, CorvaneEnableDeviceCalls)
{
    // One EnableDevice case: the kind assigned, the mode pushed before the call, the flag passed
    // (False opens, True ends), the calls the fakes should record, the result and how often the
    // placeholder box shows.
    struct Row {
        const char *what;
        int kind;
        qint32 mode; // 0: SetConnMode not called
        bool flag;
        // Compared with fakes.traces() after the traces were cleared, so it holds only what
        // EnableDevice itself called; an empty list means no fake in the registry was reached.
        QStringList trace;
        bool result;
        // Counted from zero just before EnableDevice, so showings caused by SetConnMode or
        // SetIPAddress are not included.
        int placeholderCount;
    };
    const Row rows[] = {
        {"kind 4 serial pushes mode, read mark and port, then re-enables",
         4,
         1,
         false,
         {"4: " + n(K4SetConnMode) + "(&1); put" + n(K4ReadMark) + "=False; put" + n(K4CommPort) + "=&0; " + n(K4EnableDevice) +
          "(&1,True)"},
         false,
         0},
        {"kind 4 network pushes the address, then the placeholder",
         4,
         2,
         false,
         {"4: " + n(K4SetConnMode) + "(&2); put" + n(K4ReadMark) + "=False; " + n(K4SetIPAddress) + "(&\"127.0.0.1\",&5005)"},
         false,
         1},
        {"kind 2 network pushes the address into the kind-2 control, then the placeholder",
         2,
         2,
         false,
         {"2: put2=0; 31(&\"127.0.0.1\",&5005)"},
         false,
         1},
        {"kind 1 with mode 0 re-enables", 1, 0, false, {"1: put2=0; 10(&1,True)"}, false, 0},
        {"kind 2 with mode 0 re-enables", 2, 0, false, {"2: put2=0; 10(&1,True)"}, false, 0},
        {"kind 4 with mode 0 re-enables",
         4,
         0,
         false,
         {"4: " + n(K4SetConnMode) + "(&0); put" + n(K4ReadMark) + "=False; " + n(K4EnableDevice) + "(&1,True)"},
         false,
         0},
        {"kind 5 with mode 0 re-enables", 5, 0, false, {"5: put1=False; 10(1,True); 40()"}, false, 0},
        {"kind 6 with mode 0 calls nothing", 6, 0, false, {}, false, 0},
        {"kind 5 network connects, enables and asks the machine number",
         5,
         2,
         false,
         {"5: put1=False; 39(\"127.0.0.1\",4370); 10(1,False); 12(1,2,&0)"},
         true,
         0},
        {"kind 5 serial sets 9600, reads the port and connects",
         5,
         1,
         false,
         {"5: put1=False; put2=0; get2; 38(0,1,9600); 10(1,False)"},
         true,
         0},
        {"kind 6 network opens by address and sets the machine", 6, 2, false, {"6: 18(&\"127.0.0.1\"); 21(1)"}, true, 0},
        {"kind 2 serial opens, then enables", 2, 1, false, {"2: put2=0; put1=0; put1=0; 10(&1,False); 10(&1,&False)"}, true, 0},
        {"kind 3 serial opens the host's control, then the placeholder", 3, 1, false, {}, false, 1},
        {"ending kind 1", 1, 1, true, {"1: 10(&1,&True)"}, true, 0},
        {"ending kind 5 disconnects", 5, 2, true, {"5: 10(1,True); 40()"}, true, 0},
        {"ending kind 6 serial is False although it was called", 6, 1, true, {"6: 12()"}, false, 0},
        {"ending kind 6 network", 6, 2, true, {"6: 20()"}, false, 0},
        {"ending kind 3", 3, 1, true, {}, false, 1},
        {"ending kind 4", 4, 2, true, {}, false, 1},
        {"ending kind 7", 7, 1, true, {}, false, 0},
    };
    // Each row resets the shared state and makes a new control, because instances on one thread
    // share the kind and connection settings; without this a previous row's mode or address would
    // carry into the next.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        Corvane::resetSharedState();
        c = make();
        // Kind 3 gets no control from the registry, so a fake is placed in m_FPKeeper3 by hand;
        // its calls go to k3->trace rather than fakes.traces(), which is why the kind 3 rows
        // expect an empty trace.
        auto k3 = std::make_shared<FakeControl>(QStringLiteral("FK303IDLib.FK303ID"));
        c->m_FPKeeper3 = k3;
        c->setUseingVer(r.kind);
        // Mode 0 leaves SetConnMode uncalled, which the "mode 0" rows rely on to show what
        // EnableDevice does when no mode was ever set.
        if (r.mode != 0) {
            qint32 mode = r.mode;
            c->SetConnMode(mode);
        }
        if (r.mode == 2) {
            QString address = QStringLiteral("127.0.0.1");
            qint32 t = r.kind, port = c->GetDefaultPort(t);
            c->SetIPAddress(address, port);
        }
        // The setters above can push calls and show the placeholder themselves, so both records
        // are cleared here and only EnableDevice's effects are compared.
        placeholders = 0;
        fakes.clearTraces();
        // The machine number is passed by reference and kind 5 network can overwrite it, so it is
        // set to 1 again for each row.
        qint32 machine = 1;
        bool flag = r.flag;
        EXPECT_EQ(c->EnableDevice(machine, flag), r.result);
        EXPECT_EQ(fakes.traces(), r.trace);
        EXPECT_EQ(placeholders, r.placeholderCount);
        // Only the kind 3 open row checks the hand-placed control: the port is opened, closed,
        // then set up and opened again.
        if (r.kind == 3 && !r.flag) {
            EXPECT_EQ(k3->trace,
                      (QStringList{"put1=0", "OpenCommPort(&0)", "CloseCommPort()", "put2=0", "put1=0", "OpenCommPort(&0)"}));
        }
    }
}

// Kind 1 serial with the fixture's controls: the error comes back as a DispatchResult numbered 91
// because the call goes through CorvaneDispatch rather than straight to EnableDevice.
TEST_F(CorvaneConnection, CorvaneKindOneWithoutTheHostsControlFailsWithoutReEnabling)
{
    useKind(1);
    qint32 mode = 1;
    c->SetConnMode(mode);
    CorvaneDispatch d(*c);
    // Both arguments go by reference, matching EnableDevice's reference parameters for the machine
    // number and the flag.
    Arguments args{Terminals::Argument::byReference(qint32(1)), Terminals::Argument::byReference(false)};
    const DispatchResult r = d.invoke(CorvaneDispatch::dispidOf("EnableDevice"), SlotKind::Method, args);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->number(), 91);
    // The settings were pushed; no re-enable was tried.
    EXPECT_EQ(fakes.traces(), QStringList{"1: put2=0; put1=0"});
}

// For each mode the fake answers False to its connect call (38 serial, 39 network); EnableDevice
// must then return False and stop, so the connect call stays last in the trace and no 10(...)
// follows.
TEST_F(CorvaneConnection, CorvaneFailedKindFiveConnectSkipsTheReEnable)
{
    for (qint32 mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Corvane::resetSharedState();
        c = make();
        useKind(5);
        fake(5).answerWith(mode == 1 ? 38 : 39, false);
        c->SetConnMode(mode);
        qint32 machine = 1;
        bool flag = false;
        EXPECT_FALSE(c->EnableDevice(machine, flag));
        const QString last = fake(5).trace.last();
        EXPECT_TRUE(last.startsWith(mode == 1 ? "38(" : "39(")) << last.toStdString();
        // The script lives on the fixture's fake, which outlives the control made for each mode,
        // so it is cleared so that it does not carry over.
        fake(5).script.clear();
    }
}

TEST_F(CorvaneConnection, CorvaneKindFiveNetworkTakesTheReportedMachineNumber)
{
    useKind(5);
    // Writes 17 into the third argument of call 12, the machine-number out-parameter seen as
    // "12(1,2,&0)" in the table; EnableDevice is expected to copy it back into machine.
    fake(5).script["12"] = [](Arguments &a) {
        a[2].value = qint32(17);
        return QVariant(true);
    };
    qint32 mode = 2, machine = 1;
    bool flag = false;
    c->SetConnMode(mode);
    EXPECT_TRUE(c->EnableDevice(machine, flag));
    EXPECT_EQ(machine, 17);
}

// Ending a serial connection puts back the saved baud rate (0), so kind 6 needs
// SetComPort_BandRate again before its next serial open.
TEST_F(CorvaneConnection, CorvaneSerialEndRestoresTheSavedBaudRate)
{
    useKind(6);
    qint32 mode = 1, port = 2, baud = 9600, machine = 1;
    c->SetConnMode(mode);
    // Stores port 2 and 9600, which the open then passes as "Com2" and &9600.
    EXPECT_TRUE(c->SetComPort_BandRate(port, baud));
    bool open = false, end = true;
    EXPECT_TRUE(c->EnableDevice(machine, open));
    EXPECT_EQ(fakes.traces(), QStringList{"6: 11(\"Com2\",&9600); 21(1)"});
    c->EnableDevice(machine, end);
    EXPECT_EQ(Corvane::connectionState().baudRate, 0);
    fakes.clearTraces();
    // Opening again without calling SetComPort_BandRate passes the baud rate 0 left by the end.
    c->EnableDevice(machine, open);
    EXPECT_EQ(fakes.traces(), QStringList{"6: 11(\"Com2\",&0); 21(1)"});

    // With another kind, SetComPort_BandRate changes nothing and still answers True.
    useKind(5);
    qint32 otherPort = 7, otherBaud = 19200;
    // Answers True under kind 5, yet the stored serial port stays 2 from kind 6.
    EXPECT_TRUE(c->SetComPort_BandRate(otherPort, otherBaud));
    EXPECT_EQ(Corvane::connectionState().serialPort, 2);
}

TEST_F(CorvaneConnection, CorvaneConnectionSetters)
{
    struct Row {
        int kind;
        bool setMode;       // SetConnMode's result
        bool setAddress;    // SetIPAddress's result
        bool addressStored; // the address and port became the connection's
        QStringList trace;
        int placeholderCount;
    };
    // Kind 3 shows the placeholder and stores no address; kind 8 answers False to both setters,
    // yet the address and port are still stored.
    const Row rows[] = {
        {1, true, false, true, {}, 0},
        {2, true, true, true, {"2: 31(&\"10.0.0.9\",&4000)"}, 0},
        {3, true, false, false, {}, 1},
        {4, true, true, true, {"4: " + n(K4SetConnMode) + "(&2); " + n(K4SetIPAddress) + "(&\"10.0.0.9\",&4000)"}, 0},
        {5, true, true, true, {}, 0},
        {6, true, true, true, {"6: 19()"}, 0},
        {8, false, false, true, {}, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.kind);
        Corvane::resetSharedState();
        useKind(r.kind);
        qint32 mode = 2, port = 4000;
        QString address = QStringLiteral("10.0.0.9");
        EXPECT_EQ(c->SetConnMode(mode), r.setMode);
        // The mode is stored even where SetConnMode answers False, as for kind 8.
        EXPECT_EQ(Corvane::connectionState().connMode, 2); // whatever the kind
        EXPECT_EQ(c->SetIPAddress(address, port), r.setAddress);
        EXPECT_EQ(Corvane::connectionState().ipAddress, r.addressStored ? "10.0.0.9" : "");
        EXPECT_EQ(Corvane::connectionState().portText, r.addressStored ? "4000" : "");
        EXPECT_EQ(fakes.traces(), r.trace);
        EXPECT_EQ(placeholders, r.placeholderCount);
        qint32 got = 0;
        const bool gotMode = c->GetConnMode(got);
        // GetConnMode answers True for kinds 1 to 5, but only kind 5 writes the mode back (2); the
        // others leave got at 0.
        EXPECT_EQ(gotMode, r.kind <= 5);
        EXPECT_EQ(got, r.kind == 5 ? 2 : 0);
    }
}

TEST_F(CorvaneConnection, CorvaneGetCommInfoGivesZerosAndCommPortResetsTheSerialSettings)
{
    for (const char *name : {"COM1", "Com9", "", "nonsense"}) {
        QString n = QString::fromLatin1(name);
        // Every out-parameter starts at 5, so a sum of 0 shows that all five were overwritten with
        // zero.
        qint32 baud = 5, dtr = 5;
        quint8 size = 5, parity = 5, stop = 5;
        EXPECT_TRUE(c->GetCommInfo(n, baud, size, parity, stop, dtr));
        EXPECT_EQ(baud + size + parity + stop + dtr, 0) << name;
    }
    useKind(6);
    qint32 port = 3, baud = 9600;
    c->SetComPort_BandRate(port, baud);
    EXPECT_EQ(Corvane::connectionState().baudRate, 9600);
    useKind(5);
    // With kind 5 the port setter also zeroes the baud rate that kind 6 stored, giving serialPort
    // 4 and baudRate 0.
    c->setCommPort(4);
    EXPECT_EQ(Corvane::connectionState().baudRate, 0);
    EXPECT_EQ(Corvane::connectionState().serialPort, 4);
}

TEST_F(CorvaneConnection, CorvaneTerminalErrorEndsEnableDeviceKeepingWhatWasPushed)
{
    useKind(4);
    qint32 mode = 1;
    c->SetConnMode(mode);
    fakes.clearTraces();
    // The fake raises error 5 on kind 4's enable call; EnableDevice lets the DispatchError through
    // unchanged.
    fake(4).fail(n(K4EnableDevice), DispatchError(5, QStringLiteral("Invalid procedure call or argument")));
    qint32 machine = 1;
    bool flag = false;
    try {
        c->EnableDevice(machine, flag);
        ADD_FAILURE() << "no error";
    } catch (const DispatchError &e) {
        EXPECT_EQ(e.number(), 5);
        EXPECT_EQ(e.text(), QStringLiteral("Invalid procedure call or argument"));
    }
    // Four entries, as in the kind 4 serial row: the mode, ReadMark and CommPort pushes and the
    // enable call that raised, so the settings pushed before the error are still recorded.
    EXPECT_EQ(fake(4).trace.size(), 4);
}
