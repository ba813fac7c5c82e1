/*
 * Routes a host's call, given by member number or name, to a Corvane. invoke finds the Slot, and
 * Bound converts each QVariant argument to the type the slot declares. method or property then
 * runs the matching member, and writeBack copies changed values into the host's by-reference
 * arguments. DispatchError is caught and returned in the DispatchResult rather than thrown to the
 * host.
 */
#include "CorvaneDispatch.h"

#include <variant>

namespace ReaderHub {

using namespace Terminals;

namespace {

using Value =
    std::variant<std::monostate, qint32, bool, QString, quint8, ControlPtr, QStringList, QList<TypeCBOValue>, EnrollData>;

Value fromVariant(const QVariant &v, ValueType type)
{
    switch (type) {
    case ValueType::Int32:
        return Variant::toInt32(v);
    case ValueType::Bool:
        return Variant::toBool(v);
    case ValueType::String:
        return Variant::toText(v);
    case ValueType::Byte:
        return Variant::toByte(v);
    case ValueType::Object:
        // A missing or null value is accepted as a null control; anything that cannot become a
        // ControlPtr is a type mismatch.
        if (!v.isValid() || v.isNull())
            return ControlPtr();
        if (v.canConvert<ControlPtr>())
            return v.value<ControlPtr>();
        throw DispatchError::typeMismatch();
    case ValueType::StringArray:
        // Only an actual QStringList is accepted, with no conversion from other list types.
        if (v.typeId() != QMetaType::QStringList)
            throw DispatchError::typeMismatch();
        return v.toStringList();
    case ValueType::CboArray:
        if (!v.canConvert<QList<TypeCBOValue>>())
            throw DispatchError::typeMismatch();
        return v.value<QList<TypeCBOValue>>();
    case ValueType::EnrollData: {
        EnrollData data = Variant::toEnrollData(v);
        // Short enrollment data is zero-padded up to EnrollDataSize; longer data is kept whole.
        if (data.size() < EnrollDataSize)
            data.resize(EnrollDataSize);
        return data;
    }
    case ValueType::None:
        break;
    }
    return std::monostate();
}

QVariant toVariant(const Value &v)
{
    // monostate becomes an invalid QVariant. Every other value is wrapped as its own type, so a
    // quint8 goes back to the host as a quint8, not a widened int.
    return std::visit(
        [](const auto &x) -> QVariant {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QVariant();
            else
                return QVariant::fromValue(x);
        },
        v);
}

// The converted arguments of one call, with typed access for the members.
class Bound {
public:
    // The argument count must equal the slot's parameter count exactly, and each argument is
    // converted by the type declared at its position. Each accessor below must match that declared
    // type, because std::get on another alternative throws std::bad_variant_access.
    Bound(const Slot &slot, const Arguments &args)
    {
        if (args.size() != qsizetype(slot.params.size()))
            throw DispatchError::badArgumentCount();
        for (qsizetype i = 0; i < args.size(); ++i)
            m_values.push_back(fromVariant(args.at(i).value, slot.params.at(i).type));
    }
    qint32 &i(int n) { return std::get<qint32>(m_values.at(n)); }
    bool &b(int n) { return std::get<bool>(m_values.at(n)); }
    QString &s(int n) { return std::get<QString>(m_values.at(n)); }
    quint8 &y(int n) { return std::get<quint8>(m_values.at(n)); }
    ControlPtr &o(int n) { return std::get<ControlPtr>(m_values.at(n)); }
    QStringList &sa(int n) { return std::get<QStringList>(m_values.at(n)); }
    QList<TypeCBOValue> &ca(int n) { return std::get<QList<TypeCBOValue>>(m_values.at(n)); }
    EnrollData &e(int n) { return std::get<EnrollData>(m_values.at(n)); }

