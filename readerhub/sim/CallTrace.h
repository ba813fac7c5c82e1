#pragma once

#include "TerminalControl.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace CorvaneSim {

// One call that reached a simulated control: which control (device kind and ProgID), which member
// (a method or property by dispatch number, or a method by name), each argument's value as passed
// with its by-reference flag, and how the call ended. Enrolment data and passwords are kept as
// hidden arguments: their flag is traced, their value never.
struct CallRecord {
    enum class Kind { Method, Get, Put, ByName };
    struct Arg {
        QVariant value; // empty when hidden
        bool byRef = false;
        bool hidden = false;
    };

    int deviceKind = 0; // 1 to 6
    QString progId;
    Kind kind = Kind::Method;
    qint32 dispid = 0;      // Method, Get, Put
    QString name;           // ByName
    QList<Arg> args;        // a Put's value is its one argument
    QVariant result;        // empty for none
    qint32 errorNumber = 0; // the DispatchError that ended the call, 0 for none

    // The call without its outcome: "27(1)", "19(1, 101, 1, 0, &0, &*, &*)", "get 2",
    // "put 0x68030001=&True", "OpenCommPort(&1)". Dispatch numbers above 0xFFFF are written in
    // hexadecimal; strings in double quotes; a by-reference argument starts with "&"; a hidden one
    // is "*".
    QString text() const;
    // "-> True", "-> 3", "-> (none)", "-> error 91".
    QString outcome() const;
};

// The calls made to the simulated controls, in order. Several controls may share one trace (one
// per registry of simulators), so that a test sees the order of calls across controls.
class CallTracePrivate;

class CallTrace {
public:
    CallTrace();
    ~CallTrace();
    CallTrace(const CallTrace &) = delete;
    CallTrace &operator=(const CallTrace &) = delete;

    // Keeps only the last `maxRecords` calls (0, the default: all of them), so that a trace that a
    // long-running host fills stays bounded.
    void setLimit(int maxRecords);
    void append(CallRecord record);
    void clear();
    QList<CallRecord> records() const;
    int size() const;
    bool isEmpty() const;

    // The calls as text, "K:text" (K the device kind: "5:27(1)"), or only those of one kind without
    // the prefix; with outcomes: "5:27(1) -> True".
    QStringList lines(bool withOutcome = false) const;
    QStringList lines(int deviceKind, bool withOutcome = false) const;
    // How many calls of one kind went to a dispatch number (methods and properties) or a name.
    int count(int deviceKind, qint32 dispid) const;
    int count(int deviceKind, const QString &name) const;

private:
    std::unique_ptr<CallTracePrivate> d;
};

} // namespace CorvaneSim

// Records are moved in memory as they are (their members are), so a long trace grows cheaply.
Q_DECLARE_TYPEINFO(CorvaneSim::CallRecord::Arg, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(CorvaneSim::CallRecord, Q_RELOCATABLE_TYPE);
