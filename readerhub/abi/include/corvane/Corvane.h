#pragma once

#include "ControlRegistry.h"
#include "Ports.h"
#include "PropertyBag.h"
#include "TerminalControl.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ReaderHub {

class CorvanePrivate;

using Terminals::ControlPtr;
using Terminals::EnrollData;

// One entry of a host's list box: a code and its display text.
struct TypeCBOValue {
    QString id;
    QString str;
    bool operator==(const TypeCBOValue &) const = default;
};

// What a host (or a test) gives the control instead of the forms runtime.
struct CorvaneHooks {
    // The placeholder box for a step a kind has no implementation for ("Varnel", OK only). Unset:
    // the Prompter under a GUI application, else a line on standard error.
    std::function<void()> placeholder;
    // The container is told that a saved property changed (and the control repaints).
    std::function<void(const QString &name)> changed;
    // The computer's date and time that kind 6's SetDeviceTime passes. Unset: the system clock.
    std::function<QDateTime()> clock;
    // The serial ports that EnumComm probes. Unset: defaultPortCatalogue().
    std::shared_ptr<PortCatalogue> ports;
};

// The reader-hub control: one interface over six terminal controls, chosen by the device kind
// (`UseingVer`, 1 to 6). It forwards each terminal operation to the kind's control by dispatch
// number, keeps one terminal connection's settings and pushes them when a connection opens,
// caches kind 5's user list and serves the model and member tables and the serial-setting lists.
//
// Everything but the public variables and the walk position is shared by all instances made on
// one thread (one copy per thread): assigning `UseingVer` on one re-targets them all, and a new
// instance rebuilds the tables and, through InitProperties or ReadProperties, resets the stored
// values the others report. Members run on the thread that made the instance.
//
// Errors: a member that fails (a terminal control raises an error, an object variable it calls
// through is empty, an index is out of range, a 16-bit count overflows) throws
// Terminals::DispatchError at once; shared values and by-reference arguments it wrote before stay
// written. A kind outside 1 to 6 makes every forwarded member return False or do nothing.
class Corvane {
public:
    // Initialize: the surface controls of kinds 1, 2, 4, 5 and 6 come from the registry (a ProgID
    // it does not serve leaves that slot empty); the tables are rebuilt and the ports probed once.
    explicit Corvane(const Terminals::ControlRegistry &registry, CorvaneHooks hooks = {});
    // The registry of the installed driver plug-ins, with the simulators when CORVANE_SIMULATE=1.
    Corvane();
    ~Corvane();
    Corvane(const Corvane &) = delete;
    Corvane &operator=(const Corvane &) = delete;

    static Terminals::ControlRegistry defaultRegistry();

    // Public variables: plain storage. 1, 2, 4, 5, 6 start at the surface controls of the same
    // number; m_FPKeeper3 starts empty and only the host sets it.
    ControlPtr m_FPKeeper1;
    ControlPtr m_FPKeeper2;
    ControlPtr m_FPKeeper3;
    ControlPtr m_FPKeeper4;
    ControlPtr m_FPKeeper5;
    ControlPtr m_FPKeeper6;
    qint32 m_MachineNo = 1;

    // The surface control of a kind (1, 2, 4, 5, 6; empty for others).
    ControlPtr surfaceControl(int kind) const;
    CorvaneHooks &hooks();

    // Lifecycle of the forms runtime.
    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // Information members.
    bool SetMachineConnStatusInfo(const QString &strValue, qint32 lngValueFlag);
    void GetMachineConnStatusInfo(QString &strValue, qint32 lngValueFlag);
    bool GetMachineConnStatusCTREnable(qint32 lngValueFlag);
    qint32 GetSupportMode(qint32 &MachineType);
    QString GetDefaultIpAdrr(qint32 &MachineType);
    qint32 GetDefaultPort(qint32 &MachineType);
    bool GetCommInfo(QString &strCommName, qint32 &lngBaudRate, quint8 &bytByteSize, quint8 &bytParity, quint8 &bytStopBits,
                     qint32 &lngfDtrControl);

