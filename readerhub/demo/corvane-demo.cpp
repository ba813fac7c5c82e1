// corvane-demo --kind K [--serial|--network]: the control on the simulators, called by dispatch
// number as a host would, one line per call.
#include "CorvaneDispatch.h"
#include "NumericLocale.h"
#include "SimControls.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <algorithm>

using namespace ReaderHub;
using Terminals::Argument;
using Terminals::Arguments;

namespace {

// The simulators have no serial ports for EnumComm to find.
class NoPorts : public PortCatalogue {
public:
    // The control probes its ports when it is made; answering false for every port keeps the demo
    // away from the workstation's serial devices.
    bool probe(int) override { return false; }
};

QTextStream &out()
{
    // One static stream for every line; each line ends with Qt::endl, which flushes it, so the
    // output stays in call order.
    static QTextStream stream(stdout);
    return stream;
}

// Booleans print as True/False and strings in quotes, so a by-reference change is easy to spot;
// enrolment buffers print as a placeholder, never as their values.
QString show(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    if (v.metaType() == QMetaType::fromType<Terminals::EnrollData>())
        return QStringLiteral("(enrolment data)");
    return v.toString();
}

// The user, log and enrolment fixture: user 101 with templates 0 and 1 and a password, 102 with a
// password, 103 with nothing; three new attendance records.
void loadFixture(CorvaneSim::Terminal &t)
{
    t.addUser(101);
    t.setTemplate(101, 0, Terminals::EnrollData(Terminals::EnrollDataSize, 11));
    t.setTemplate(101, 1, Terminals::EnrollData(Terminals::EnrollDataSize, 12));
    t.setPassword(101, 4711);
    t.addUser(102);
    t.setPassword(102, 815);
    t.addUser(103);
    t.setClock(QDateTime(QDate(2024, 6, 20), QTime(8, 0)));
    t.punch(101, QDateTime(QDate(2024, 6, 20), QTime(7, 52)));
    t.punch(102, QDateTime(QDate(2024, 6, 20), QTime(7, 58)));
    t.punch(101, QDateTime(QDate(2024, 6, 20), QTime(12, 31)));
}

// Calls the control by member name through CorvaneDispatch, as a late-binding host would. It also
// keeps the arguments of the last call.
class Host {
public:
    explicit Host(Corvane &control) : m_dispatch(control) {}

