#pragma once

#include "TerminalControl.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace CorvaneSim {

using Terminals::EnrollData;

// The backup number of a user's password; 0 to 9 are fingerprint templates.
inline constexpr qint32 PasswordBackup = 10;

// A user enrolled on the simulated terminal.
struct User {
    qint32 enrollNumber = 0;
    qint32 eMachineNumber = 1;
    qint32 privilege = 0;
    bool enabled = true;
    QMap<qint32, EnrollData> templates; // backup number 0 to 9 -> 512 values
    std::optional<qint32> password;     // backup number 10

    bool hasEnrolment() const { return !templates.isEmpty() || password.has_value(); }
};

// One attendance record (general log).
struct GeneralLog {
    qint32 tMachineNumber = 1;
    qint32 enrollNumber = 0;
    qint32 eMachineNumber = 1;
    qint32 verifyMode = 1;
    qint32 inOutMode = 0;
    QDateTime time; // to the minute
};

// One management record (super log): who (S) did what (manipulation) to whom (G).
struct SuperLog {
    qint32 tMachineNumber = 1;
    qint32 sEnrollNumber = 0;
    qint32 sMachineNumber = 1;
    qint32 gEnrollNumber = 0;
    qint32 gMachineNumber = 1;
    qint32 manipulation = 0;
    qint32 backupNumber = 0;
    QDateTime time;
};

// One entry of a user listing by enrolment: a template or a password of a user.
struct UserEntry {
    qint32 enrollNumber = 0;
    qint32 eMachineNumber = 1;
    qint32 backupNumber = 0;
    qint32 privilege = 0;
    bool enabled = true;
};

// How a scripted call ends instead of doing its work: False (with the code GetLastError then
// reports), True (a read that answers a count answers `value`; a fetch writes empty values), or an
// error raised to the caller.
struct Outcome {
    bool raise = false;
    qint32 number = 0; // the error's number, the last-error code of a False, the value of a True
    QString text;
    bool answerTrue = false;

    static Outcome no(qint32 lastError = 0) { return {false, lastError, {}, false}; }
    static Outcome yes(qint32 value = 1) { return {false, value == 0 ? 1 : value, {}, true}; }
    static Outcome error(const Terminals::DispatchError &e) { return {true, e.number(), e.text(), false}; }
};

// The operations of the simulated terminal, by the names they are counted and scripted under.
namespace Op {
inline constexpr QLatin1StringView EnableDevice{"EnableDevice"};
inline constexpr QLatin1StringView SetIPAddress{"SetIPAddress"};
inline constexpr QLatin1StringView SetConnMode{"SetConnMode"};
inline constexpr QLatin1StringView GetConnMode{"GetConnMode"};
inline constexpr QLatin1StringView Connect{"Connect"};       // serial or network; OpenCommPort
inline constexpr QLatin1StringView Disconnect{"Disconnect"}; // CloseCommPort too
inline constexpr QLatin1StringView SetMachineNumber{"SetMachineNumber"};
inline constexpr QLatin1StringView ReadGeneralLogData{"ReadGeneralLogData"};
inline constexpr QLatin1StringView GetGeneralLogData{"GetGeneralLogData"};
inline constexpr QLatin1StringView ReadAllGLogData{"ReadAllGLogData"};
inline constexpr QLatin1StringView GetAllGLogData{"GetAllGLogData"};
inline constexpr QLatin1StringView ClearGLog{"ClearGLog"};
inline constexpr QLatin1StringView ReadSuperLogData{"ReadSuperLogData"};
inline constexpr QLatin1StringView GetSuperLogData{"GetSuperLogData"};
inline constexpr QLatin1StringView ReadAllSLogData{"ReadAllSLogData"};
inline constexpr QLatin1StringView GetAllSLogData{"GetAllSLogData"};
inline constexpr QLatin1StringView ReadAllUserID{"ReadAllUserID"};
inline constexpr QLatin1StringView GetAllUserID{"GetAllUserID"};
inline constexpr QLatin1StringView GetEnrollData{"GetEnrollData"};
inline constexpr QLatin1StringView SetEnrollData{"SetEnrollData"};
inline constexpr QLatin1StringView DeleteEnrollData{"DeleteEnrollData"};
inline constexpr QLatin1StringView EnableUser{"EnableUser"};
inline constexpr QLatin1StringView ModifyPrivilege{"ModifyPrivilege"};
inline constexpr QLatin1StringView GetDeviceStatus{"GetDeviceStatus"};
inline constexpr QLatin1StringView GetDeviceInfo{"GetDeviceInfo"};
inline constexpr QLatin1StringView SetDeviceInfo{"SetDeviceInfo"};
inline constexpr QLatin1StringView GetDeviceTime{"GetDeviceTime"};
inline constexpr QLatin1StringView SetDeviceTime{"SetDeviceTime"};
inline constexpr QLatin1StringView PowerOnAllDevice{"PowerOnAllDevice"};
inline constexpr QLatin1StringView PowerOffDevice{"PowerOffDevice"};
inline constexpr QLatin1StringView GetLastError{"GetLastError"};
} // namespace Op

