// The terminal connection: its settings and their setters, the pushers that put them into the
// kind's control when a connection opens, the serial-settings helpers and EnableDevice.
#include "Corvane.h"
#include "CorvaneShared.h"

namespace ReaderHub {

using namespace Terminals;
using Detail::Call;
using Detail::shared;

namespace {

// Numbers on the kinds' controls that the connection uses.
constexpr qint32 SetIPAddress12 = 31, EnableDevice125 = 10;
constexpr qint32 SetIPAddress4 = 0x60030002, SetConnMode4 = 0x60030003, GetConnMode4 = 0x60030004, EnableDevice4 = 0x60030005;
// These values equal ReadMarkDispid12 and CommPortDispid12 in Corvane.cpp, and here they serve
// kind 3 as well as kinds 1 and 2.
constexpr qint32 ReadMarkProp123 = 2, CommPortProp123 = 1;
constexpr qint32 ReadMarkProp4 = 0x68030001, CommPortProp4 = 0x68030000;
constexpr qint32 ReadMarkProp5 = 1, CommPortProp5 = 2;
constexpr qint32 Connect5Serial = 38, Connect5Network = 39, Disconnect5 = 40, DeviceInfo5 = 12;
constexpr qint32 SetIPAddress6 = 19, OpenSerial6 = 11, OpenNetwork6 = 18, CloseSerial6 = 12, CloseNetwork6 = 20, SetMachine6 = 21;
// Kind 3's keeper is called by member name rather than by number.
const QString OpenCommPort = QStringLiteral("OpenCommPort");
const QString CloseCommPort = QStringLiteral("CloseCommPort");

// The serial-settings helpers: reading touches no port and changes nothing; writing only notes
// the baud rate as the current one and reports success for 9600 alone.
bool ReadCommSettings(const QString &, qint32 &, quint8 &, quint8 &, quint8 &, qint32 &)
{
    return true;
}

bool WriteCommSettings(const QString &, qint32 baudRate)
{
    // Besides the write, the baud rate always becomes the connection's current one, so
    // enableDeviceEnd restoring savedBaudRate also resets conn.baudRate to it.
    shared().conn.baudRate = baudRate;
    return baudRate == 9600;
}

QString comName(qint32 port)
{
    // Gives "Com" plus the number, for example "Com3" for port 3; both helpers ignore the name.
    return QStringLiteral("Com") + QString::number(port);
}

} // namespace

// Goes through zeroed locals because ReadCommSettings leaves its outputs untouched. Every output
// therefore ends at 0, strCommName is unchanged, and the result is always true.
bool Corvane::GetCommInfo(QString &strCommName, qint32 &lngBaudRate, quint8 &bytByteSize, quint8 &bytParity, quint8 &bytStopBits,
                          qint32 &lngfDtrControl)
{
    qint32 baud = 0, dtr = 0;
    quint8 byteSize = 0, parity = 0, stopBits = 0;
    ReadCommSettings(strCommName, baud, byteSize, parity, stopBits, dtr);
    lngBaudRate = baud;
    bytByteSize = byteSize;
    bytParity = parity;
    bytStopBits = stopBits;
    lngfDtrControl = dtr;
    return true;
}

// The mode is stored in conn.connMode for every kind, even an unknown kind whose result is false.
// For kind 4 it is passed by reference to the control and stored after the call. Kinds 5 and 6
// also keep it in kind56ConnMode, where GetConnMode reads it back for kind 5.
bool Corvane::SetConnMode(qint32 &lngConnMode)
{
    Detail::SharedState &s = shared();
    bool result = false;
    switch (s.useingVer) {
    case 1:
    case 2:
    case 3:
        result = true;
        break;
    case 4:
        result = Call().ref(lngConnMode).invokeBool(d->m_surface[4], SetConnMode4);
        break;
    case 5:
    case 6:
        s.conn.kind56ConnMode = lngConnMode;
        result = true;
        break;
    default:
        break;
    }
    s.conn.connMode = lngConnMode;
    return result;
}

bool Corvane::GetConnMode(qint32 &lngConnMode)
{
    // Kinds 1 to 3 report success without writing lngConnMode. Kind 5 returns the mode that
    // SetConnMode stored, and kind 6 or an unknown kind returns false.
    switch (shared().useingVer) {
    case 1:
    case 2:
    case 3:
        return true;
    case 4:
        return Call().ref(lngConnMode).invokeBool(d->m_surface[4], GetConnMode4);
    case 5:
        lngConnMode = shared().conn.kind56ConnMode;
        return true;
    default:
        return false;
    }
}

bool Corvane::SetIPAddress(QString &lpszIPAddess, qint32 &dwPortNumber)
{
    // Whatever the call returns, the address and port are stored for ApplyIPAddress, with the port
    // as text (5005 becomes "5005"). Kind 3 returns before storing anything. Kind 6's call takes
    // no arguments.
    bool result = false;
    switch (shared().useingVer) {
    case 2:
        result = Call().ref(lpszIPAddess).ref(dwPortNumber).invokeBool(d->m_surface[2], SetIPAddress12);
        break;
    case 3:
        placeholder();
        return false;
    case 4:
        result = Call().ref(lpszIPAddess).ref(dwPortNumber).invokeBool(d->m_surface[4], SetIPAddress4);
        break;
    case 5:
        result = true;
        break;
    case 6:
        result = Call().invokeBool(d->m_surface[6], SetIPAddress6);
        break;
    default: // kind 1 and kinds outside 1 to 6 make no call
        break;
    }
    shared().conn.ipAddress = lpszIPAddess;
    shared().conn.portText = QString::number(dwPortNumber);
    return result;
}

bool Corvane::SetComPort_BandRate(qint32 &ComPort, qint32 &ComBandRate)
{
    Detail::SharedState &s = shared();
    // Only kind 6 keeps these; for every other kind the call does nothing and still returns true.
    if (s.useingVer == 6) {
        s.conn.serialPort = ComPort;
        s.conn.baudRate = ComBandRate;
    }
    return true;
}

// --- Pushers ----------------------------------------------------------------------------------

bool Corvane::ApplyConnMode()
{
    Detail::SharedState &s = shared();
    // Chooses by kindByText, which follows UseingVer. For kind 3 in mode 1 it sets the port, opens
    // it by name, closes it at once and reports whether the open succeeded. Kind 4 forwards the
    // stored mode. Kinds 1, 2, 5 and 6 succeed, and an unknown kind fails.
    switch (kindByText()) {
    case 3:
        if (s.conn.connMode == 1) {
            putProperty(m_FPKeeper3, CommPortProp123, Argument::byValue(s.conn.serialPort));
            const bool opened = Call::asBool(Call().ref(s.conn.serialPort).invokeByName(m_FPKeeper3, OpenCommPort));
            Call().invokeByName(m_FPKeeper3, CloseCommPort);
            return opened;
        }
        return true;
    case 4:
        return Call().ref(s.conn.connMode).invokeBool(m_FPKeeper4, SetConnMode4);
    case 1:
    case 2:
    case 5:
    case 6:
        return true;
    default:
        return false;
    }
}

void Corvane::ApplyReadMark()
{
    // Any nonzero stored mark becomes -1. Kinds 1 to 3 receive it as an integer, kinds 4 and 5 as
    // a bool, and kind 6 receives nothing.
    const qint32 value = shared().conn.readMark != 0 ? -1 : 0;
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 3:
        putProperty(keeper(kind), ReadMarkProp123, Argument::byValue(value));
        break;
    case 4:
        putProperty(m_FPKeeper4, ReadMarkProp4, Argument::byValue(value != 0));
        break;
    case 5:
        putProperty(m_FPKeeper5, ReadMarkProp5, Argument::byValue(value != 0));
        break;
    default:
        break;
    }
}

