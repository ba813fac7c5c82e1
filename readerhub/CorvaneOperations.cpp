// The terminal operations: logs, users, enrolment data, clock, status and settings. Each member
// forwards to the control of the kind named by the kind text; kinds 5 and 6 add the user cache,
// the clean-up of users left without enrolment and the walks by index.
#include "Corvane.h"
#include "CorvaneShared.h"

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

} // namespace

bool Corvane::GetEnrollData(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber,
                            qint32 &dwMachinePrivilege, EnrollData &dwEnrollData, QString &dwEnrollDataStr, qint32 &dwPassWord)
{
    fitEnrollData(dwEnrollData);
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 4:
        return Call()
            .ref(dwMachineNumber)
            .ref(dwEnrollNumber)
            .ref(dwEMachineNumber)
            .ref(dwBackupNumber)
            .ref(dwMachinePrivilege)
            .ref(dwEnrollData)
            .ref(dwPassWord)
            .invokeBool(m_surface[kind], kind == 4 ? K4::GetEnrollData : GetEnrollN);
    case 5:
        return Call()
            .val(dwMachineNumber)
            .val(dwEnrollNumber)
            .val(dwEMachineNumber)
            .val(dwBackupNumber)
            .ref(dwMachinePrivilege)
            .ref(dwEnrollData)
            .ref(dwPassWord)
            .invokeBool(m_surface[5], GetEnrollN);
    case 6:
        return Call()
            .ref(dwMachineNumber)
            .ref(dwEnrollNumber)
            .ref(dwBackupNumber)
            .ref(dwMachinePrivilege)
            .ref(dwEnrollDataStr)
            .val(QString::number(dwPassWord))
            .invokeBool(m_surface[6], K6::GetEnrollData);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::SetEnrollData(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber,
                            qint32 &dwMachinePrivilege, EnrollData &dwEnrollData, QString &dwEnrollDataStr, qint32 &dwPassWord)
{
    fitEnrollData(dwEnrollData);
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 4:
        return Call()
            .ref(dwMachineNumber)
            .ref(dwEnrollNumber)
            .ref(dwEMachineNumber)
            .ref(dwBackupNumber)
            .ref(dwMachinePrivilege)
            .ref(dwEnrollData)
            .ref(dwPassWord)
            .invokeBool(m_surface[kind], kind == 4 ? K4::SetEnrollData : SetEnrollN);
    case 5:
        return Call()
            .val(dwMachineNumber)
            .val(dwEnrollNumber)
            .val(dwEMachineNumber)
            .val(dwBackupNumber)
            .val(dwMachinePrivilege)
            .ref(dwEnrollData)
            .val(dwPassWord)
            .invokeBool(m_surface[5], SetEnrollN);
    case 6:
        return Call()
            .ref(dwMachineNumber)
            .ref(dwEnrollNumber)
            .ref(dwBackupNumber)
            .ref(dwMachinePrivilege)
            .val(dwEnrollDataStr)
            .val(QString::number(dwPassWord))
            .invokeBool(m_surface[6], K6::SetEnrollData);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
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
                               .invokeBool(m_surface[5], GetEnrollN);
        if (found && (b < 10 || password != -1))
            return true;
    }
    return false;
}