// A fingerprint terminal without hardware, behind the simulated controls of the six device kinds
// (SimControls.h): users with templates and passwords per backup number, privileges and enable
// flags; the attendance log with a read mark; the management log; a clock; status and information
// values; the device and power state and the connection. It answers whether or not a connection is
// open (the controls of some kinds never open one). Every operation is counted by name and may be
// scripted (the n-th call, or every call, ends False or raises an error without doing its work).
// Machine numbers are not checked: whatever number a call passes, this terminal answers.
//
// Enrolment data and passwords are never written to a log or a trace by the simulator.
// All members may be called from any thread.
class TerminalPrivate;

class Terminal {
public:
    explicit Terminal(qint32 machineNumber = 1);
    ~Terminal();
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    // --- The test's and the demo's side: fixture and inspection --------------------------------
    qint32 machineNumber() const;
    // Adds a user (false when the number is taken or not positive).
    bool addUser(qint32 enrollNumber, qint32 privilege = 0);
    bool setTemplate(qint32 enrollNumber, qint32 backupNumber, const EnrollData &data); // 0-9
    bool setPassword(qint32 enrollNumber, qint32 password);
    QList<User> users() const; // in enrolment order
    std::optional<User> user(qint32 enrollNumber) const;
    QList<qint32> userNumbers() const; // ascending

    void addLog(const GeneralLog &log);
    // A user signs at a moment (seconds dropped).
    void punch(qint32 enrollNumber, const QDateTime &time, qint32 verifyMode = 1, qint32 inOutMode = 0);
    QList<GeneralLog> logs() const;
    int mark() const; // the records before it have been read as new
    void addSuperLog(const SuperLog &log);
    QList<SuperLog> superLogs() const;

    // The terminal's clock (it stands still unless set) and the computer's clock that a time
    // setting without a value copies (default: the current time).
    QDateTime clock() const;
    void setClock(const QDateTime &time);
    void setHostClock(std::function<QDateTime()> now);

    // Status values: 1 administrators, 2 users, 3 templates, 4 passwords, 5 management records,
    // 6 attendance records are counted; 7 to 12 are capacities and what is left of them; any
    // value may be set instead.
    void setStatus(qint32 code, qint32 value);
    // Information values (settings of the terminal); 2 is the machine number.
    void setInfo(qint32 code, qint32 value);
    qint32 info(qint32 code) const;

    bool isDeviceEnabled() const;
    bool isPoweredOn() const;
    bool isConnected() const;
    // "serial COM1 9600", "network 127.0.0.1:4370", or empty.
    QString connection() const;
    qint32 lastError() const;
    qint32 connMode() const;
    // The address and port last given by an address setting (kinds 2, 3, 4; kind 6 gives none).
    QString address() const;
    qint32 port() const;

    // A connection attempt fails (False) while the terminal is unreachable.
    void setReachable(bool reachable);