bool Corvane::ApplyCommPort()
{
    const qint32 port = shared().conn.serialPort;
    // An unknown kind returns false, which stops enableDeviceOpen's serial path before any port is
    // touched.
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
    case 3:
        putProperty(keeper(kind), CommPortProp123, Argument::byValue(port));
        return true;
    case 4:
        putProperty(m_FPKeeper4, CommPortProp4, Argument::byReference(port));
        return true;
    case 5:
        putProperty(m_FPKeeper5, CommPortProp5, Argument::byValue(port));
        return true;
    case 6:
        return true;
    default:
        return false;
    }
}

void Corvane::ApplyIPAddress()
{
    Detail::SharedState &s = shared();
    // The port travels as a number; a port never set (empty text) counts as 0.
    qint32 port = s.conn.portText.toInt();
    switch (kindByText()) {
    case 2:
        Call().ref(s.conn.ipAddress).ref(port).invoke(m_FPKeeper2, SetIPAddress12);
        break;
    case 3:
        placeholder();
        break;
    case 4:
        Call().ref(s.conn.ipAddress).ref(port).invoke(m_FPKeeper4, SetIPAddress4);
        break;
    default:
        break;
    }
}

// --- EnableDevice -------------------------------------------------------------------------------

bool Corvane::EnableDevice(qint32 &dwMachineNumber, bool &bFlag)
{
    // A true flag goes to enableDeviceEnd and a false flag to enableDeviceOpen; both receive the
    // flag unchanged.
    return bFlag ? enableDeviceEnd(dwMachineNumber, bFlag) : enableDeviceOpen(dwMachineNumber, bFlag);
}