bool Corvane::DeleteEnrollData(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 4:
        return Call()
            .ref(dwMachineNumber)
            .ref(dwEnrollNumber)
            .ref(dwEMachineNumber)
            .ref(dwBackupNumber)
            .invokeBool(m_surface[kind], kind == 4 ? K4::DeleteEnrollData : DeleteEnroll);
    case 5: {
        const bool result = Call()
                                .val(dwMachineNumber)
                                .val(dwEnrollNumber)
                                .val(dwEMachineNumber)
                                .val(dwBackupNumber)
                                .invokeBool(m_surface[5], DeleteEnroll);
        // A user left with neither a template nor a password is removed from the terminal.
        if (result && !kind5StillEnrolled(dwMachineNumber, dwEnrollNumber, dwEMachineNumber))
            Call()
                .val(dwMachineNumber)
                .val(dwEnrollNumber)
                .val(dwEMachineNumber)
                .val(qint32(0))
                .invoke(m_surface[5], DeleteEnroll);
        return result;
    }
    case 6:
        return Call().ref(dwMachineNumber).ref(dwEnrollNumber).ref(dwBackupNumber).invokeBool(m_surface[6], K6::DeleteEnrollData);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::ReadSuperLogData(qint32 &dwMachineNumber)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
        return Call().ref(dwMachineNumber).invokeBool(m_surface[kind], ReadSuperLog);
    case 5:
        return Call().val(dwMachineNumber).invokeBool(m_surface[5], ReadSuperLog);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::GetSuperLogData(qint32 &dwMachineNumber, qint32 &dwTMachineNumber, qint32 &dwSEnrollNumber,
                              qint32 &dwSMachineNumber, qint32 &dwGEnrollNumber, qint32 &dwGMachineNumber, qint32 &dwManipulation,
                              qint32 &dwBackupNumber, qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay, qint32 &dwHour,
                              qint32 &dwMinute)
{
    const int kind = kindByText();
    if (kind == 3) {
        placeholder();
        return false;
    }
    if (kind != 1 && kind != 2 && kind != 5)
        return false;
    Call call;
    if (kind == 5)
        call.val(dwMachineNumber);
    else
        call.ref(dwMachineNumber);
    return call.ref(dwTMachineNumber)
        .ref(dwSEnrollNumber)
        .ref(dwSMachineNumber)
        .ref(dwGEnrollNumber)
        .ref(dwGMachineNumber)
        .ref(dwManipulation)
        .ref(dwBackupNumber)
        .ref(dwYear)
        .ref(dwMonth)
        .ref(dwDay)
        .ref(dwHour)
        .ref(dwMinute)
        .invokeBool(m_surface[kind], GetSuperLog);
}

bool Corvane::ReadGeneralLogData(qint32 &dwMachineNumber)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
        return Call().ref(dwMachineNumber).invokeBool(m_surface[kind], ReadGeneralLog);
    case 4:
        return Call().ref(dwMachineNumber).invokeBool(m_surface[4], K4::ReadGeneralLogData);
    case 5:
        return Call().val(dwMachineNumber).invokeBool(m_surface[5], ReadGeneralLog);
    case 6: {
        // The number of records becomes the bound of the walk by index.
        const QVariant count =
            Call().ref(dwMachineNumber).val(QVariant::fromValue(qint16(1))).invoke(m_surface[6], K6::ReadGeneralLogData);
        shared().kind6Count = count.isValid() ? Variant::toInt32(count) : 0;
        return shared().kind6Count > 0;
    }
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::GetGeneralLogData(qint32 &dwMachineNumber, qint32 &dwGLogID, qint32 &dwTMachineNumber, qint32 &dwEnrollNumber,
                                qint32 &dwEMachineNumber, qint32 &dwVerifyMode, qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay,
                                qint32 &dwHour, qint32 &dwMinute)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 4:
        return Call()
            .ref(dwMachineNumber)
            .ref(dwTMachineNumber)
            .ref(dwEnrollNumber)
            .ref(dwEMachineNumber)
            .ref(dwVerifyMode)
            .ref(dwYear)
            .ref(dwMonth)
            .ref(dwDay)
            .ref(dwHour)
            .ref(dwMinute)
            .invokeBool(m_surface[kind], kind == 4 ? K4::GetGeneralLogData : GetGeneralLog);
    case 5: {
        qint32 inOutMode = 0;
        const bool result = Call()
                                .val(dwMachineNumber)
                                .ref(dwTMachineNumber)
                                .ref(dwEnrollNumber)
                                .ref(dwEMachineNumber)
                                .ref(dwVerifyMode)
                                .ref(inOutMode)
                                .ref(dwYear)
                                .ref(dwMonth)
                                .ref(dwDay)
                                .ref(dwHour)
                                .ref(dwMinute)
                                .invokeBool(m_surface[5], GetGeneralLog);
        // With the terminal's read mark set, its log is cleared once the last record was fetched.
        const bool readMark = Call::asBool(getProperty(m_surface[5], ReadMarkProp5));
        if (readMark && !result)
            Call().val(dwMachineNumber).invoke(m_surface[5], ClearGeneralLog5);
        return result;
    }
    case 6: {
        Call call;
        call.ref(dwMachineNumber).ref(dwGLogID).ref(dwEnrollNumber).scratch(QDateTime());
        bool result = call.invokeBool(m_surface[6], K6::GetGeneralLogData);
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
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::ReadAllSLogData(qint32 &dwMachineNumber)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 5:
        return Call().ref(dwMachineNumber).invokeBool(m_surface[kind], ReadAllSLog);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::GetAllSLogData(qint32 &dwMachineNumber, qint32 &dwTMachineNumber, qint32 &dwSEnrollNumber, qint32 &dwSMachineNumber,
                             qint32 &dwGEnrollNumber, qint32 &dwGMachineNumber, qint32 &dwManipulation, qint32 &dwBackupNumber,
                             qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay, qint32 &dwHour, qint32 &dwMinute)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 5:
        return Call()
            .ref(dwMachineNumber)
            .ref(dwTMachineNumber)
            .ref(dwSEnrollNumber)
            .ref(dwSMachineNumber)
            .ref(dwGEnrollNumber)
            .ref(dwGMachineNumber)
            .ref(dwManipulation)
            .ref(dwBackupNumber)
            .ref(dwYear)
            .ref(dwMonth)
            .ref(dwDay)
            .ref(dwHour)
            .ref(dwMinute)
            .invokeBool(m_surface[kind], GetAllSLog);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::ReadAllGLogData(qint32 &dwMachineNumber)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 5:
        return Call().ref(dwMachineNumber).invokeBool(m_surface[kind], ReadAllGLog);
    case 4:
        return Call().ref(dwMachineNumber).invokeBool(m_surface[4], K4::ReadAllGLogData);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::GetAllGLogData(qint32 &dwMachineNumber, qint32 &dwTMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber,
                             qint32 &dwVerifyMode, qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay, qint32 &dwHour,
                             qint32 &dwMinute)
{
    const int kind = kindByText();
    if (kind == 3) {
        placeholder();
        return false;
    }
    if (kind != 1 && kind != 2 && kind != 5)
        return false;
    qint32 inOutMode = 0; // kind 5 reports it; the host does not get it
    Call call;
    call.ref(dwMachineNumber).ref(dwTMachineNumber).ref(dwEnrollNumber).ref(dwEMachineNumber).ref(dwVerifyMode);
    if (kind == 5)
        call.ref(inOutMode);
    return call.ref(dwYear).ref(dwMonth).ref(dwDay).ref(dwHour).ref(dwMinute).invokeBool(m_surface[kind], GetAllGLog);
}

bool Corvane::GetDeviceStatus(qint32 &dwMachineNumber, qint32 &dwStatus, qint32 &dwValue)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 4:
        return Call()
            .ref(dwMachineNumber)
            .ref(dwStatus)
            .ref(dwValue)
            .invokeBool(m_surface[kind], kind == 4 ? K4::GetDeviceStatus : GetDeviceStatusN);
    case 5:
        return Call().val(dwMachineNumber).val(dwStatus).ref(dwValue).invokeBool(m_surface[5], GetDeviceStatusN);
    case 6: {
        qint32 code = kind6StatusCode(dwStatus);
        return Call().ref(dwMachineNumber).ref(code).ref(dwValue).invokeBool(m_surface[6], K6::GetDeviceStatus);
    }
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::GetDeviceInfo(qint32 &dwMachineNumber, qint32 &dwInfo, qint32 &dwValue)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 5:
        return Call().ref(dwMachineNumber).ref(dwInfo).ref(dwValue).invokeBool(m_surface[kind], GetDeviceInfoN);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::SetDeviceInfo(qint32 &dwMachineNumber, qint32 &dwInfo, qint32 &dwValue)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 5:
        return Call().ref(dwMachineNumber).ref(dwInfo).ref(dwValue).invokeBool(m_surface[kind], SetDeviceInfoN);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::EnableUser(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber,
                         bool &bFlag)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
        return Call()
            .ref(dwMachineNumber)
            .ref(dwEnrollNumber)
            .ref(dwEMachineNumber)
            .ref(dwBackupNumber)
            .ref(bFlag)
            .invokeBool(m_surface[kind], EnableUserN);
    case 5:
        return Call()
            .val(dwMachineNumber)
            .val(dwEnrollNumber)
            .val(dwEMachineNumber)
            .val(dwBackupNumber)
            .val(bFlag)
            .invokeBool(m_surface[5], EnableUserN);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::GetDeviceTime(qint32 &dwMachineNumber, qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay, qint32 &dwHour,
                            qint32 &dwMinute, qint32 &dwDayOfWeek)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 4:
    case 5:
        return Call()
            .ref(dwMachineNumber)
            .ref(dwYear)
            .ref(dwMonth)
            .ref(dwDay)
            .ref(dwHour)
            .ref(dwMinute)
            .ref(dwDayOfWeek)
            .invokeBool(m_surface[kind], kind == 4 ? K4::GetDeviceTime : GetDeviceTimeN);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::SetDeviceTime(qint32 &dwMachineNumber)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
        return Call().ref(dwMachineNumber).invokeBool(m_surface[kind], SetDeviceTimeN);
    case 4:
        return Call().ref(dwMachineNumber).invokeBool(m_surface[4], K4::SetDeviceTime);
    case 5:
        return Call().val(dwMachineNumber).invokeBool(m_surface[5], SetDeviceTimeN);
    case 6:
        return Call().ref(dwMachineNumber).val(m_hooks.clock()).invokeBool(m_surface[6], K6::SetDeviceTime);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

void Corvane::PowerOnAllDevice()
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 5:
        Call().invoke(m_surface[kind], PowerOnAll);
        break;
    case 3:
        placeholder();
        break;
    default:
        break;
    }
}