    // Writes the new values into the arguments the host passed by reference to a by-reference
    // parameter; the others are left as the host gave them.
    void writeBack(const Slot &slot, Arguments &args) const
    {
        // A value is written back only when both the slot and the host mark that argument as
        // by-reference.
        for (size_t n = 0; n < m_values.size(); ++n)
            if (slot.params.at(n).byRef && args[qsizetype(n)].byRef)
                args[qsizetype(n)].value = toVariant(m_values.at(n));
    }

private:
    std::vector<Value> m_values;
};

// Any number not listed, including those of the other properties, maps to m_FPKeeper6; only
// property's default case calls this.
ControlPtr &keeperVariable(Corvane &c, qint32 dispid)
{
    switch (dispid) {
    case 0x40030000:
        return c.m_FPKeeper1;
    case 0x40030001:
        return c.m_FPKeeper2;
    case 0x40030002:
        return c.m_FPKeeper3;
    case 0x40030003:
        return c.m_FPKeeper4;
    case 0x40030004:
        return c.m_FPKeeper5;
    default:
        return c.m_FPKeeper6;
    }
}

QVariant property(Corvane &c, const Slot &slot, Bound &a)
{
    // A get returns the value, and a put returns an empty QVariant. The put goes through the
    // setters, so forwarding to the kind's control and change notifications happen.
    const bool get = slot.kind == SlotKind::PropertyGet;
    switch (slot.dispid) {
    case 0x40030006: // m_MachineNo
        if (get)
            return c.m_MachineNo;
        c.m_MachineNo = a.i(0);
        return {};
    case 0x68030002: // UseingVer
        if (get)
            return c.UseingVer();
        c.setUseingVer(a.i(0));
        return {};
    case 0x68030001: // ReadMark
        if (get)
            return c.ReadMark();
        c.setReadMark(a.b(0));
        return {};
    case 0x68030000: // CommPort
        if (get)
            return c.CommPort();
        c.setCommPort(a.i(0));
        return {};
    // Every number not matched above is treated as a keeper.
    default: // m_FPKeeper1 .. m_FPKeeper6
        if (get)
            return QVariant::fromValue(keeperVariable(c, slot.dispid));
        keeperVariable(c, slot.dispid) = a.o(0);
        return {};
    }
}

// Each member's bool, number or string result becomes the call's value, and members that return
// nothing give an empty QVariant. An unlisted number throws memberNotFound, which invoke catches.
QVariant method(Corvane &c, qint32 dispid, Bound &a)
{
    switch (dispid) {
    case 0x60030003:
        return c.SetMachineConnStatusInfo(a.s(0), a.i(1));
    case 0x60030004:
        c.GetMachineConnStatusInfo(a.s(0), a.i(1));
        return {};
    case 0x60030005:
        return c.GetMachineConnStatusCTREnable(a.i(0));
    case 0x60030006:
        return c.GetSupportMode(a.i(0));
    case 0x60030007:
        return c.GetDefaultIpAdrr(a.i(0));
    case 0x60030008:
        return c.GetDefaultPort(a.i(0));
    case 0x60030009:
        return c.GetCommInfo(a.s(0), a.i(1), a.y(2), a.y(3), a.y(4), a.i(5));
    case 0x6003000A:
        return c.SetConnMode(a.i(0));
    case 0x6003000B:
        return c.GetConnMode(a.i(0));
    case 0x6003000C:
        return c.SetIPAddress(a.s(0), a.i(1));
    case 0x6003000D:
        return c.EnableDevice(a.i(0), a.b(1));
    case 0x6003000E:
        return c.GetEnrollData(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4), a.e(5), a.s(6), a.i(7));
    case 0x6003000F:
        return c.SetEnrollData(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4), a.e(5), a.s(6), a.i(7));
    case 0x60030010:
        return c.DeleteEnrollData(a.i(0), a.i(1), a.i(2), a.i(3));
    case 0x60030011:
        return c.ReadSuperLogData(a.i(0));
    case 0x60030012:
        return c.GetSuperLogData(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4), a.i(5), a.i(6), a.i(7), a.i(8), a.i(9), a.i(10), a.i(11),
                                 a.i(12));
    case 0x60030013:
        return c.ReadGeneralLogData(a.i(0));
    case 0x60030014:
        return c.GetGeneralLogData(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4), a.i(5), a.i(6), a.i(7), a.i(8), a.i(9), a.i(10));
    case 0x60030015:
        return c.ReadAllSLogData(a.i(0));
    case 0x60030016:
        return c.GetAllSLogData(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4), a.i(5), a.i(6), a.i(7), a.i(8), a.i(9), a.i(10), a.i(11),
                                a.i(12));
    case 0x60030017:
        return c.ReadAllGLogData(a.i(0));
    case 0x60030018:
        return c.GetAllGLogData(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4), a.i(5), a.i(6), a.i(7), a.i(8), a.i(9));
    case 0x60030019:
        return c.GetDeviceStatus(a.i(0), a.i(1), a.i(2));
    case 0x6003001A:
        return c.GetDeviceInfo(a.i(0), a.i(1), a.i(2));
    case 0x6003001B:
        return c.SetDeviceInfo(a.i(0), a.i(1), a.i(2));
    case 0x6003001C:
        return c.EnableUser(a.i(0), a.i(1), a.i(2), a.i(3), a.b(4));
    case 0x6003001D:
        return c.GetDeviceTime(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4), a.i(5), a.i(6));
    case 0x6003001E:
        return c.SetDeviceTime(a.i(0));
    case 0x6003001F:
        c.PowerOnAllDevice();
        return {};
    case 0x60030020:
        return c.PowerOffDevice(a.i(0));
    case 0x60030021:
        return c.ModifyPrivilege(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4));
    case 0x60030022:
        return c.ReadAllUserID(a.i(0));
    case 0x60030023:
        return c.GetAllUserID(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4), a.i(5), a.i(6));
    case 0x60030024:
        c.GetLastError(a.i(0));
        return {};
    case 0x60030025:
        return c.GetOcxVerCount();
    case 0x60030026:
        return c.SetOcxVerCount(a.i(0));
    case 0x60030027:
        c.GetOcxVerString(a.sa(0), a.i(1));
        return {};
    case 0x60030028:
        return c.GetOcxIndexVerString(a.i(0), a.i(1));
    case 0x60030029:
        c.SetOcxVerString(a.sa(0), a.sa(1));
        return {};
    case 0x6003002A:
        return c.SetOcxIndexVerString(a.s(0), a.i(1));
    case 0x6003002B:
        return c.GetOcxMemberCount();
    case 0x6003002C:
        return c.SetOcxMemberCount(a.i(0));
    case 0x6003002D:
        c.GetOcxMemberString(a.sa(0), a.i(1));
        return {};
    case 0x6003002E:
        return c.GetOcxIndexMemberString(a.i(0));
    case 0x6003002F:
        c.SetOcxMemberString(a.sa(0), a.i(1));
        return {};
    case 0x60030030:
        return c.SetOcxIndexMemberString(a.s(0), a.i(1));
    case 0x60030031:
        return c.GetOcxMemberTableSectionName();
    case 0x60030032:
        c.SetOcxMemberTableSectionName(a.s(0));
        return {};
    case 0x60030033:
        c.EnumComm(a.ca(0));
        return {};
    case 0x60030034:
        c.EnumBaudRate(a.ca(0));
        return {};
    case 0x60030035:
        c.EnumParity(a.ca(0));
        return {};
    case 0x60030036:
        c.EnumStopBits(a.ca(0));
        return {};
    case 0x60030037:
        c.SetCommParityString(a.sa(0));
        return {};
    case 0x6003003D:
        return c.SetComPort_BandRate(a.i(0), a.i(1));
    default:
        throw DispatchError::memberNotFound();
    }
}

} // namespace

