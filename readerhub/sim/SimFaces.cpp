// The simulated controls of kinds 1 to 5. Kinds 1, 2 and 3 (the FK family) and kind 5 number their
// members alike (EnableDevice 10, GetEnrollData 19, ...), kind 4 numbers them from 0x60030002 on;
// all map their numbers onto the same operations of the terminal. What differs:
// - kind 5 lists users by person and its attendance fetches carry an in/out mode (11 arguments);
//   it also connects itself (38 serial, 39 network, 40 disconnect), clears its log (36) and keeps
//   its read mark in property 1 and its port in property 2;
// - kinds 1 to 3 keep the port in property 1 and the read mark in property 2, list users by
//   enrolment and take an address with 31; kind 3 also opens and closes its port by name;
// - kind 4 keeps port and read mark in 0x68030000 / 0x68030001 and has a connection mode.
#include "SimFace.h"

#include <QHash>

namespace CorvaneSim {

using Terminals::Argument;
using Terminals::Arguments;
using Terminals::DispatchError;
using Terminals::EnrollData;

namespace {

// The terminal operations that every numbered kind's dispatch numbers resolve to. call() switches
// on these values rather than on raw numbers, so kinds that number a member differently share one
// implementation.
enum class M {
    EnableDevice,
    SetIPAddress,
    SetConnMode,
    GetConnMode,
    ReadGeneralLogData,
    GetGeneralLogData,
    ReadAllGLogData,
    GetAllGLogData,
    ClearGLog,
    ReadSuperLogData,
    GetSuperLogData,
    ReadAllSLogData,
    GetAllSLogData,
    ReadAllUserID,
    GetAllUserID,
    GetEnrollData,
    SetEnrollData,
    DeleteEnrollData,
    EnableUser,
    ModifyPrivilege,
    GetDeviceStatus,
    GetDeviceInfo,
    SetDeviceInfo,
    GetDeviceTime,
    SetDeviceTime,
    PowerOnAllDevice,
    PowerOffDevice,
    GetLastError,
    ConnectSerial,
    ConnectNetwork,
    Disconnect,
};

// The members that kinds 1, 2, 3 and 5 share, by number.
const QHash<qint32, M> &commonNumbers()
{
    // Built once on first use. fkNumbers and zkNumbers copy it; a number that is in none of these
    // tables makes call() raise memberNotFound.
    static const QHash<qint32, M> table{
        {4, M::DeleteEnrollData}, {5, M::ReadSuperLogData}, {6, M::ReadAllSLogData},    {7, M::ReadGeneralLogData},
        {8, M::ReadAllGLogData},  {9, M::EnableUser},       {10, M::EnableDevice},      {11, M::GetDeviceStatus},
        {12, M::GetDeviceInfo},   {13, M::SetDeviceInfo},   {14, M::SetDeviceTime},     {15, M::PowerOnAllDevice},
        {16, M::PowerOffDevice},  {17, M::ModifyPrivilege}, {18, M::GetLastError},      {19, M::GetEnrollData},
        {20, M::SetEnrollData},   {21, M::GetDeviceTime},   {22, M::GetGeneralLogData}, {23, M::GetSuperLogData},
        {24, M::GetAllSLogData},  {25, M::GetAllGLogData},  {27, M::ReadAllUserID},     {28, M::GetAllUserID},
    };
    return table;
}

const QHash<qint32, M> &fkNumbers()
{
    // Copies the common table once and adds 31, so kinds 1 to 3 differ from kind 5 only in their
    // added entries.
    static const QHash<qint32, M> table = [] {
        QHash<qint32, M> t = commonNumbers();
        t.insert(31, M::SetIPAddress);
        return t;
    }();
    return table;
}

const QHash<qint32, M> &zkNumbers()
{
    // Kind 5 adds 36, 38, 39 and 40 but not 31, so calling SetIPAddress by number fails for it.
    static const QHash<qint32, M> table = [] {
        QHash<qint32, M> t = commonNumbers();
        t.insert(36, M::ClearGLog);
        t.insert(38, M::ConnectSerial);
        t.insert(39, M::ConnectNetwork);
        t.insert(40, M::Disconnect);
        return t;
    }();
    return table;
}

const QHash<qint32, M> &lornNumbers()
{
    // Kind 4 shares no numbers with the other kinds, so its table is written out in full and has
    // no connect, clear or super-log members.
    static const QHash<qint32, M> table{
        {0x60030002, M::SetIPAddress},    {0x60030003, M::SetConnMode},        {0x60030004, M::GetConnMode},
        {0x60030005, M::EnableDevice},    {0x60030006, M::ReadGeneralLogData}, {0x60030007, M::GetGeneralLogData},
        {0x60030008, M::ReadAllGLogData}, {0x6003000A, M::ReadAllUserID},      {0x6003000B, M::GetAllUserID},
        {0x6003000C, M::GetEnrollData},   {0x6003000D, M::SetEnrollData},      {0x6003000E, M::DeleteEnrollData},
        {0x6003000F, M::GetDeviceStatus}, {0x60030010, M::ModifyPrivilege},    {0x60030011, M::GetDeviceTime},
        {0x60030012, M::SetDeviceTime},
    };
    return table;
}

// The simulated serial speed of a port opened by name (kind 3 takes no speed with it).
constexpr qint32 OwnBaudRate = 9600;

// One face serves kinds 1 to 5. The table chosen in the constructor routes a dispatch number to an
// M value, m_zk selects the kind-5 argument layouts, and two property numbers give access to the
// read mark and the port.
class NumberedFace : public Face {
public:
    // The table reference binds to a function-local static, which lives until the program ends and
    // so outlives every face. Any kind other than 4 or 5 gets the FK table.
    NumberedFace(int kind, std::shared_ptr<Terminal> terminal, std::shared_ptr<CallTrace> trace)
        : Face(kind, std::move(terminal), std::move(trace)), m_members(kind == 5   ? zkNumbers()
                                                                       : kind == 4 ? lornNumbers()
                                                                                   : fkNumbers()),
          m_zk(kind == 5)
    {
        // For example, kind 5 answers a get of property 1 with the read mark, while kind 1 answers
        // it with the port.
        if (kind == 5) {
            m_readMarkProperty = 1;
            m_commPortProperty = 2;
        } else if (kind == 4) {
            m_readMarkProperty = 0x68030001;
            m_commPortProperty = 0x68030000;
        } else {
            m_readMarkProperty = 2;
            m_commPortProperty = 1;
        }
    }

protected:
    QVariant get(qint32 dispid) override
    {
        // Both properties are plain fields of this face and are not sent to the terminal; the read
        // mark matters only when it is passed to the next ReadGeneralLogData or ReadSuperLogData.
        if (dispid == m_readMarkProperty)
            return m_readMark;
        if (dispid == m_commPortProperty)
            return m_commPort;
        throw DispatchError::memberNotFound();
    }

