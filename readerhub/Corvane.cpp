// The control's lifecycle, its saved and forwarded properties and the information members.
#include "Corvane.h"

#include "CorvaneIdentity.h"
#include "CorvaneShared.h"
#include "Prompter.h"
#include "QtPrompter.h"
#include "SimControls.h"

#include <QApplication>
#include <mutex>

namespace ReaderHub {

using namespace Terminals;
using Detail::Call;
using Detail::shared;

namespace {

// The terminals' default network address that kinds 2 to 5 report; nothing connects to it.
const QString DefaultTerminalAddress = QStringLiteral("192.168.1.100");

// Property numbers of the forwarded properties on the kinds' controls.
constexpr qint32 ReadMarkDispid12 = 2, CommPortDispid12 = 1;
// Kind 4 uses the same numbers that this control's own dispatcher gives ReadMark and CommPort,
// while kinds 1 and 2 share one pair; kinds 3 and 6 have no forwarded pair here.
constexpr qint32 ReadMarkDispid4 = 0x68030001, CommPortDispid4 = 0x68030000;
constexpr qint32 ReadMarkDispid5 = 1, CommPortDispid5 = 2;

// call_once installs the Qt prompter at most once per process, however many controls are built,
// and only when the running application is a QApplication; the message box is shown on every call.
void defaultPlaceholder()
{
    // Under a GUI application the Prompter shows Qt's message box (a test's prompter answers in
    // its place); without one the Prompter's default writes the text to standard error.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        static std::once_flag qtDialogs;
        std::call_once(qtDialogs, [] { installQtPrompter(); });
    }
    MsgBox(QStringLiteral("Varnel"), MsgIcon::None, MsgButtons::Ok);
}

} // namespace

Terminals::ControlRegistry Corvane::defaultRegistry()
{
    // The simulators only when CORVANE_SIMULATE=1; else the installed driver plug-ins (beside the
    // library, or HR_TERMINAL_DRIVERS).
    return CorvaneSim::defaultRegistry();
}

Corvane::Corvane() : Corvane(defaultRegistry()) {}

// Any hook the caller left empty is filled with a default before Initialize runs, so
// placeholder(), the clock and the port catalogue can be called without null checks; the changed
// hook stays optional and notifyChanged tests it.
Corvane::Corvane(const ControlRegistry &registry, CorvaneHooks hooks) : d(std::make_unique<CorvanePrivate>())
{
    d->m_hooks = std::move(hooks);
    if (!d->m_hooks.placeholder)
        d->m_hooks.placeholder = defaultPlaceholder;
    if (!d->m_hooks.clock)
        d->m_hooks.clock = [] { return QDateTime::currentDateTime(); };
    if (!d->m_hooks.ports)
        d->m_hooks.ports = defaultPortCatalogue();
    Initialize(registry);
}

Corvane::~Corvane() = default;

CorvaneHooks &Corvane::hooks()
{
    return d->m_hooks;
}

qint32 Corvane::walkPosition() const
{
    return d->m_walkPosition;
}