// The control the calls go to.
class Q_DECL_HIDDEN CorvaneDispatchPrivate {
public:
    // Holds only a reference, so the control must outlive every dispatcher made for it.
    explicit CorvaneDispatchPrivate(Corvane &c) : control(c) {}
    Corvane &control;
};

CorvaneDispatch::CorvaneDispatch(Corvane &control) : d(std::make_unique<CorvaneDispatchPrivate>(control)) {}

// A copy reaches the same control as the original.
CorvaneDispatch::CorvaneDispatch(const CorvaneDispatch &other) : d(std::make_unique<CorvaneDispatchPrivate>(other.d->control)) {}

CorvaneDispatch::~CorvaneDispatch() = default;

// An unknown member or a failed binding returns before anything runs, and the host's arguments
// stay untouched. Once binding succeeds, writeBack runs even if the member raised a DispatchError,
// so by-reference arguments receive whatever values the member left.
DispatchResult CorvaneDispatch::invoke(qint32 dispid, SlotKind kind, Arguments &args)
{
    const Slot *slot = Slots::find(dispid, kind);
    if (!slot)
        return {QVariant(), DispatchError::memberNotFound()};
    std::optional<Bound> bound;
    try {
        bound.emplace(*slot, args);
    } catch (const DispatchError &e) {
        return {QVariant(), e};
    }
    DispatchResult result;
    try {
        result.value = kind == SlotKind::Method ? method(d->control, dispid, *bound) : property(d->control, *slot, *bound);
    } catch (const DispatchError &e) {
        result.error = e;
    }
    bound->writeBack(*slot, args);
    return result;
}

DispatchResult CorvaneDispatch::invoke(const QString &name, SlotKind kind, Arguments &args)
{
    const qint32 dispid = Slots::dispidOf(name);
    // A negative number means the name is unknown.
    if (dispid < 0)
        return {QVariant(), DispatchError::memberNotFound()};
    return invoke(dispid, kind, args);
}

} // namespace ReaderHub