    // The n-th call of an operation (counted from 1 since the terminal was made or its counts were
    // reset), or every call when n is 0, ends with `outcome` and has no other effect (a fetch
    // forced to True delivers an empty record: zeros and no date).
    void scriptCall(QLatin1StringView op, int n, const Outcome &outcome);
    int callCount(QLatin1StringView op) const;
    void resetCounts(); // also forgets the scripted outcomes

    // --- The controls' side: the operations (each counted, each scriptable) -----------------------
    bool enableDevice(bool enable);
    bool setIPAddress(const QString &address, qint32 port);
    bool setConnMode(qint32 mode);
    bool getConnMode(qint32 &mode);
    bool connectSerial(const QString &portName, qint32 baudRate);
    bool connectNetwork(const QString &address, qint32 port);
    bool disconnect();
    bool setMachineNumber(qint32 machineNumber);

    // Attendance log. A read of new records takes those after the mark; the mark moves to the end
    // of what was taken when the walk has delivered it all (the fetch that answers False), so a
    // read broken off leaves the records new. A read of all records leaves the mark alone.
    // Answers whether there is a record to fetch; readLogCount answers how many.
    bool readGeneralLog(bool newOnly);
    int readLogCount(bool newOnly);
    bool nextGeneralLog(GeneralLog &log);
    bool generalLogAt(int index, GeneralLog &log); // 1-based, in the last read
    bool readAllGeneralLog();
    bool nextAllGeneralLog(GeneralLog &log);
    bool clearGeneralLog();

    // Management log, the same way (its own mark).
    bool readSuperLog(bool newOnly);
    bool nextSuperLog(SuperLog &log);
    bool readAllSuperLog();
    bool nextAllSuperLog(SuperLog &log);

    // Users by person (one entry a user, backup number of its first enrolment, 0 without any) or
    // by enrolment (one entry a template or password; users with neither are not listed).
    bool readUsers();
    bool nextUser(UserEntry &entry);
    int readUserEntries();
    bool nextUserEntry(UserEntry &entry);
    bool userEntryAt(int index, UserEntry &entry); // 1-based, in the last read

    // A template (backup 0-9: privilege and data) or the password (backup 10: privilege and
    // password); False when the user has none there.
    bool getEnrollData(qint32 enrollNumber, qint32 backupNumber, qint32 &privilege, EnrollData &data, qint32 &password);
    // Stores a template or the password (a new user is made when needed); False for a backup
    // number outside 0 to 10 or a template that is not 512 values.
    bool setEnrollData(qint32 enrollNumber, qint32 backupNumber, qint32 privilege, const EnrollData &data, qint32 password);
    // Deletes a template (0-9), the password (10), every template (11) or the user (12); a user
    // left with neither template nor password is deleted with it. False when there was nothing to
    // delete.
    bool deleteEnrollData(qint32 enrollNumber, qint32 backupNumber);
    bool enableUser(qint32 enrollNumber, bool enable);
    bool modifyPrivilege(qint32 enrollNumber, qint32 privilege);

    bool getDeviceStatus(qint32 code, qint32 &value);
    bool getDeviceInfo(qint32 code, qint32 &value);
    bool setDeviceInfo(qint32 code, qint32 value);
    bool getDeviceTime(QDateTime &time);
    bool setDeviceTime(); // from the computer's clock
    bool setDeviceTimeTo(const QDateTime &time);
    void powerOnAll();
    bool powerOff();
    qint32 getLastError();

private:
    // Counts the call; the scripted outcome when there is one: 0 for False, else the value of a
    // True (a raised one is thrown here).
    Q_DECL_HIDDEN std::optional<qint32> scripted(QLatin1StringView op);
    Q_DECL_HIDDEN bool fail(qint32 code);
    Q_DECL_HIDDEN QList<UserEntry> entriesLocked() const;
    Q_DECL_HIDDEN qint32 statusLocked(qint32 code) const;

    std::unique_ptr<TerminalPrivate> d;
};

} // namespace CorvaneSim
