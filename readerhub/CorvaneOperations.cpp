// The terminal operations: logs, users, enrolment data, clock, status and settings. Each member
// forwards to the control of the kind named by the kind text, as the table of routes below says
// (which member of the control, and how each argument goes to it); kinds 5 and 6 add the user
// cache, the clean-up of users left without enrolment and the walks by index.
#include "Corvane.h"
#include "CorvaneShared.h"

#include <array>
#include <functional>
#include <string_view>

namespace ReaderHub {

using namespace Terminals;
using Detail::Call;
using Detail::shared;

namespace {

// Kind 4's numbers for the members it serves.
namespace K4 {
constexpr qint32 ReadAllUserID = 0x6003000A, GetAllUserID = 0x6003000B, GetEnrollData = 0x6003000C, SetEnrollData = 0x6003000D,
                 DeleteEnrollData = 0x6003000E, GetDeviceStatus = 0x6003000F, ModifyPrivilege = 0x60030010,
                 GetDeviceTime = 0x60030011, SetDeviceTime = 0x60030012, ReadGeneralLogData = 0x60030006,
                 GetGeneralLogData = 0x60030007, ReadAllGLogData = 0x60030008;
}

// Kind 6's numbers.
namespace K6 {
constexpr qint32 ReadAllUserID = 1, GetAllUserID = 2, SetDeviceTime = 4, GetDeviceStatus = 7, GetEnrollData = 9,
                 SetEnrollData = 10, DeleteEnrollData = 13, ReadGeneralLogData = 14, GetGeneralLogData = 15;
}

// The numbers kinds 1, 2 and 5 share.
constexpr qint32 DeleteEnroll = 4, ReadSuperLog = 5, ReadAllSLog = 6, ReadGeneralLog = 7, ReadAllGLog = 8, EnableUserN = 9,
                 GetDeviceStatusN = 11, GetDeviceInfoN = 12, SetDeviceInfoN = 13, SetDeviceTimeN = 14, PowerOnAll = 15,
                 PowerOff = 16, ModifyPrivilegeN = 17, GetLastErrorN = 18, GetEnrollN = 19, SetEnrollN = 20, GetDeviceTimeN = 21,
                 GetGeneralLog = 22, GetSuperLog = 23, GetAllSLog = 24, GetAllGLog = 25, ReadAllUser = 27, GetAllUser = 28,
                 ClearGeneralLog5 = 36;
constexpr qint32 ReadMarkProp5 = 1;

// The user cache holds at most this many entries (its count is a 16-bit integer).
constexpr int MaxCacheEntries = 32767;

void fitEnrollData(EnrollData &data)
{
    if (data.size() < EnrollDataSize)
        data.resize(EnrollDataSize);
}

// Kind 6's status code for a status asked by number.
qint32 kind6StatusCode(qint32 status)
{
    switch (status) {
    case 7:
        return 1;
    case 8:
        return 2;
    case 9:
        return 3;
    case 10:
        return 4;
    case 11:
        return 6;
    default:
        return 0;
    }
}

// The members that forward through the table of routes.
enum class Op {
    GetEnrollData,
    SetEnrollData,
    DeleteEnrollData,
    ReadSuperLogData,
    GetSuperLogData,
    ReadGeneralLogData,
    GetGeneralLogData,
    ReadAllSLogData,
    GetAllSLogData,
    ReadAllGLogData,
    GetAllGLogData,
    GetDeviceStatus,
    GetDeviceInfo,
    SetDeviceInfo,
    EnableUser,
    GetDeviceTime,
    SetDeviceTime,
    PowerOnAllDevice,
    PowerOffDevice,
    ModifyPrivilege,
    ReadAllUserID,
    GetAllUserID,
    GetLastError,
};

// The number of a route that shows the placeholder box instead of calling a control.
constexpr qint32 Placeholder = -1;

// How kinds serve one member: the number of the control's member they call and how the member's
// arguments go to it, one letter per argument in the member's order:
//   r  by reference (what the control leaves there is written back)
//   v  by value
//   t  by value, as its decimal text
//   -  not passed
//   0  not an argument of the member: a zero by reference placed here, whose value is dropped
// A kind without a route for a member does nothing and answers False; kind 3, which has no
// control of its own, shows the placeholder box instead.
struct Route {
    Op op;
    std::string_view kinds; // the kinds served this way, as digits
    qint32 number;
    std::string_view args;
};

// clang-format off
constexpr Route Routes[] = {
    // GetEnrollData(machine, enroll, eMachine, backup, privilege, data, dataText, password)
    {Op::GetEnrollData,      "12", GetEnrollN,             "rrrrrr-r"},
    {Op::GetEnrollData,      "4",  K4::GetEnrollData,      "rrrrrr-r"},
    {Op::GetEnrollData,      "5",  GetEnrollN,             "vvvvrr-r"},
    {Op::GetEnrollData,      "6",  K6::GetEnrollData,      "rr-rr-rt"},
    // SetEnrollData(machine, enroll, eMachine, backup, privilege, data, dataText, password)
    {Op::SetEnrollData,      "12", SetEnrollN,             "rrrrrr-r"},
    {Op::SetEnrollData,      "4",  K4::SetEnrollData,      "rrrrrr-r"},
    {Op::SetEnrollData,      "5",  SetEnrollN,             "vvvvvr-v"},
    {Op::SetEnrollData,      "6",  K6::SetEnrollData,      "rr-rr-vt"},
    // DeleteEnrollData(machine, enroll, eMachine, backup)
    {Op::DeleteEnrollData,   "12", DeleteEnroll,           "rrrr"},
    {Op::DeleteEnrollData,   "4",  K4::DeleteEnrollData,   "rrrr"},
    {Op::DeleteEnrollData,   "5",  DeleteEnroll,           "vvvv"},
    {Op::DeleteEnrollData,   "6",  K6::DeleteEnrollData,   "rr-r"},
    // ReadSuperLogData(machine)
    {Op::ReadSuperLogData,   "12", ReadSuperLog,           "r"},
    {Op::ReadSuperLogData,   "5",  ReadSuperLog,           "v"},
    // GetSuperLogData(machine, tMachine, sEnroll, sMachine, gEnroll, gMachine, manipulation, backup,
    //                 year, month, day, hour, minute)
    {Op::GetSuperLogData,    "12", GetSuperLog,            "rrrrrrrrrrrrr"},
    {Op::GetSuperLogData,    "5",  GetSuperLog,            "vrrrrrrrrrrrr"},
    // ReadGeneralLogData(machine); kind 6 in the member
    {Op::ReadGeneralLogData, "12", ReadGeneralLog,         "r"},
    {Op::ReadGeneralLogData, "4",  K4::ReadGeneralLogData, "r"},
    {Op::ReadGeneralLogData, "5",  ReadGeneralLog,         "v"},
    // GetGeneralLogData(machine, gLogID, tMachine, enroll, eMachine, verifyMode, year, month, day,
    //                   hour, minute); kind 5 also reports the in/out mode; kind 6 in the member
    {Op::GetGeneralLogData,  "12", GetGeneralLog,          "r-rrrrrrrrr"},
    {Op::GetGeneralLogData,  "4",  K4::GetGeneralLogData,  "r-rrrrrrrrr"},
    {Op::GetGeneralLogData,  "5",  GetGeneralLog,          "v-rrrr0rrrrr"},
    // ReadAllSLogData(machine)
    {Op::ReadAllSLogData,    "125", ReadAllSLog,           "r"},
    // GetAllSLogData(machine, tMachine, sEnroll, sMachine, gEnroll, gMachine, manipulation, backup,
    //                year, month, day, hour, minute)
    {Op::GetAllSLogData,     "125", GetAllSLog,            "rrrrrrrrrrrrr"},
    // ReadAllGLogData(machine)
    {Op::ReadAllGLogData,    "125", ReadAllGLog,           "r"},
    {Op::ReadAllGLogData,    "4",  K4::ReadAllGLogData,    "r"},
    // GetAllGLogData(machine, tMachine, enroll, eMachine, verifyMode, year, month, day, hour,
    //                minute); kind 5 also reports the in/out mode
    {Op::GetAllGLogData,     "12", GetAllGLog,             "rrrrrrrrrr"},
    {Op::GetAllGLogData,     "5",  GetAllGLog,             "rrrrr0rrrrr"},
    // GetDeviceStatus(machine, status, value); kind 6 in the member
    {Op::GetDeviceStatus,    "12", GetDeviceStatusN,       "rrr"},
    {Op::GetDeviceStatus,    "4",  K4::GetDeviceStatus,    "rrr"},
    {Op::GetDeviceStatus,    "5",  GetDeviceStatusN,       "vvr"},
    // GetDeviceInfo(machine, info, value)
    {Op::GetDeviceInfo,      "125", GetDeviceInfoN,        "rrr"},
    // SetDeviceInfo(machine, info, value)
    {Op::SetDeviceInfo,      "125", SetDeviceInfoN,        "rrr"},
    // EnableUser(machine, enroll, eMachine, backup, flag)
    {Op::EnableUser,         "12", EnableUserN,            "rrrrr"},
    {Op::EnableUser,         "5",  EnableUserN,            "vvvvv"},
    // GetDeviceTime(machine, year, month, day, hour, minute, dayOfWeek)
    {Op::GetDeviceTime,      "125", GetDeviceTimeN,        "rrrrrrr"},
    {Op::GetDeviceTime,      "4",  K4::GetDeviceTime,      "rrrrrrr"},
    // SetDeviceTime(machine); kind 6 in the member
    {Op::SetDeviceTime,      "12", SetDeviceTimeN,         "r"},
    {Op::SetDeviceTime,      "4",  K4::SetDeviceTime,      "r"},
    {Op::SetDeviceTime,      "5",  SetDeviceTimeN,         "v"},
    // PowerOnAllDevice()
    {Op::PowerOnAllDevice,   "125", PowerOnAll,            ""},
    // PowerOffDevice(machine)
    {Op::PowerOffDevice,     "125", PowerOff,              "r"},
    // ModifyPrivilege(machine, enroll, eMachine, backup, privilege)
    {Op::ModifyPrivilege,    "12", ModifyPrivilegeN,       "rrrrr"},
    {Op::ModifyPrivilege,    "4",  K4::ModifyPrivilege,    "rrrrr"},
    {Op::ModifyPrivilege,    "5",  ModifyPrivilegeN,       "vvvvv"},
    // ReadAllUserID(machine); kind 5 goes on to build its user cache; kind 6 in the member
    {Op::ReadAllUserID,      "12", ReadAllUser,            "r"},
    {Op::ReadAllUserID,      "4",  K4::ReadAllUserID,      "r"},
    {Op::ReadAllUserID,      "5",  ReadAllUser,            "v"},
    // GetAllUserID(id, machine, enroll, eMachine, backup, privilege, enable); kinds 5 and 6 in the member
    {Op::GetAllUserID,       "12", GetAllUser,             "-rrrrrr"},
    {Op::GetAllUserID,       "4",  K4::GetAllUserID,       "-rrrrrr"},
    // GetLastError(errorCode)
    {Op::GetLastError,       "12", GetLastErrorN,          "r"},
    {Op::GetLastError,       "5",  Placeholder,            ""},
};
// clang-format on

const Route *routeOf(Op op, int kind)
{
    const char digit = char('0' + kind);
    for (const Route &r : Routes)
        if (r.op == op && r.kinds.find(digit) != std::string_view::npos)
            return &r;
    return nullptr;
}

// One call being put together from a route: its letters and the zeros it places.
struct Arguments {
    Call call;
    std::string_view letters;
    std::size_t at = 0;
    std::array<qint32, 2> zeros{};
    std::size_t zeroCount = 0;