// Creates one control per kind from the registry by its ProgId, for kinds 1, 2, 4, 5 and 6 only,
// and copies each into the matching keeper; m_FPKeeper3 is not assigned here. It then fills the
// shared model and member tables and the section name that the information members report.
void Corvane::Initialize(const ControlRegistry &registry)
{
    for (int kind : {1, 2, 4, 5, 6})
        d->m_surface[kind] = registry.create(QString::fromLatin1(Identity::KindProgIds[kind]));
    m_FPKeeper1 = d->m_surface[1];
    m_FPKeeper2 = d->m_surface[2];
    m_FPKeeper4 = d->m_surface[4];
    m_FPKeeper5 = d->m_surface[5];
    m_FPKeeper6 = d->m_surface[6];
    m_MachineNo = 1;

    Detail::SharedState &s = shared();
    s.modelCount = 6;
    // Index 0 is left empty so that model n sits at index n, matching the kind numbers 1 to 6 and
    // modelCount.
    s.models = {{},
                {QStringLiteral("1"), QStringLiteral("Lorn200")},
                {QStringLiteral("2"), QStringLiteral("Lorn210,Lorn220,Lorn310,Lorn320")},
                {QStringLiteral("3"), QStringLiteral("Lorn210A,Lorn220A,Lorn310A,Lorn320A")},
                {QStringLiteral("4"), QStringLiteral("Lorn210N,Lorn220N,Lorn310N,Lorn320N")},
                {QStringLiteral("5"), QStringLiteral("Lorn210B,Lorn220B,Lorn310B,Lorn320B")},
                {QStringLiteral("6"), QStringLiteral("Lorn230")}};
    s.memberCount = 12;
    // Also indexed from 1: the 12 member names sit at indexes 1 to 12, with index 0 empty.
    s.members = {QString(),
                 QStringLiteral("Name"),
                 QStringLiteral("No"),
                 QStringLiteral("Type"),
                 QStringLiteral("ConnMode"),
                 QStringLiteral("CommPort"),
                 QStringLiteral("BaudRate"),
                 QStringLiteral("Parity"),
                 QStringLiteral("StopBits"),
                 QStringLiteral("IpAddr"),
                 QStringLiteral("Port"),
                 QStringLiteral("CommPassword"),
                 QStringLiteral("ReadMark")};
    s.sectionName = QStringLiteral("Lorn_MachineConnInfo");

    // The lists are built once and not used afterwards; the port probe is what it costs.
    QList<TypeCBOValue> comm, baud, parity, stop;
    EnumComm(comm);
    EnumBaudRate(baud);
    EnumParity(parity);
    EnumStopBits(stop);
}

ControlPtr Corvane::surfaceControl(int kind) const
{
    // The range check keeps the index within 1 to 6; any other kind, such as 0 or 7, gives a null
    // control.
    return kind >= 1 && kind <= 6 ? d->m_surface[kind] : ControlPtr();
}

ControlPtr &Corvane::keeper(int kind)
{
    // Any kind outside 1 to 5, including 0, falls to m_FPKeeper6; the pushers call this only for
    // kinds 1 to 3.
    switch (kind) {
    case 1:
        return m_FPKeeper1;
    case 2:
        return m_FPKeeper2;
    case 3:
        return m_FPKeeper3;
    case 4:
        return m_FPKeeper4;
    case 5:
        return m_FPKeeper5;
    default:
        return m_FPKeeper6;
    }
}

void Corvane::placeholder()
{
    d->m_hooks.placeholder();
}

void Corvane::notifyChanged(const QString &name)
{
    if (d->m_hooks.changed)
        d->m_hooks.changed(name);
}

// Only the exact texts "1" to "6" match, so "01", " 1", "7" or an empty text give 0, which the
// pushers treat as an unknown kind. kindText comes from QString::number(UseingVer), so UseingVer 9
// gives "9" and then 0.
int Corvane::kindByText() const
{
    const QString &t = shared().kindText;
    for (int k = 1; k <= 6; ++k)
        if (t == QString::number(k))
            return k;
    return 0;
}

QString Corvane::kindText()
{
    return shared().kindText;
}

Corvane::ConnectionState Corvane::connectionState()
{
    return shared().conn;
}

void Corvane::resetSharedState()
{
    shared() = Detail::SharedState();
}

bool Corvane::storedReadMark()
{
    return shared().readMark;
}

qint32 Corvane::storedCommPort()
{
    return shared().commPort;
}

QList<Corvane::CachedUser> Corvane::userCache()
{
    const auto &cache = shared().cache;
    // Entry 0 of the cache is skipped, as in the model and member tables; an empty cache gives an
    // empty list.
    return cache.size() > 1 ? cache.mid(1) : QList<CachedUser>();
}