    // The three saved properties.
    qint32 UseingVer() const;
    void setUseingVer(qint32 value);
    bool ReadMark();
    void setReadMark(bool value);
    qint32 CommPort();
    void setCommPort(qint32 value);

    // Connection settings and the connection.
    bool SetConnMode(qint32 &lngConnMode);
    bool GetConnMode(qint32 &lngConnMode);
    bool SetIPAddress(QString &lpszIPAddess, qint32 &dwPortNumber);
    bool SetComPort_BandRate(qint32 &ComPort, qint32 &ComBandRate);
    bool EnableDevice(qint32 &dwMachineNumber, bool &bFlag);

    // Terminal operations.
    bool GetEnrollData(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber,
                       qint32 &dwMachinePrivilege, EnrollData &dwEnrollData, QString &dwEnrollDataStr, qint32 &dwPassWord);
    bool SetEnrollData(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber,
                       qint32 &dwMachinePrivilege, EnrollData &dwEnrollData, QString &dwEnrollDataStr, qint32 &dwPassWord);
    bool DeleteEnrollData(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber);
    bool ReadSuperLogData(qint32 &dwMachineNumber);
    bool GetSuperLogData(qint32 &dwMachineNumber, qint32 &dwTMachineNumber, qint32 &dwSEnrollNumber, qint32 &dwSMachineNumber,
                         qint32 &dwGEnrollNumber, qint32 &dwGMachineNumber, qint32 &dwManipulation, qint32 &dwBackupNumber,
                         qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay, qint32 &dwHour, qint32 &dwMinute);
    bool ReadGeneralLogData(qint32 &dwMachineNumber);
    bool GetGeneralLogData(qint32 &dwMachineNumber, qint32 &dwGLogID, qint32 &dwTMachineNumber, qint32 &dwEnrollNumber,
                           qint32 &dwEMachineNumber, qint32 &dwVerifyMode, qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay,
                           qint32 &dwHour, qint32 &dwMinute);
    bool ReadAllSLogData(qint32 &dwMachineNumber);
    bool GetAllSLogData(qint32 &dwMachineNumber, qint32 &dwTMachineNumber, qint32 &dwSEnrollNumber, qint32 &dwSMachineNumber,
                        qint32 &dwGEnrollNumber, qint32 &dwGMachineNumber, qint32 &dwManipulation, qint32 &dwBackupNumber,
                        qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay, qint32 &dwHour, qint32 &dwMinute);
    bool ReadAllGLogData(qint32 &dwMachineNumber);
    bool GetAllGLogData(qint32 &dwMachineNumber, qint32 &dwTMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber,
                        qint32 &dwVerifyMode, qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay, qint32 &dwHour, qint32 &dwMinute);
    bool GetDeviceStatus(qint32 &dwMachineNumber, qint32 &dwStatus, qint32 &dwValue);
    bool GetDeviceInfo(qint32 &dwMachineNumber, qint32 &dwInfo, qint32 &dwValue);
    bool SetDeviceInfo(qint32 &dwMachineNumber, qint32 &dwInfo, qint32 &dwValue);
    bool EnableUser(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber,
                    bool &bFlag);
    bool GetDeviceTime(qint32 &dwMachineNumber, qint32 &dwYear, qint32 &dwMonth, qint32 &dwDay, qint32 &dwHour, qint32 &dwMinute,
                       qint32 &dwDayOfWeek);
    bool SetDeviceTime(qint32 &dwMachineNumber);
    void PowerOnAllDevice();
    bool PowerOffDevice(qint32 &dwMachineNumber);
    bool ModifyPrivilege(qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber, qint32 &dwBackupNumber,
                         qint32 &dwMachinePrivilege);
    bool ReadAllUserID(qint32 &dwMachineNumber);
    bool GetAllUserID(qint32 &dwId, qint32 &dwMachineNumber, qint32 &dwEnrollNumber, qint32 &dwEMachineNumber,
                      qint32 &dwBackupNumber, qint32 &dwMachinePrivilege, qint32 &dwEnable);
    void GetLastError(qint32 &dwErrorCode);