    void placeZeros()
    {
        while (at < letters.size() && letters[at] == '0') {
            Q_ASSERT(zeroCount < zeros.size());
            call.ref(zeros[zeroCount++]);
            ++at;
        }
    }

    template <typename T> void pass(T &arg)
    {
        placeZeros();
        Q_ASSERT(at < letters.size());
        switch (letters[at++]) {
        case 'r':
            call.ref(arg);
            break;
        case 'v':
            call.val(QVariant::fromValue(arg));
            break;
        case 't':
            if constexpr (std::is_same_v<T, qint32>)
                call.val(QString::number(arg));
            else
                Q_ASSERT_X(false, "forward", "only a number goes as its text");
            break;
        default: // '-'
            break;
        }
    }
};

// Calls the member of the kind's control that the route for this member and kind names, with the
// arguments as it says; shows the placeholder where the route says so. The control's answer, or
// no answer (False) where nothing was called.
template <typename... Args>
QVariant forward(Op op, int kind, const ControlPtr *surface, const std::function<void()> &placeholder, Args &...args)
{
    const Route *route = routeOf(op, kind);
    if (!route && kind != 3)
        return {};
    if (!route || route->number == Placeholder) {
        placeholder();
        return {};
    }
    Arguments a{Call(), route->args};
    (a.pass(args), ...);
    a.placeZeros();
    Q_ASSERT(a.at == route->args.size());
    return a.call.invoke(surface[kind], route->number);
}

} // namespace

bool Corvane::GetEnrollData(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber,
                            qint32 &dwMachinePrivilege, EnrollData &dwEnrollData, QString &dwEnrollDataStr, qint32 &dwPassWord)
{
    fitEnrollData(dwEnrollData);
    return Call::asBool(forward(
        Op::GetEnrollData, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwEnrollNumber,
        dwEMachineNumber, dwBackupNumber, dwMachinePrivilege, dwEnrollData, dwEnrollDataStr, dwPassWord));
}

bool Corvane::SetEnrollData(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber,
                            qint32 &dwMachinePrivilege, EnrollData &dwEnrollData, QString &dwEnrollDataStr, qint32 &dwPassWord)
{
    fitEnrollData(dwEnrollData);
    return Call::asBool(forward(
        Op::SetEnrollData, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwEnrollNumber,
        dwEMachineNumber, dwBackupNumber, dwMachinePrivilege, dwEnrollData, dwEnrollDataStr, dwPassWord));
}

bool Corvane::kind5StillEnrolled(qint32 machineNumber, qint32 enrollNumber, qint32 eMachineNumber)
{
    for (qint32 b = 0; b <= 10; ++b) {
        qint32 privilege = 0, password = 0;
        EnrollData data(EnrollDataSize, 0);
        const bool found = Call()
                               .val(machineNumber)
                               .val(enrollNumber)
                               .val(eMachineNumber)
                               .val(b)
                               .ref(privilege)
                               .ref(data)
                               .ref(password)
                               .invokeBool(d->m_surface[5], GetEnrollN);
        if (found && (b < 10 || password != -1))
            return true;
    }
    return false;
}

bool Corvane::DeleteEnrollData(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber)
{
    const int kind = kindByText();
    const bool result = Call::asBool(forward(
        Op::DeleteEnrollData, kind, d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwEnrollNumber, dwEMachineNumber,
        dwBackupNumber));
    // Kind 5 removes a user left with neither a template nor a password from the terminal.
    if (kind == 5 && result && !kind5StillEnrolled(dwMachineNumber, dwEnrollNumber, dwEMachineNumber))
        Call()
            .val(dwMachineNumber)
            .val(dwEnrollNumber)
            .val(dwEMachineNumber)
            .val(qint32(0))
            .invoke(d->m_surface[5], DeleteEnroll);
    return result;
}

bool Corvane::ReadSuperLogData(qint32 &dwMachineNumber)
{
    return Call::asBool(forward(
        Op::ReadSuperLogData, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber));
}

bool Corvane::GetSuperLogData(qint32 &dwMachineNumber, qint32 &dwTMachineNumber, qint32 &dwSEnrollNumber,
                              qint32 &dwSMachineNumber, qint32 &dwGEnrollNumber, qint32 &dwGMachineNumber, qint32 &dwManipulation,
                              qint32 &dwBackupNumber, qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay, qint32 &dwHour,
                              qint32 &dwMinute)
{
    return Call::asBool(forward(
        Op::GetSuperLogData, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwTMachineNumber,
        dwSEnrollNumber, dwSMachineNumber, dwGEnrollNumber, dwGMachineNumber, dwManipulation, dwBackupNumber, dwYear, dwMonth,
        dwDay, dwHour, dwMinute));
}

bool Corvane::ReadGeneralLogData(qint32 &dwMachineNumber)
{
    const int kind = kindByText();
    if (kind == 6) {
        // The number of records becomes the bound of the walk by index.
        const QVariant count =
            Call().ref(dwMachineNumber).val(QVariant::fromValue(qint16(1))).invoke(d->m_surface[6], K6::ReadGeneralLogData);
        shared().kind6Count = count.isValid() ? Variant::toInt32(count) : 0;
        return shared().kind6Count > 0;
    }
    return Call::asBool(forward(
        Op::ReadGeneralLogData, kind, d->m_surface, [this] { placeholder(); }, dwMachineNumber));
}

bool Corvane::GetGeneralLogData(qint32 &dwMachineNumber, qint32 &dwGLogID, qint32 &dwTMachineNumber, qint32 &dwEnrollNumber,
                                qint32 &dwEMachineNumber, qint32 &dwVerifyMode, qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay,
                                qint32 &dwHour, qint32 &dwMinute)
{
    const int kind = kindByText();
    if (kind == 6) {
        Call call;
        call.ref(dwMachineNumber).ref(dwGLogID).ref(dwEnrollNumber).scratch(QDateTime());
        bool result = call.invokeBool(d->m_surface[6], K6::GetGeneralLogData);
        if (dwGLogID > shared().kind6Count || dwEnrollNumber == 0)
            result = false;
        if (result) {
            const QDateTime when = Variant::toDate(call.arguments().at(3).value);
            dwYear = when.date().year();
            dwMonth = when.date().month();
            dwDay = when.date().day();
            dwHour = when.time().hour();
            dwMinute = when.time().minute();
        }
        return result;
    }
    const bool result = Call::asBool(forward(
        Op::GetGeneralLogData, kind, d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwGLogID, dwTMachineNumber,
        dwEnrollNumber, dwEMachineNumber, dwVerifyMode, dwYear, dwMonth, dwDay, dwHour, dwMinute));
    // With kind 5's read mark set, its log is cleared once the last record was fetched.
    if (kind == 5) {
        const bool readMark = Call::asBool(getProperty(d->m_surface[5], ReadMarkProp5));
        if (readMark && !result)
            Call().val(dwMachineNumber).invoke(d->m_surface[5], ClearGeneralLog5);
    }
    return result;
}

bool Corvane::ReadAllSLogData(qint32 &dwMachineNumber)
{
    return Call::asBool(forward(
        Op::ReadAllSLogData, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber));
}

bool Corvane::GetAllSLogData(qint32 &dwMachineNumber, qint32 &dwTMachineNumber, qint32 &dwSEnrollNumber, qint32 &dwSMachineNumber,
                             qint32 &dwGEnrollNumber, qint32 &dwGMachineNumber, qint32 &dwManipulation, qint32 &dwBackupNumber,
                             qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay, qint32 &dwHour, qint32 &dwMinute)
{
    return Call::asBool(forward(
        Op::GetAllSLogData, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwTMachineNumber,
        dwSEnrollNumber, dwSMachineNumber, dwGEnrollNumber, dwGMachineNumber, dwManipulation, dwBackupNumber, dwYear, dwMonth,
        dwDay, dwHour, dwMinute));
}

bool Corvane::ReadAllGLogData(qint32 &dwMachineNumber)
{
    return Call::asBool(forward(
        Op::ReadAllGLogData, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber));
}

bool Corvane::GetAllGLogData(qint32 &dwMachineNumber, qint32 &dwTMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber,
                             qint32 &dwVerifyMode, qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay, qint32 &dwHour,
                             qint32 &dwMinute)
{
    return Call::asBool(forward(
        Op::GetAllGLogData, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwTMachineNumber,
        dwEnrollNumber, dwEMachineNumber, dwVerifyMode, dwYear, dwMonth, dwDay, dwHour, dwMinute));
}

bool Corvane::GetDeviceStatus(qint32 &dwMachineNumber, qint32 &dwStatus, qint32 &dwValue)
{
    const int kind = kindByText();
    if (kind == 6) {
        qint32 code = kind6StatusCode(dwStatus);
        return Call().ref(dwMachineNumber).ref(code).ref(dwValue).invokeBool(d->m_surface[6], K6::GetDeviceStatus);
    }
    return Call::asBool(forward(
        Op::GetDeviceStatus, kind, d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwStatus, dwValue));
}

bool Corvane::GetDeviceInfo(qint32 &dwMachineNumber, qint32 &dwInfo, qint32 &dwValue)
{
    return Call::asBool(forward(
        Op::GetDeviceInfo, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwInfo, dwValue));
}

bool Corvane::SetDeviceInfo(qint32 &dwMachineNumber, qint32 &dwInfo, qint32 &dwValue)
{
    return Call::asBool(forward(
        Op::SetDeviceInfo, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwInfo, dwValue));
}

bool Corvane::EnableUser(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber,
                         bool &bFlag)
{
    return Call::asBool(forward(
        Op::EnableUser, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwEnrollNumber, dwEMachineNumber,
        dwBackupNumber, bFlag));
}

bool Corvane::GetDeviceTime(qint32 &dwMachineNumber, qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay, qint32 &dwHour,
                            qint32 &dwMinute, qint32 &dwDayOfWeek)
{
    return Call::asBool(forward(
        Op::GetDeviceTime, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwYear, dwMonth, dwDay, dwHour,
        dwMinute, dwDayOfWeek));
}

bool Corvane::SetDeviceTime(qint32 &dwMachineNumber)
{
    const int kind = kindByText();
    if (kind == 6)
        return Call().ref(dwMachineNumber).val(d->m_hooks.clock()).invokeBool(d->m_surface[6], K6::SetDeviceTime);
    return Call::asBool(forward(
        Op::SetDeviceTime, kind, d->m_surface, [this] { placeholder(); }, dwMachineNumber));
}

void Corvane::PowerOnAllDevice()
{
    forward(Op::PowerOnAllDevice, kindByText(), d->m_surface, [this] { placeholder(); });
}

bool Corvane::PowerOffDevice(qint32 &dwMachineNumber)
{
    return Call::asBool(forward(
        Op::PowerOffDevice, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber));
}

bool Corvane::ModifyPrivilege(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber,
                              qint32 &dwMachinePrivilege)
{
    return Call::asBool(forward(
        Op::ModifyPrivilege, kindByText(), d->m_surface, [this] { placeholder(); }, dwMachineNumber, dwEnrollNumber,
        dwEMachineNumber, dwBackupNumber, dwMachinePrivilege));
}

bool Corvane::ReadAllUserID(qint32 &dwMachineNumber)
{
    const int kind = kindByText();
    if (kind == 6) {
        Detail::SharedState &s = shared();
        s.kind6Count = 0;
        const QVariant count = Call().ref(dwMachineNumber).invoke(m_FPKeeper6, K6::ReadAllUserID);
        s.kind6Count = count.isValid() ? Variant::toInt32(count) : 0;
        return s.kind6Count > 0;
    }
    const bool read = Call::asBool(forward(
        Op::ReadAllUserID, kind, d->m_surface, [this] { placeholder(); }, dwMachineNumber));
    if (kind != 5 || !read)
        return read; // kind 5's cache keeps what it had

    // Kind 5 builds the user cache: one entry per template (backup numbers 0 to 9) and one per
    // password (10) of each user, in the terminal's order; users with neither are deleted.
    Detail::SharedState &s = shared();
    s.cacheAllocated = true;
    s.cache = {CachedUser{}};
    for (;;) {
        CachedUser r;
        r.enrollData = EnrollData(EnrollDataSize, 0);
        r.machineNumber = dwMachineNumber;
        if (!Call()
                 .val(r.machineNumber)
                 .ref(r.enrollNumber)
                 .ref(r.eMachineNumber)
                 .ref(r.backupNumber)
                 .ref(r.privilege)
                 .ref(r.enable)
                 .invokeBool(d->m_surface[5], GetAllUser))
            return true;
        bool nothingFound = true;
        for (qint32 b = 0; b <= 10; ++b) {
            const bool found = Call()
                                   .val(r.machineNumber)
                                   .val(r.enrollNumber)
                                   .val(r.eMachineNumber)
                                   .val(b)
                                   .ref(r.privilege)
                                   .ref(r.enrollData)
                                   .ref(r.password)
                                   .invokeBool(d->m_surface[5], GetEnrollN);
            if (found && (b < 10 || r.password != -1)) {
                if (s.cache.size() - 1 >= MaxCacheEntries)
                    throw DispatchError::overflow();
                CachedUser entry = r;
                entry.backupNumber = b;
                if (b < 10)
                    entry.password = -1;
                s.cache.append(entry);
                nothingFound = false;
            }
        }
        if (nothingFound)
            Call()
                .val(r.machineNumber)
                .val(r.enrollNumber)
                .val(r.eMachineNumber)
                .val(qint32(0))
                .invoke(d->m_surface[5], DeleteEnroll);
    }
}

bool Corvane::GetAllUserID(qint32 &dwId, qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber,
                           qint32 &dwBackupNumber, qint32 &dwMachinePrivilege, qint32 &dwEnable)
{
    const int kind = kindByText();
    if (kind == 6) {
        bool result = Call()
                          .ref(dwId)
                          .ref(dwEnrollNumber)
                          .ref(dwMachinePrivilege)
                          .ref(dwBackupNumber)
                          .invokeBool(d->m_surface[6], K6::GetAllUserID);
        if (dwId > shared().kind6Count)
            result = false;
        return result;
    }
    if (kind != 5)
        return Call::asBool(forward(
            Op::GetAllUserID, kind, d->m_surface, [this] { placeholder(); }, dwId, dwMachineNumber, dwEnrollNumber,
            dwEMachineNumber, dwBackupNumber, dwMachinePrivilege, dwEnable));

    // Kind 5 walks the cache; the terminal is not called.
    Detail::SharedState &s = shared();
    if (!s.cacheAllocated)
        throw DispatchError::subscriptOutOfRange();
    if (d->m_walkPosition < s.cache.size() - 1) {
        const CachedUser &e = s.cache.at(++d->m_walkPosition);
        dwEnrollNumber = e.enrollNumber;
        dwEMachineNumber = e.eMachineNumber;
        dwBackupNumber = e.backupNumber;
        dwMachinePrivilege = e.privilege;
        dwEnable = e.enable;
        return true;
    }
    d->m_walkPosition = 0;
    s.cache = {CachedUser{}};
    return false;
}

void Corvane::GetLastError(qint32 &dwErrorCode)
{
    forward(
        Op::GetLastError, kindByText(), d->m_surface, [this] { placeholder(); }, dwErrorCode);
}

} // namespace ReaderHub