bool Corvane::PowerOffDevice(qint32 &dwMachineNumber)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 5:
        return Call().ref(dwMachineNumber).invokeBool(m_surface[kind], PowerOff);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::ModifyPrivilege(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber,
                              qint32 &dwMachinePrivilege)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 4:
        return Call()
            .ref(dwMachineNumber)
            .ref(dwEnrollNumber)
            .ref(dwEMachineNumber)
            .ref(dwBackupNumber)
            .ref(dwMachinePrivilege)
            .invokeBool(m_surface[kind], kind == 4 ? K4::ModifyPrivilege : ModifyPrivilegeN);
    case 5:
        return Call()
            .val(dwMachineNumber)
            .val(dwEnrollNumber)
            .val(dwEMachineNumber)
            .val(dwBackupNumber)
            .val(dwMachinePrivilege)
            .invokeBool(m_surface[5], ModifyPrivilegeN);
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
}

bool Corvane::ReadAllUserID(qint32 &dwMachineNumber)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
        return Call().ref(dwMachineNumber).invokeBool(m_surface[kind], ReadAllUser);
    case 4:
        return Call().ref(dwMachineNumber).invokeBool(m_surface[4], K4::ReadAllUserID);
    case 6: {
        Detail::SharedState &s = shared();
        s.kind6Count = 0;
        const QVariant count = Call().ref(dwMachineNumber).invoke(m_FPKeeper6, K6::ReadAllUserID);
        s.kind6Count = count.isValid() ? Variant::toInt32(count) : 0;
        return s.kind6Count > 0;
    }
    case 3:
        placeholder();
        return false;
    case 5:
        break;
    default:
        return false;
    }

    // Kind 5 builds the user cache: one entry per template (backup numbers 0 to 9) and one per
    // password (10) of each user, in the terminal's order; users with neither are deleted.
    if (!Call().val(dwMachineNumber).invokeBool(m_surface[5], ReadAllUser))
        return false; // the cache keeps what it had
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
                 .invokeBool(m_surface[5], GetAllUser))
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
                                   .invokeBool(m_surface[5], GetEnrollN);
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
                .invoke(m_surface[5], DeleteEnroll);
    }
}