// Kinds 1 and 2 forward the call, and kind 5 forwards it and then disconnects. Kind 6 closes the
// serial or network link that matches the stored mode and always returns false. Kinds 3 and 4 only
// call the placeholder hook.
bool Corvane::enableDeviceEnd(qint32 &dwMachineNumber, bool &bFlag)
{
    Detail::SharedState &s = shared();
    bool result = false;
    switch (const int kind = kindByText()) {
    case 1:
    case 2:
        result = Call().ref(dwMachineNumber).ref(bFlag).invokeBool(d->m_surface[kind], EnableDevice125);
        break;
    case 3:
    case 4:
        placeholder();
        return false;
    case 5:
        result = Call().val(dwMachineNumber).val(bFlag).invokeBool(d->m_surface[5], EnableDevice125);
        Call().invoke(d->m_surface[5], Disconnect5);
        break;
    case 6:
        if (s.conn.connMode == 1)
            Call().invoke(m_FPKeeper6, CloseSerial6);
        else if (s.conn.connMode == 2)
            Call().invoke(m_FPKeeper6, CloseNetwork6);
        result = false;
        break;
    default:
        break;
    }
    // In serial mode the baud rate saved by enableDeviceOpen is written back for the current port;
    // this runs for every kind that did not return early.
    if (s.conn.connMode == 1)
        WriteCommSettings(comName(s.conn.serialPort), s.savedBaudRate);
    return result;
}

