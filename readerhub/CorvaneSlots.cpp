/*
 * Holds a fixed table that describes the members the terminal control exposes through dispatch.
 * Each entry gives a member's name, its dispid, whether it is a property get, a property put, a
 * property put by reference or a method, its result type, and its parameters in call order. A
 * property's get and put appear as two entries under one dispid and are told apart only by kind.
 * The table is built once and kept until the program exits, so the span from all and the pointers
 * from find stay valid. Lookups scan it in order: find needs a dispid and a kind, dispidOf only a
 * name.
 */
#include "CorvaneSlots.h"

namespace ReaderHub::Slots {

namespace {

// A function-local static rather than a namespace-scope vector: it is built on the first call, so
// a lookup made during some other static initialisation still finds it filled, and since C++11
// that first construction is synchronised if two threads reach it together.
const std::vector<Slot> &table()
{
    // Each entry is the member name as Latin-1 text, the dispid, the kind, the result type (None
    // for every put and for methods with no result) and the parameters, each a name, a type and a
    // flag. That flag is false for the property put values, for both parameters of
    // SetMachineConnStatusInfo and for lngValueFlag in GetMachineConnStatusInfo and
    // GetMachineConnStatusCTREnable, and true for all others. The FPKeeper properties take an
    // Object through PropertyPutRef, the other properties a plain value through PropertyPut. No
    // two entries share both dispid and kind, and each name has one dispid.
    static const std::vector<Slot> entries = {
        {"m_FPKeeper1", 0x40030000, SlotKind::PropertyGet, ValueType::Object, {}},
        {"m_FPKeeper1", 0x40030000, SlotKind::PropertyPutRef, ValueType::None, {{"value", ValueType::Object, false}}},
        {"m_FPKeeper2", 0x40030001, SlotKind::PropertyGet, ValueType::Object, {}},
        {"m_FPKeeper2", 0x40030001, SlotKind::PropertyPutRef, ValueType::None, {{"value", ValueType::Object, false}}},
        {"m_FPKeeper3", 0x40030002, SlotKind::PropertyGet, ValueType::Object, {}},
        {"m_FPKeeper3", 0x40030002, SlotKind::PropertyPutRef, ValueType::None, {{"value", ValueType::Object, false}}},
        {"m_FPKeeper4", 0x40030003, SlotKind::PropertyGet, ValueType::Object, {}},
        {"m_FPKeeper4", 0x40030003, SlotKind::PropertyPutRef, ValueType::None, {{"value", ValueType::Object, false}}},
        {"m_FPKeeper5", 0x40030004, SlotKind::PropertyGet, ValueType::Object, {}},
        {"m_FPKeeper5", 0x40030004, SlotKind::PropertyPutRef, ValueType::None, {{"value", ValueType::Object, false}}},
        {"m_FPKeeper6", 0x40030005, SlotKind::PropertyGet, ValueType::Object, {}},
        {"m_FPKeeper6", 0x40030005, SlotKind::PropertyPutRef, ValueType::None, {{"value", ValueType::Object, false}}},
        {"m_MachineNo", 0x40030006, SlotKind::PropertyGet, ValueType::Int32, {}},
        {"m_MachineNo", 0x40030006, SlotKind::PropertyPut, ValueType::None, {{"value", ValueType::Int32, false}}},
        {"SetMachineConnStatusInfo", 0x60030003, SlotKind::Method, ValueType::Bool, {{"strValue", ValueType::String, false}, {"lngValueFlag", ValueType::Int32, false}}},
        {"GetMachineConnStatusInfo", 0x60030004, SlotKind::Method, ValueType::None, {{"strValue", ValueType::String, true}, {"lngValueFlag", ValueType::Int32, false}}},
        {"GetMachineConnStatusCTREnable", 0x60030005, SlotKind::Method, ValueType::Bool, {{"lngValueFlag", ValueType::Int32, false}}},
        {"GetSupportMode", 0x60030006, SlotKind::Method, ValueType::Int32, {{"MachineType", ValueType::Int32, true}}},
        {"GetDefaultIpAdrr", 0x60030007, SlotKind::Method, ValueType::String, {{"MachineType", ValueType::Int32, true}}},
        {"GetDefaultPort", 0x60030008, SlotKind::Method, ValueType::Int32, {{"MachineType", ValueType::Int32, true}}},
        {"GetCommInfo", 0x60030009, SlotKind::Method, ValueType::Bool, {{"strCommName", ValueType::String, true}, {"lngBaudRate", ValueType::Int32, true}, {"bytByteSize", ValueType::Byte, true}, {"bytParity", ValueType::Byte, true}, {"bytStopBits", ValueType::Byte, true}, {"lngfDtrControl", ValueType::Int32, true}}},
        {"UseingVer", 0x68030002, SlotKind::PropertyGet, ValueType::Int32, {}},
        {"UseingVer", 0x68030002, SlotKind::PropertyPut, ValueType::None, {{"value", ValueType::Int32, false}}},
        {"ReadMark", 0x68030001, SlotKind::PropertyGet, ValueType::Bool, {}},
        {"ReadMark", 0x68030001, SlotKind::PropertyPut, ValueType::None, {{"value", ValueType::Bool, false}}},
        {"CommPort", 0x68030000, SlotKind::PropertyGet, ValueType::Int32, {}},
        {"CommPort", 0x68030000, SlotKind::PropertyPut, ValueType::None, {{"value", ValueType::Int32, false}}},
        {"SetConnMode", 0x6003000A, SlotKind::Method, ValueType::Bool, {{"lngConnMode", ValueType::Int32, true}}},
        {"GetConnMode", 0x6003000B, SlotKind::Method, ValueType::Bool, {{"lngConnMode", ValueType::Int32, true}}},
        {"SetIPAddress", 0x6003000C, SlotKind::Method, ValueType::Bool, {{"lpszIPAddess", ValueType::String, true}, {"dwPortNumber", ValueType::Int32, true}}},
        {"EnableDevice", 0x6003000D, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"bFlag", ValueType::Bool, true}}},
        {"GetEnrollData", 0x6003000E, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwEnrollNumber", ValueType::Int32, true}, {"dwEMachineNumber", ValueType::Int32, true}, {"dwBackupNumber", ValueType::Int32, true}, {"dwMachinePrivilege", ValueType::Int32, true}, {"dwEnrollData", ValueType::EnrollData, true}, {"dwEnrollDataStr", ValueType::String, true}, {"dwPassWord", ValueType::Int32, true}}},
        {"SetEnrollData", 0x6003000F, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwEnrollNumber", ValueType::Int32, true}, {"dwEMachineNumber", ValueType::Int32, true}, {"dwBackupNumber", ValueType::Int32, true}, {"dwMachinePrivilege", ValueType::Int32, true}, {"dwEnrollData", ValueType::EnrollData, true}, {"dwEnrollDataStr", ValueType::String, true}, {"dwPassWord", ValueType::Int32, true}}},
        {"DeleteEnrollData", 0x60030010, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwEnrollNumber", ValueType::Int32, true}, {"dwEMachineNumber", ValueType::Int32, true}, {"dwBackupNumber", ValueType::Int32, true}}},
        {"ReadSuperLogData", 0x60030011, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}}},
        {"GetSuperLogData", 0x60030012, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwTMachineNumber", ValueType::Int32, true}, {"dwSEnrollNumber", ValueType::Int32, true}, {"dwSMachineNumber", ValueType::Int32, true}, {"dwGEnrollNumber", ValueType::Int32, true}, {"dwGMachineNumber", ValueType::Int32, true}, {"dwManipulation", ValueType::Int32, true}, {"dwBackupNumber", ValueType::Int32, true}, {"dwYear", ValueType::Int32, true}, {"dwMonth", ValueType::Int32, true}, {"dwDay", ValueType::Int32, true}, {"dwHour", ValueType::Int32, true}, {"dwMinute", ValueType::Int32, true}}},
        {"ReadGeneralLogData", 0x60030013, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}}},
        {"GetGeneralLogData", 0x60030014, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwGLogID", ValueType::Int32, true}, {"dwTMachineNumber", ValueType::Int32, true}, {"dwEnrollNumber", ValueType::Int32, true}, {"dwEMachineNumber", ValueType::Int32, true}, {"dwVerifyMode", ValueType::Int32, true}, {"dwYear", ValueType::Int32, true}, {"dwMonth", ValueType::Int32, true}, {"dwDay", ValueType::Int32, true}, {"dwHour", ValueType::Int32, true}, {"dwMinute", ValueType::Int32, true}}},
        {"ReadAllSLogData", 0x60030015, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}}},
        {"GetAllSLogData", 0x60030016, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwTMachineNumber", ValueType::Int32, true}, {"dwSEnrollNumber", ValueType::Int32, true}, {"dwSMachineNumber", ValueType::Int32, true}, {"dwGEnrollNumber", ValueType::Int32, true}, {"dwGMachineNumber", ValueType::Int32, true}, {"dwManipulation", ValueType::Int32, true}, {"dwBackupNumber", ValueType::Int32, true}, {"dwYear", ValueType::Int32, true}, {"dwMonth", ValueType::Int32, true}, {"dwDay", ValueType::Int32, true}, {"dwHour", ValueType::Int32, true}, {"dwMinute", ValueType::Int32, true}}},
        {"ReadAllGLogData", 0x60030017, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}}},
        {"GetAllGLogData", 0x60030018, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwTMachineNumber", ValueType::Int32, true}, {"dwEnrollNumber", ValueType::Int32, true}, {"dwEMachineNumber", ValueType::Int32, true}, {"dwVerifyMode", ValueType::Int32, true}, {"dwYear", ValueType::Int32, true}, {"dwMonth", ValueType::Int32, true}, {"dwDay", ValueType::Int32, true}, {"dwHour", ValueType::Int32, true}, {"dwMinute", ValueType::Int32, true}}},
        {"GetDeviceStatus", 0x60030019, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwStatus", ValueType::Int32, true}, {"dwValue", ValueType::Int32, true}}},
        {"GetDeviceInfo", 0x6003001A, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwInfo", ValueType::Int32, true}, {"dwValue", ValueType::Int32, true}}},
        {"SetDeviceInfo", 0x6003001B, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwInfo", ValueType::Int32, true}, {"dwValue", ValueType::Int32, true}}},
        {"EnableUser", 0x6003001C, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwEnrollNumber", ValueType::Int32, true}, {"dwEMachineNumber", ValueType::Int32, true}, {"dwBackupNumber", ValueType::Int32, true}, {"bFlag", ValueType::Bool, true}}},
        {"GetDeviceTime", 0x6003001D, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwYear", ValueType::Int32, true}, {"dwMonth", ValueType::Int32, true}, {"dwDay", ValueType::Int32, true}, {"dwHour", ValueType::Int32, true}, {"dwMinute", ValueType::Int32, true}, {"dwDayOfWeek", ValueType::Int32, true}}},
        {"SetDeviceTime", 0x6003001E, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}}},
        {"PowerOnAllDevice", 0x6003001F, SlotKind::Method, ValueType::None, {}},
        {"PowerOffDevice", 0x60030020, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}}},
        {"ModifyPrivilege", 0x60030021, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}, {"dwEnrollNumber", ValueType::Int32, true}, {"dwEMachineNumber", ValueType::Int32, true}, {"dwBackupNumber", ValueType::Int32, true}, {"dwMachinePrivilege", ValueType::Int32, true}}},
        {"ReadAllUserID", 0x60030022, SlotKind::Method, ValueType::Bool, {{"dwMachineNumber", ValueType::Int32, true}}},
        {"GetAllUserID", 0x60030023, SlotKind::Method, ValueType::Bool, {{"dwId", ValueType::Int32, true}, {"dwMachineNumber", ValueType::Int32, true}, {"dwEnrollNumber", ValueType::Int32, true}, {"dwEMachineNumber", ValueType::Int32, true}, {"dwBackupNumber", ValueType::Int32, true}, {"dwMachinePrivilege", ValueType::Int32, true}, {"dwEnable", ValueType::Int32, true}}},
        {"GetLastError", 0x60030024, SlotKind::Method, ValueType::None, {{"dwErrorCode", ValueType::Int32, true}}},
        {"GetOcxVerCount", 0x60030025, SlotKind::Method, ValueType::Int32, {}},
        {"SetOcxVerCount", 0x60030026, SlotKind::Method, ValueType::Int32, {{"NewOcxVerCount", ValueType::Int32, true}}},
        {"GetOcxVerString", 0x60030027, SlotKind::Method, ValueType::None, {{"OcxVerString", ValueType::StringArray, true}, {"lngFlag", ValueType::Int32, true}}},
        {"GetOcxIndexVerString", 0x60030028, SlotKind::Method, ValueType::String, {{"index", ValueType::Int32, true}, {"lngFlag", ValueType::Int32, true}}},
        {"SetOcxVerString", 0x60030029, SlotKind::Method, ValueType::None, {{"OcxVerId", ValueType::StringArray, true}, {"OcxVerString", ValueType::StringArray, true}}},
        {"SetOcxIndexVerString", 0x6003002A, SlotKind::Method, ValueType::Bool, {{"OcxVerString", ValueType::String, true}, {"index", ValueType::Int32, true}}},
        {"GetOcxMemberCount", 0x6003002B, SlotKind::Method, ValueType::Int32, {}},
        {"SetOcxMemberCount", 0x6003002C, SlotKind::Method, ValueType::Int32, {{"NewOcxMemberCount", ValueType::Int32, true}}},
        {"GetOcxMemberString", 0x6003002D, SlotKind::Method, ValueType::None, {{"OcxMemberString", ValueType::StringArray, true}, {"lngFlag", ValueType::Int32, true}}},
        {"GetOcxIndexMemberString", 0x6003002E, SlotKind::Method, ValueType::String, {{"index", ValueType::Int32, true}}},
        {"SetOcxMemberString", 0x6003002F, SlotKind::Method, ValueType::None, {{"OcxMemberString", ValueType::StringArray, true}, {"lngFlag", ValueType::Int32, true}}},
        {"SetOcxIndexMemberString", 0x60030030, SlotKind::Method, ValueType::Bool, {{"OcxMemberString", ValueType::String, true}, {"index", ValueType::Int32, true}}},
        {"GetOcxMemberTableSectionName", 0x60030031, SlotKind::Method, ValueType::String, {}},
        {"SetOcxMemberTableSectionName", 0x60030032, SlotKind::Method, ValueType::None, {{"str", ValueType::String, true}}},
        {"EnumComm", 0x60030033, SlotKind::Method, ValueType::None, {{"Comm", ValueType::CboArray, true}}},
        {"EnumBaudRate", 0x60030034, SlotKind::Method, ValueType::None, {{"BaudRate", ValueType::CboArray, true}}},
        {"EnumParity", 0x60030035, SlotKind::Method, ValueType::None, {{"Parity", ValueType::CboArray, true}}},
        {"EnumStopBits", 0x60030036, SlotKind::Method, ValueType::None, {{"StopBits", ValueType::CboArray, true}}},
        {"SetCommParityString", 0x60030037, SlotKind::Method, ValueType::None, {{"strCommParity", ValueType::StringArray, true}}},
        {"SetComPort_BandRate", 0x6003003D, SlotKind::Method, ValueType::Bool, {{"ComPort", ValueType::Int32, true}, {"ComBandRate", ValueType::Int32, true}}},
    };
    // Returns a reference to the static vector, never a copy, so the pointers callers keep into it
    // stay valid.
    return entries;
}

} // namespace