    // Model and member tables (arrays are the host's, index 0 upward; index 0 is never written).
    qint32 GetOcxVerCount();
    qint32 SetOcxVerCount(qint32 &NewOcxVerCount);
    void GetOcxVerString(QStringList &OcxVerString, qint32 &lngFlag);
    QString GetOcxIndexVerString(qint32 &index, qint32 &lngFlag);
    void SetOcxVerString(QStringList &OcxVerId, QStringList &OcxVerString);
    bool SetOcxIndexVerString(QString &OcxVerString, qint32 &index);
    qint32 GetOcxMemberCount();
    qint32 SetOcxMemberCount(qint32 &NewOcxMemberCount);
    void GetOcxMemberString(QStringList &OcxMemberString, qint32 &lngFlag);
    QString GetOcxIndexMemberString(qint32 &index);
    void SetOcxMemberString(QStringList &OcxMemberString, qint32 &lngFlag);
    bool SetOcxIndexMemberString(QString &OcxMemberString, qint32 &index);
    QString GetOcxMemberTableSectionName();
    void SetOcxMemberTableSectionName(QString &str);

    // Serial-setting lists.
    void EnumComm(QList<TypeCBOValue> &Comm);
    void EnumBaudRate(QList<TypeCBOValue> &BaudRate);
    void EnumParity(QList<TypeCBOValue> &Parity);
    void EnumStopBits(QList<TypeCBOValue> &StopBits);
    void SetCommParityString(QStringList &strCommParity);

    // The per-thread values a host cannot reach through the interface, for diagnostics and tests.
    struct ConnectionState {
        qint32 connMode = 0;
        qint32 serialPort = 0;
        qint32 readMark = 0;
        QString ipAddress;
        QString portText;
        qint32 baudRate = 0;
        quint8 parity = 0;
        quint8 stopBits = 0;
        qint32 kind56ConnMode = 0;
    };
    static ConnectionState connectionState();
    // The stored ReadMark and CommPort as the last put, get or load left them (no terminal is asked).
    static bool storedReadMark();
    static qint32 storedCommPort();
    static QString kindText();
    // The user cache's entries 1 to N (empty when none was built on this thread).
    struct CachedUser {
        qint32 machineNumber = 0;
        qint32 enrollNumber = 0;
        qint32 eMachineNumber = 0;
        qint32 backupNumber = 0;
        qint32 privilege = 0;
        qint32 enable = 0;
        EnrollData enrollData;
        qint32 password = 0;
    };
    static QList<CachedUser> userCache();
    qint32 walkPosition() const;
    // Forgets every value shared on this thread, as if the thread were new (tests).
    static void resetSharedState();

private:
    Q_DECL_HIDDEN void Initialize(const Terminals::ControlRegistry &registry);
    Q_DECL_HIDDEN void placeholder();
    Q_DECL_HIDDEN void notifyChanged(const QString &name);
    Q_DECL_HIDDEN int kindByText() const; // the kind text as a kind, 0 for anything else
    Q_DECL_HIDDEN ControlPtr &keeper(int kind);

    // The connection pushers and serial helpers.
    Q_DECL_HIDDEN bool ApplyConnMode();
    Q_DECL_HIDDEN void ApplyReadMark();
    Q_DECL_HIDDEN bool ApplyCommPort();
    Q_DECL_HIDDEN void ApplyIPAddress();
    Q_DECL_HIDDEN bool enableDeviceEnd(qint32 &dwMachineNumber, bool &bFlag);
    Q_DECL_HIDDEN bool enableDeviceOpen(qint32 &dwMachineNumber, bool &bFlag);
    Q_DECL_HIDDEN void reEnable(qint32 &dwMachineNumber);

    Q_DECL_HIDDEN bool kind5StillEnrolled(qint32 machineNumber, qint32 enrollNumber, qint32 eMachineNumber);

    std::unique_ptr<CorvanePrivate> d;
};

} // namespace ReaderHub