bool Corvane::enableDeviceOpen(qint32 &dwMachineNumber, bool &bFlag)
{
    Detail::SharedState &s = shared();
    bool result = false;
    // The mode and the read mark are pushed first, so the kind's control has them before any port
    // or address is opened.
    ApplyConnMode();
    ApplyReadMark();
    const int kind = kindByText();

    if (s.conn.connMode == 1) {
        if (!ApplyCommPort())
            return false;
        const QString name = comName(s.conn.serialPort);
        // These saved settings are the ones enableDeviceEnd writes back in serial mode.
        ReadCommSettings(name, s.savedBaudRate, s.savedByteSize, s.savedParity, s.savedStopBits, s.savedDtr);
        switch (kind) {
        case 1:
        // Kinds 1 and 3 both open the port through kind 3's keeper by name.
        case 3:
            WriteCommSettings(name, s.conn.baudRate);
            Call().ref(s.conn.serialPort).invokeByName(m_FPKeeper3, OpenCommPort);
            break;
        case 2:
            WriteCommSettings(name, s.conn.baudRate);
            putProperty(m_FPKeeper2, CommPortProp123, Argument::byValue(s.conn.serialPort));
            Call().ref(m_MachineNo).val(false).invoke(m_FPKeeper2, EnableDevice125);
            break;
        case 5: {
            // Kind 5 fixes the rate at 9600, the only rate WriteCommSettings accepts, and writes
            // it for the port its own control reports rather than for the stored port.
            s.conn.baudRate = 9600;
            const qint32 port = Variant::toInt32(getProperty(d->m_surface[5], CommPortProp5));
            if (!WriteCommSettings(comName(port), s.conn.baudRate))
                return false;
            break;
        }
        case 6:
            // Kind 6 opens the port with the "Com<n>" name and the current rate, then sets the
            // machine number from m_MachineNo only if the open succeeded.
            result = Call().val(name).ref(s.conn.baudRate).invokeBool(m_FPKeeper6, OpenSerial6);
            if (result)
                result = Call().val(m_MachineNo).invokeBool(m_FPKeeper6, SetMachine6);
            break;
        default:
            break;
        }
        // The enable step. Kind 5 must connect first, and a failed connect returns false before
        // any cleanup. Kinds 4 and 6 make no call here, so kind 4 keeps false and kind 6 keeps the
        // result of its open.
        switch (kind) {
        case 1:
        case 2:
            result = Call().ref(dwMachineNumber).ref(bFlag).invokeBool(d->m_surface[kind], EnableDevice125);
            break;
        case 3:
            placeholder();
            return false;
        case 5:
            if (!Call()
                     .val(s.conn.serialPort)
                     .val(dwMachineNumber)
                     .val(s.conn.baudRate)
                     .invokeBool(d->m_surface[5], Connect5Serial))
                return false;
            result = Call().val(dwMachineNumber).val(bFlag).invokeBool(d->m_surface[5], EnableDevice125);
            break;
        default:
            break;
        }
    } else if (s.conn.connMode == 2) {
        // The address is pushed before connecting. Kinds 2 to 4 then stop with the placeholder
        // hook, and kind 1 falls to the default and fails.
        ApplyIPAddress();
        switch (kind) {
        case 2:
        case 3:
        case 4:
            placeholder();
            return false;
        case 5: {
            const qint32 port = s.conn.portText.toInt();
            if (!Call().val(s.conn.ipAddress).val(port).invokeBool(d->m_surface[5], Connect5Network))
                return false;
            result = Call().val(dwMachineNumber).val(bFlag).invokeBool(d->m_surface[5], EnableDevice125);
            if (result) {
                qint32 reported = 0;
                // After kind 5 is enabled, a device-info query with item 2 replaces
                // dwMachineNumber with the number it reports; if the query fails, the caller's
                // number is kept.
                if (Call().val(dwMachineNumber).val(qint32(2)).ref(reported).invokeBool(d->m_surface[5], DeviceInfo5))
                    dwMachineNumber = reported;
            }
            break;
        }
        case 6:
            result = Call().ref(s.conn.ipAddress).invokeBool(d->m_surface[6], OpenNetwork6);
            if (result)
                result = Call().val(m_MachineNo).invokeBool(d->m_surface[6], SetMachine6);
            break;
        default:
            break;
        }
    }

    // On any failure, including a stored mode that is neither 1 nor 2, kinds 1, 2 and 4 are
    // re-enabled with true. Kind 5 is also disconnected. Kind 6 gets no cleanup.
    if (!result) {
        switch (kind) {
        case 1:
        case 2:
            Call().ref(dwMachineNumber).val(true).invoke(d->m_surface[kind], EnableDevice125);
            break;
        case 3:
            placeholder();
            return false;
        case 4:
            Call().ref(dwMachineNumber).val(true).invoke(d->m_surface[4], EnableDevice4);
            break;
        case 5:
            Call().val(dwMachineNumber).val(true).invoke(d->m_surface[5], EnableDevice125);
            Call().invoke(d->m_surface[5], Disconnect5);
            break;
        default:
            break;
        }
    }
    return result;
}

} // namespace ReaderHub