    // Calls a method with named arguments (all by reference) and prints the line.
    DispatchResult call(const char *member, QList<std::pair<const char *, QVariant>> named)
    {
        // Every argument goes by reference so that the control can write its outputs back into the
        // list.
        Arguments args;
        for (const auto &[name, value] : named)
            args << Argument::byReference(value);
        const DispatchResult r = m_dispatch.invoke(QLatin1String(member), SlotKind::Method, args);
        QString line = QLatin1String(member) + QStringLiteral(" -> ");
        // A method without a result prints "done", and a failure prints the error's text. The
        // error is reported in the result rather than thrown, so the run goes on.
        line += r.ok() ? (r.value.isValid() ? show(r.value) : QStringLiteral("done")) : r.error->toString();
        // Only arguments whose value differs from what was passed are printed. For example,
        // GetDeviceTime shows dwYear only if the terminal wrote a value other than 0.
        for (qsizetype i = 0; i < args.size(); ++i)
            if (args.at(i).value != named.at(i).second)
                line += QLatin1Char(' ') + QLatin1String(named.at(i).first) + QLatin1Char('=') + show(args.at(i).value);
        out() << line << Qt::endl;
        m_last = args;
        return r;
    }
    // Assigns a property (or a public variable) and prints the line.
    void put(const char *member, const QVariant &value, SlotKind kind = SlotKind::PropertyPut)
    {
        // A property put passes its value by value. An object put prints "(control)" because a
        // control pointer has no readable text.
        Arguments args{Argument::byValue(value)};
        const DispatchResult r = m_dispatch.invoke(QLatin1String(member), kind, args);
        out() << member << " := " << (kind == SlotKind::PropertyPutRef ? QStringLiteral("(control)") : show(value)) << " -> "
              << (r.ok() ? QStringLiteral("done") : r.error->toString()) << Qt::endl;
    }
    qint32 lastInt(int i) const { return m_last.at(i).value.toInt(); }

private:
    CorvaneDispatch m_dispatch;
    Arguments m_last;
};

bool isTrue(const DispatchResult &r)
{
    // A failed call counts as False, so the walks below stop on an error as well as on a False
    // answer.
    return r.ok() && r.value.toBool();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // What is written to files never follows the office's locale: LC_NUMERIC stays "C" (NumericLocale.h).
    NumericLocale::keepC();
    QCoreApplication::setApplicationName(QStringLiteral("corvane-demo"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The reader-hub control on the simulated terminals."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("kind"), QStringLiteral("Device kind, 1 to 6."), QStringLiteral("K")});
    parser.addOption({QStringLiteral("serial"), QStringLiteral("Connect by serial port (COM1).")});
    parser.addOption({QStringLiteral("network"), QStringLiteral("Connect by network (127.0.0.1).")});
    parser.process(app);
    bool ok = false;
    const int kind = parser.value(QStringLiteral("kind")).toInt(&ok);
    // Rejects a missing or non-numeric kind, one outside 1 to 6, and --serial together with
    // --network, with exit code 2.
    if (!ok || kind < 1 || kind > 6 || (parser.isSet(QStringLiteral("serial")) && parser.isSet(QStringLiteral("network")))) {
        QTextStream(stderr) << "usage: corvane-demo --kind K [--serial|--network] (K from 1 to 6)" << Qt::endl;
        return 2;
    }
    // Serial is the default only for kind 1. For example, --kind 1 connects by serial, --kind 4 by
    // network, and --kind 4 --serial by serial.
    const bool serial = parser.isSet(QStringLiteral("serial")) || (!parser.isSet(QStringLiteral("network")) && kind == 1);

    auto terminal = std::make_shared<CorvaneSim::Terminal>();
    loadFixture(*terminal);
    // A null trace means the simulators record nothing.
    const Terminals::ControlRegistry registry = CorvaneSim::simulatorRegistry(terminal, nullptr);
    CorvaneHooks hooks;
    hooks.ports = std::make_shared<NoPorts>();
    Corvane control(registry, hooks);
    Host host(control);

    // The settings.
    if (kind == 1 || kind == 3)
        host.put("m_FPKeeper3", QVariant::fromValue(registry.create(CorvaneSim::progIdOfKind(3))), SlotKind::PropertyPutRef);
    // For kinds 1 and 3, m_FPKeeper3 is set just before this, because it starts empty and only the
    // host sets it. UseingVer then picks the kind before any connection setting is made.
    host.put("UseingVer", qint32(kind));
    // 1 selects the serial connection and 2 the network one. The port or address that follows
    // belongs to the mode chosen here.
    host.call("SetConnMode", {{"lngConnMode", qint32(serial ? 1 : 2)}});
    if (serial && kind == 6)
        host.call("SetComPort_BandRate", {{"ComPort", qint32(1)}, {"ComBandRate", qint32(9600)}});
    else if (serial)
        host.put("CommPort", qint32(1));
    else {
        // This dispatched call only prints the kind's default port. The value that SetIPAddress
        // gets comes from a direct call on the control.
        host.call("GetDefaultPort", {{"MachineType", qint32(kind)}});
        // GetDefaultPort takes its argument by reference and kind is const, so a writable copy is
        // passed.
        qint32 type = kind;
        host.call("SetIPAddress",
                  {{"lpszIPAddess", QStringLiteral("127.0.0.1")}, {"dwPortNumber", control.GetDefaultPort(type)}});
    }

    const qint32 machine = 1;
    // The device is disabled for the reads below and enabled again after the user walk.
    host.call("EnableDevice", {{"dwMachineNumber", machine}, {"bFlag", false}});
    host.call("GetDeviceTime", {{"dwMachineNumber", machine},
                                {"dwYear", 0},
                                {"dwMonth", 0},
                                {"dwDay", 0},
                                {"dwHour", 0},
                                {"dwMinute", 0},
                                {"dwDayOfWeek", 0}});

    // The general log to its end (kind 6 by index 1, 2, ...).
    constexpr int Limit = 1000; // a terminal that never says "no more" stops here
    if (isTrue(host.call("ReadGeneralLogData", {{"dwMachineNumber", machine}}))) {
        // Kind 6 is walked by passing the record index in dwGLogID, the other kinds with 0. The
        // loop ends at the first False or error, or after Limit records.
        for (qint32 index = 1; index <= Limit; ++index) {
            const DispatchResult r = host.call("GetGeneralLogData", {{"dwMachineNumber", machine},
                                                                     {"dwGLogID", kind == 6 ? index : 0},
                                                                     {"dwTMachineNumber", 0},
                                                                     {"dwEnrollNumber", 0},
                                                                     {"dwEMachineNumber", 0},
                                                                     {"dwVerifyMode", 0},
                                                                     {"dwYear", 0},
                                                                     {"dwMonth", 0},
                                                                     {"dwDay", 0},
                                                                     {"dwHour", 0},
                                                                     {"dwMinute", 0}});
            if (!isTrue(r))
                break;
        }
    }

    // The users: ReadAllUserID and its walk to the end (kind 6 by index).
    if (isTrue(host.call("ReadAllUserID", {{"dwMachineNumber", machine}}))) {
        // The same walk for users: kind 6 passes the index in dwId, the other kinds pass 0.
        for (qint32 index = 1; index <= Limit; ++index) {
            const DispatchResult r = host.call("GetAllUserID", {{"dwId", kind == 6 ? index : 0},
                                                                {"dwMachineNumber", machine},
                                                                {"dwEnrollNumber", 0},
                                                                {"dwEMachineNumber", 0},
                                                                {"dwBackupNumber", 0},
                                                                {"dwMachinePrivilege", 0},
                                                                {"dwEnable", 0}});
            if (!isTrue(r))
                break;
        }
    }

    host.call("EnableDevice", {{"dwMachineNumber", machine}, {"bFlag", true}});

    QStringList numbers;
    // Lists the user numbers left on the simulated terminal after the run, read from the terminal
    // itself rather than through the control.
    for (qint32 n : terminal->userNumbers())
        numbers << QString::number(n);
    out() << "users on terminal: " << numbers.join(QLatin1Char(' ')) << Qt::endl;
    // Exits with 0 even when calls failed; failures show only in the printed lines.
    return 0;
}