bool Corvane::GetAllUserID(qint32 &dwId, qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber,
                           qint32 &dwBackupNumber, qint32 &dwMachinePrivilege, qint32 &dwEnable)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 4:
        return Call()
            .ref(dwMachineNumber)
            .ref(dwEnrollNumber)
            .ref(dwEMachineNumber)
            .ref(dwBackupNumber)
            .ref(dwMachinePrivilege)
            .ref(dwEnable)
            .invokeBool(m_surface[kind], kind == 4 ? K4::GetAllUserID : GetAllUser);
    case 6: {
        bool result = Call()
                          .ref(dwId)
                          .ref(dwEnrollNumber)
                          .ref(dwMachinePrivilege)
                          .ref(dwBackupNumber)
                          .invokeBool(m_surface[6], K6::GetAllUserID);
        if (dwId > shared().kind6Count)
            result = false;
        return result;
    }
    case 3:
        placeholder();
        return false;
    case 5:
        break;
    default:
        return false;
    }

    // Kind 5 walks the cache; the terminal is not called.
    Detail::SharedState &s = shared();
    if (!s.cacheAllocated)
        throw DispatchError::subscriptOutOfRange();
    if (m_walkPosition < s.cache.size() - 1) {
        const CachedUser &e = s.cache.at(++m_walkPosition);
        dwEnrollNumber = e.enrollNumber;
        dwEMachineNumber = e.eMachineNumber;
        dwBackupNumber = e.backupNumber;
        dwMachinePrivilege = e.privilege;
        dwEnable = e.enable;
        return true;
    }
    m_walkPosition = 0;
    s.cache = {CachedUser{}};
    return false;
}

void Corvane::GetLastError(qint32 &dwErrorCode)
{
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
        Call().ref(dwErrorCode).invoke(m_surface[kind], GetLastErrorN);
        break;
    case 3:
    case 5:
        placeholder();
        break;
    default:
        break;
    }
}

} // namespace ReaderHub