// The vector converts implicitly to a read-only span over its own storage, so callers walk the
// entries without copying them and cannot change them.
std::span<const Slot> all()
{
    // The span points at static storage, so it remains usable after this function returns.
    return table();
}

// Both dispid and kind must match, because a property's get and put share a dispid. For example,
// find(0x40030006, PropertyPut) gives the m_MachineNo put with its one Int32 value parameter,
// while find(0x40030000, PropertyPut) gives null, since m_FPKeeper1 is set only through
// PropertyPutRef.
const Slot *find(qint32 dispid, SlotKind kind)
{
    // A linear scan in table order that returns the first match; the dispids are not sorted, so no
    // faster search is possible without another index.
    for (const Slot &s : table())
        if (s.dispid == dispid && s.kind == kind)
            return &s;
    // Null for an unknown dispid or for a kind the member lacks, such as PropertyGet on a method's
    // dispid; callers must check before dereferencing.
    return nullptr;
}

// Resolves a name to a dispid without regard to kind, so a caller that needs the get or the put
// then passes the result to find.
qint32 dispidOf(const QString &name)
{
    // Case is ignored, so "getlasterror" and "GetLastError" give the same dispid. The get and put
    // entries of one property carry the same name and the same dispid, so stopping at the first
    // match gives the right answer for either.
    for (const Slot &s : table())
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return s.dispid;
    // -1 for an unknown name. No entry uses -1, so it cannot be mistaken for a real dispid, and
    // passing it on to find just returns null.
    return -1;
}

} // namespace ReaderHub::Slots