// --- Lifecycle -------------------------------------------------------------------------------

void Corvane::InitProperties()
{
    // Defaults for a new control; kindText is left as it was.
    Detail::SharedState &s = shared();
    s.useingVer = 0;
    s.readMark = false;
    s.commPort = 0;
}

void Corvane::ReadProperties(const PropertyBag &bag)
{
    Detail::SharedState &s = shared();
    // A missing UseingVer, ReadMark or CommPort reads as 0, false or 0.
    s.useingVer = Variant::toInt32(bag.ReadProperty(QStringLiteral("UseingVer"), qint32(0)));
    // The kind text follows the saved kind too, so that a host that reloads a form and connects
    // reaches the saved kind's terminal; nothing is forwarded to a terminal control.
    s.kindText = QString::number(s.useingVer);
    s.readMark = Variant::toBool(bag.ReadProperty(QStringLiteral("ReadMark"), false));
    s.commPort = Variant::toInt32(bag.ReadProperty(QStringLiteral("CommPort"), qint32(0)));
}

void Corvane::WriteProperties(PropertyBag &bag) const
{
    const Detail::SharedState &s = shared();
    bag.WriteProperty(QStringLiteral("UseingVer"), s.useingVer, qint32(0));
    bag.WriteProperty(QStringLiteral("ReadMark"), s.readMark, false);
    bag.WriteProperty(QStringLiteral("CommPort"), s.commPort, qint32(0));
}

// --- The three saved properties ---------------------------------------------------------------

qint32 Corvane::UseingVer() const
{
    return shared().useingVer;
}

void Corvane::setUseingVer(qint32 value)
{
    // kindText is kept in step with UseingVer so that kindByText, which the pushers use, follows
    // the new kind.
    shared().useingVer = value;
    shared().kindText = QString::number(value);
    notifyChanged(QStringLiteral("UseingVer"));
}

// Reads the value from the current kind's control and caches it in the shared state. For kinds 1
// and 2 the control index is the kind itself. Kind 3 calls the placeholder hook and kind 6 or an
// unknown kind returns false; in those cases the cached value is not touched.
bool Corvane::ReadMark()
{
    Detail::SharedState &s = shared();
    QVariant read;
    switch (s.useingVer) {
    case 1:
    case 2:
        read = getProperty(d->m_surface[s.useingVer], ReadMarkDispid12);
        break;
    case 4:
        read = getProperty(d->m_surface[4], ReadMarkDispid4);
        break;
    case 5:
        read = getProperty(d->m_surface[5], ReadMarkDispid5);
        break;
    case 3:
        placeholder();
        return false;
    default:
        return false;
    }
    s.readMark = Variant::toBool(read);
    return s.readMark;
}

// Kind 4 takes the value by reference, while kinds 1, 2 and 5 take it by value. Kind 6 makes no
// call but still stores the value. conn.readMark keeps -1 for true and 0 for false, and
// ApplyReadMark later pushes that. Kind 3 and unknown kinds change nothing and send no
// notification.
void Corvane::setReadMark(bool value)
{
    Detail::SharedState &s = shared();
    switch (s.useingVer) {
    case 1:
    case 2:
        putProperty(d->m_surface[s.useingVer], ReadMarkDispid12, Argument::byValue(value));
        break;
    case 4:
        putProperty(d->m_surface[4], ReadMarkDispid4, Argument::byReference(value));
        break;
    case 5:
        putProperty(d->m_surface[5], ReadMarkDispid5, Argument::byValue(value));
        break;
    case 6:
        break;
    case 3:
        placeholder();
        return;
    default:
        return;
    }
    s.readMark = value;
    s.conn.readMark = value ? -1 : 0;
    notifyChanged(QStringLiteral("ReadMark"));
}