    void put(qint32 dispid, const Argument &value) override
    {
        // Stored converted: the read mark as bool, the port as a 32-bit number.
        if (dispid == m_readMarkProperty)
            m_readMark = Terminals::Variant::toBool(value.value);
        else if (dispid == m_commPortProperty)
            m_commPort = Terminals::Variant::toInt32(value.value);
        else
            throw DispatchError::memberNotFound();
    }

    QVariant callByName(const QString &name, Arguments &args) override
    {
        // Names are compared ignoring case, so "opencommport" also matches; for the other kinds
        // every name fails.
        if (deviceKind() == 3 && name.compare(QLatin1String("OpenCommPort"), Qt::CaseInsensitive) == 0) {
            expect(args, 1);
            const qint32 port = number(args, 0);
            // Port 2 opens "COM2" at the fixed 9600 baud.
            return terminal().connectSerial(QStringLiteral("COM%1").arg(port), OwnBaudRate);
        }
        if (deviceKind() == 3 && name.compare(QLatin1String("CloseCommPort"), Qt::CaseInsensitive) == 0) {
            expect(args, 0);
            return terminal().disconnect();
        }
        throw DispatchError::memberNotFound();
    }

    quint32 hiddenArguments(qint32 dispid) const override
    {
        const auto it = m_members.constFind(dispid);
        // Bits 5 and 6 blank arguments 5 and 6 in the trace for both GetEnrollData and
        // SetEnrollData, on every numbered kind.
        if (it != m_members.cend() && (*it == M::GetEnrollData || *it == M::SetEnrollData))
            return 1u << 5 | 1u << 6; // the enrolment data and the password
        return 0;
    }

    QVariant call(qint32 dispid, Arguments &args) override;

private:
    // Machine number, four record fields and five time fields make 10; kind 5 adds the in/out
    // mode, making 11.
    int logArguments() const { return m_zk ? 11 : 10; }
    // Writes one attendance record from argument 1 on (after the machine number).
    void outLog(Arguments &args, const GeneralLog &log) const;
    void outSuperLog(Arguments &args, const SuperLog &log) const;
    void outUser(Arguments &args, const UserEntry &e) const;

