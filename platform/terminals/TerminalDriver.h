#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>

// The fingerprint terminals as the programs see them: one driver interface with the operations
// the reading dialog and the terminal editor call, each answering True, False or failed (with the
// error's text). False is the terminal's own answer ("not done", "no record left"); a failed call
// means the link or the terminal broke, and never reads as False.
namespace Terminals {

class Answer {
public:
    enum class Kind { True, False, Failed };

    static Answer yes() { return Answer(Kind::True, {}); }
    static Answer no() { return Answer(Kind::False, {}); }
    static Answer failed(const QString &error) { return Answer(Kind::Failed, error); }
    static Answer of(bool value) { return value ? yes() : no(); }

    Kind kind() const { return m_kind; }
    bool isTrue() const { return m_kind == Kind::True; }
    bool isFalse() const { return m_kind == Kind::False; }
    bool isFailed() const { return m_kind == Kind::Failed; }
    QString error() const { return m_error; }
    // "True", "False" or "failed: <error>" (messages on standard error, test output).
    QString toString() const;

    bool operator==(const Answer &other) const = default;

private:
    Answer(Kind kind, QString error) : m_kind(kind), m_error(std::move(error)) {}
    Kind m_kind;
    QString m_error;
};

// One attendance log record as the terminal delivers it: the nine out-values of a fetch, in the
// order of the vendor's call (the tenth argument, the machine number, goes in).
struct LogRecord {
    qint32 tMachineNumber = 0; // the terminal that answered
    qint32 enrollNumber = 0;   // the person who signed: the employee number
    qint32 eMachineNumber = 0; // the terminal the person is enrolled on
    qint32 verifyMode = 0;     // fingerprint, card, password...
    qint32 year = 0;
    qint32 month = 0;
    qint32 day = 0;
    qint32 hour = 0;
    qint32 minute = 0;

    bool operator==(const LogRecord &other) const = default;
};

// The operations by name: the simulator counts and scripts calls by these names, the network
// codec sends them, and further operations (users, enrolment data, device time) join them under
// names of their own.
namespace Op {
inline constexpr QLatin1StringView SetIPAddress{"SetIPAddress"};
inline constexpr QLatin1StringView EnableDevice{"EnableDevice"};
inline constexpr QLatin1StringView ReadGeneralLogData{"ReadGeneralLogData"};
inline constexpr QLatin1StringView GetGeneralLogData{"GetGeneralLogData"};
inline constexpr QLatin1StringView ReadAllGLogData{"ReadAllGLogData"};
inline constexpr QLatin1StringView GetAllGLogData{"GetAllGLogData"};
} // namespace Op

// The vendor control's dispatch numbers of these operations, for a layer that calls by number.
namespace Dispatch {
inline constexpr int SetIPAddress = 31;
inline constexpr int EnableDevice = 10;
inline constexpr int ReadGeneralLogData = 7;
inline constexpr int GetGeneralLogData = 22;
inline constexpr int ReadAllGLogData = 8;
inline constexpr int GetAllGLogData = 25;
} // namespace Dispatch

// The port every terminal listens on.
inline constexpr int DefaultPort = 5005;

// One terminal. A driver is used by one thread at a time (the reading dialog's worker).
class TerminalDriver {
public:
    virtual ~TerminalDriver() = default;

    // Where the terminal is; nothing is sent. Answers True unless the address cannot be used.
    virtual Answer SetIPAddress(const QString &address, qint32 port) = 0;
    // False takes the terminal out of use while it is read, True gives it back.
    virtual Answer EnableDevice(qint32 machineNumber, bool enable) = 0;
    // Prepares the delivery of the records not read before / of all records.
    virtual Answer ReadGeneralLogData(qint32 machineNumber) = 0;
    virtual Answer ReadAllGLogData(qint32 machineNumber) = 0;
    // Delivers the next record into record (True), or says that none is left (False).
    virtual Answer GetGeneralLogData(qint32 machineNumber, LogRecord &record) = 0;
    virtual Answer GetAllGLogData(qint32 machineNumber, LogRecord &record) = 0;
};

} // namespace Terminals