// Works like ReadMark: it reads from the kind's control, caches the result and returns 0 for kinds
// 3 and 6 or an unknown kind without touching the cache.
qint32 Corvane::CommPort()
{
    Detail::SharedState &s = shared();
    QVariant read;
    switch (s.useingVer) {
    case 1:
    case 2:
        read = getProperty(d->m_surface[s.useingVer], CommPortDispid12);
        break;
    case 4:
        read = getProperty(d->m_surface[4], CommPortDispid4);
        break;
    case 5:
        read = getProperty(d->m_surface[5], CommPortDispid5);
        break;
    case 3:
        placeholder();
        return 0;
    default:
        return 0;
    }
    s.commPort = Variant::toInt32(read);
    return s.commPort;
}

void Corvane::setCommPort(qint32 value)
{
    Detail::SharedState &s = shared();
    switch (s.useingVer) {
    case 1:
    case 2:
        putProperty(d->m_surface[s.useingVer], CommPortDispid12, Argument::byValue(value));
        break;
    case 4:
        putProperty(d->m_surface[4], CommPortDispid4, Argument::byReference(value));
        break;
    case 5:
        putProperty(d->m_surface[5], CommPortDispid5, Argument::byValue(value));
        break;
    case 3:
        placeholder();
        return;
    default:
        return; // kind 6 takes its port from SetComPort_BandRate
    }
    // The port also becomes the connection's serial port. GetCommInfo then refreshes baud rate,
    // parity and stop bits for "COM<n>", for example "COM3" for port 3. Because GetCommInfo
    // returns zeros, those three settings become 0, and the byte size and DTR values are dropped.
    s.commPort = value;
    s.conn.serialPort = value;
    QString name = QStringLiteral("COM") + QString::number(value);
    quint8 byteSize = 0;
    qint32 dtr = 0;
    GetCommInfo(name, s.conn.baudRate, byteSize, s.conn.parity, s.conn.stopBits, dtr);
    notifyChanged(QStringLiteral("CommPort"));
}

// --- Information members ------------------------------------------------------------------------

bool Corvane::SetMachineConnStatusInfo(const QString &strValue, qint32 lngValueFlag)
{
    // Only flag 0 stores the text; any other flag is ignored, and the call still returns true.
    if (lngValueFlag == 0)
        shared().connStatusText = strValue;
    return true;
}

void Corvane::GetMachineConnStatusInfo(QString &strValue, qint32 lngValueFlag)
{
    // With flag 0 the caller's text is replaced by the stored one, and with any other flag it is
    // kept. In both cases an empty result becomes "0".
    if (lngValueFlag == 0)
        strValue = shared().connStatusText;
    if (strValue.isEmpty())
        strValue = QStringLiteral("0");
}

bool Corvane::GetMachineConnStatusCTREnable(qint32 lngValueFlag)
{
    Q_UNUSED(lngValueFlag);
    return false;
}

qint32 Corvane::GetSupportMode(qint32 &MachineType)
{
    // Kind 1 gives 1, kind 4 gives 2, and kinds 2, 3 and 5 give 3; kind 6 and any other number
    // give 0. The argument is taken by reference but is not changed.
    switch (MachineType) {
    case 1:
        return 1;
    case 4:
        return 2;
    case 2:
    case 3:
    case 5:
        return 3;
    default:
        return 0;
    }
}

QString Corvane::GetDefaultIpAdrr(qint32 &MachineType)
{
    if (MachineType == 1)
        return QStringLiteral("0.0.0.0");
    if (MachineType >= 2 && MachineType <= 5)
        return DefaultTerminalAddress;
    return QString();
}

qint32 Corvane::GetDefaultPort(qint32 &MachineType)
{
    // Kinds 2 to 4 give 5005 and kind 5 gives 4370; every other kind gives 0.
    if (MachineType >= 2 && MachineType <= 4)
        return 5005;
    if (MachineType == 5)
        return 4370;
    return 0;
}

} // namespace ReaderHub