    const QHash<qint32, M> &m_members;
    bool m_zk;
    qint32 m_readMarkProperty = 0;
    qint32 m_commPortProperty = 0;
    bool m_readMark = false;
    qint32 m_commPort = 0;
};

void NumberedFace::outLog(Arguments &args, const GeneralLog &log) const
{
    out(args, 1, log.tMachineNumber);
    out(args, 2, log.enrollNumber);
    out(args, 3, log.eMachineNumber);
    out(args, 4, log.verifyMode);
    // Without m_zk the time fills arguments 5 to 9; with it, the mode takes argument 5 and the
    // time fills 6 to 10.
    int at = 5;
    if (m_zk)
        out(args, at++, log.inOutMode);
    outTime(args, at, log.time);
}

void NumberedFace::outSuperLog(Arguments &args, const SuperLog &log) const
{
    out(args, 1, log.tMachineNumber);
    out(args, 2, log.sEnrollNumber);
    out(args, 3, log.sMachineNumber);
    out(args, 4, log.gEnrollNumber);
    out(args, 5, log.gMachineNumber);
    out(args, 6, log.manipulation);
    out(args, 7, log.backupNumber);
    // The time in arguments 8 to 12, after the machine number and seven fields, makes up the 13
    // that the super-log fetches expect.
    outTime(args, 8, log.time);
}

void NumberedFace::outUser(Arguments &args, const UserEntry &e) const
{
    out(args, 1, e.enrollNumber);
    out(args, 2, e.eMachineNumber);
    out(args, 3, e.backupNumber);
    out(args, 4, e.privilege);
    // Written as the number 1 or 0, not as a bool.
    out(args, 5, e.enabled ? 1 : 0);
}

QVariant NumberedFace::call(qint32 dispid, Arguments &args)
{
    // A number missing from this kind's table fails here, before any argument is checked.
    const auto it = m_members.constFind(dispid);
    if (it == m_members.cend())
        throw DispatchError::memberNotFound();
    Terminal &t = terminal();
    switch (*it) {
    case M::EnableDevice:
        expect(args, 2);
        number(args, 0);
        // Argument 1 carries the enable or disable flag.
        return t.enableDevice(Terminals::Variant::toBool(args.at(1).value));
    case M::SetIPAddress:
        expect(args, 2);
        return t.setIPAddress(text(args, 0), number(args, 1));
    case M::SetConnMode:
        expect(args, 1);
        return t.setConnMode(number(args, 0));
    case M::GetConnMode: {
        expect(args, 1);
        qint32 mode = 0;
        const bool ok = t.getConnMode(mode);
        if (ok)
            out(args, 0, mode);
        return ok;
    }
    case M::ConnectSerial: // port, machine number, baud rate
        expect(args, 3);
        number(args, 1);
        // For example, (1, 1, 115200) opens "COM1" at 115200 baud; the machine number in argument
        // 1 is converted but not given to the terminal.
        return t.connectSerial(QStringLiteral("COM%1").arg(number(args, 0)), number(args, 2));
    case M::ConnectNetwork: // address, port
        expect(args, 2);
        return t.connectNetwork(text(args, 0), number(args, 1));
    case M::Disconnect:
        expect(args, 0);
        // Returns Empty whatever disconnect() reports, whereas kind 3's CloseCommPort returns that
        // result.
        t.disconnect();
        return {};
    case M::ReadGeneralLogData:
        expect(args, 1);
        number(args, 0);
        // The read mark set through the property is passed along here; ReadAllGLogData does not
        // use it.
        return t.readGeneralLog(m_readMark);
    case M::ReadAllGLogData:
        expect(args, 1);
        number(args, 0);
        return t.readAllGeneralLog();
    case M::GetGeneralLogData:
    case M::GetAllGLogData: {
        expect(args, logArguments());
        number(args, 0);
        GeneralLog log;
        // Each form steps its own cursor on the terminal, nextGeneralLog or nextAllGeneralLog;
        // when the call fails, no argument is written.
        const bool ok = *it == M::GetGeneralLogData ? t.nextGeneralLog(log) : t.nextAllGeneralLog(log);
        if (ok)
            outLog(args, log);
        return ok;
    }
    case M::ClearGLog:
        expect(args, 1);
        number(args, 0);
        return t.clearGeneralLog();
    case M::ReadSuperLogData:
        expect(args, 1);
        number(args, 0);
        return t.readSuperLog(m_readMark);
    case M::ReadAllSLogData:
        expect(args, 1);
        number(args, 0);
        return t.readAllSuperLog();
    case M::GetSuperLogData:
    case M::GetAllSLogData: {
        // Machine number, seven record fields and five time fields.
        expect(args, 13);
        number(args, 0);
        SuperLog log;
        const bool ok = *it == M::GetSuperLogData ? t.nextSuperLog(log) : t.nextAllSuperLog(log);
        if (ok)
            outSuperLog(args, log);
        return ok;
    }
    case M::ReadAllUserID:
        expect(args, 1);
        number(args, 0);
        // Kind 5 lists by person through readUsers(); the other kinds turn the entry count into a
        // bool, so an empty list returns False.
        return m_zk ? t.readUsers() : t.readUserEntries() > 0;
    case M::GetAllUserID: {
        // The machine number plus the five user fields that outUser writes.
        expect(args, 6);
        number(args, 0);
        UserEntry e;
        const bool ok = m_zk ? t.nextUser(e) : t.nextUserEntry(e);
        if (ok)
            outUser(args, e);
        return ok;
    }
    case M::GetEnrollData: { // machine, enroll, e-machine, backup, privilege&, data&, password&
        expect(args, 7);
        number(args, 0);
        number(args, 2);
        qint32 privilege = 0;
        qint32 password = 0;
        EnrollData data;
        const qint32 backup = number(args, 3);
        // Argument 1 is the enrolment number and argument 3 the backup number; argument 2 is
        // converted only.
        const bool ok = t.getEnrollData(number(args, 1), backup, privilege, data, password);
        if (ok) {
            out(args, 4, privilege);
            // Only one of data and password is written back, chosen by the backup number; the
            // other argument keeps its input.
            if (backup == PasswordBackup)
                out(args, 6, password);
            else
                out(args, 5, QVariant::fromValue(data));
        }
        return ok;
    }
    case M::SetEnrollData: {
        expect(args, 7);
        number(args, 0);
        number(args, 2);
        const qint32 backup = number(args, 3);
        const qint32 privilege = number(args, 4);
        // For a password backup the data argument is never read; for any other backup the terminal
        // gets a password of 0.
        const EnrollData data = backup == PasswordBackup ? EnrollData() : Terminals::Variant::toEnrollData(args.at(5).value);
        const qint32 password = backup == PasswordBackup ? number(args, 6) : 0;
        return t.setEnrollData(number(args, 1), backup, privilege, data, password);
    }
    case M::DeleteEnrollData:
        expect(args, 4);
        number(args, 0);
        number(args, 2);
        // Arguments 1 and 3 carry the enrolment and backup numbers.
        return t.deleteEnrollData(number(args, 1), number(args, 3));
    case M::EnableUser:
        expect(args, 5);
        number(args, 0);
        number(args, 2);
        number(args, 3);
        // Argument 1 is the enrolment number and argument 4 the flag; arguments 2 and 3 are
        // converted only.
        return t.enableUser(number(args, 1), Terminals::Variant::toBool(args.at(4).value));
    case M::ModifyPrivilege:
        expect(args, 5);
        number(args, 0);
        number(args, 2);
        number(args, 3);
        return t.modifyPrivilege(number(args, 1), number(args, 4));
    case M::GetDeviceStatus:
    case M::GetDeviceInfo: {
        expect(args, 3);
        number(args, 0);
        qint32 value = 0;
        const bool ok =
            *it == M::GetDeviceStatus ? t.getDeviceStatus(number(args, 1), value) : t.getDeviceInfo(number(args, 1), value);
        if (ok)
            out(args, 2, value);
        return ok;
    }
    case M::SetDeviceInfo:
        expect(args, 3);
        number(args, 0);
        return t.setDeviceInfo(number(args, 1), number(args, 2));
    case M::GetDeviceTime: {
        // Machine number, five time fields, and the day of the week in argument 6.
        expect(args, 7);
        number(args, 0);
        QDateTime time;
        const bool ok = t.getDeviceTime(time);
        if (ok) {
            outTime(args, 1, time);
            // Qt numbers Monday 1 to Sunday 7, so Monday stays 1 and Saturday stays 6.
            out(args, 6, time.date().dayOfWeek() % 7); // Sunday is 0
        }
        return ok;
    }
    case M::SetDeviceTime:
        expect(args, 1);
        number(args, 0);
        // The caller passes no time, so the terminal uses its own choice.
        return t.setDeviceTime();
    case M::PowerOnAllDevice:
        expect(args, 0);
        // Whatever powerOnAll() reports is dropped; the call returns Empty.
        t.powerOnAll();
        return {};
    case M::PowerOffDevice:
        expect(args, 1);
        number(args, 0);
        return t.powerOff();
    case M::GetLastError:
        expect(args, 1);
        // The error code comes back only through argument 0, by reference; the call itself returns
        // Empty.
        out(args, 0, t.getLastError());
        return {};
    }
    throw DispatchError::memberNotFound();
}

} // namespace

Terminals::ControlPtr makeNumberedFace(int deviceKind, std::shared_ptr<Terminal> terminal, std::shared_ptr<CallTrace> trace)
{
    // The kind is not checked here; makeControl calls this only for kinds 1 to 5, and the
    // constructor decides from it which table and property numbers apply.
    return std::make_shared<NumberedFace>(deviceKind, std::move(terminal), std::move(trace));
}

} // namespace CorvaneSim
