#pragma once

#include "DispatchError.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

// The terminal controls as the reader hub reaches them: late-bound, by dispatch number (and two
// members by name), with arguments passed by value or by reference. This is a small calling layer
// of our own; the vendors' controls stand behind it as driver plug-ins (ControlRegistry.h) or as
// our simulators.
namespace Terminals {

// One argument of a call. A control may write a new value into an argument passed by reference and
// never writes into one passed by value, so the caller reads its outputs back from the by-reference
// arguments after the call (also after a DispatchError: what was written before it stays written).
//
// Values: qint32 (int32), bool (a Boolean, shown as True/False), QString (string), quint8 (byte),
// qint16 (16-bit integer), QDateTime (a date value), EnrollData (an enrolment-data buffer),
// ControlPtr (an object).
struct Argument {
    QVariant value;
    bool byRef = false;

    static Argument byValue(QVariant v) { return {std::move(v), false}; }
    static Argument byReference(QVariant v) { return {std::move(v), true}; }
};
using Arguments = QList<Argument>;

// The enrolment data of one template: a buffer of 512 int32 values, passed whole (by reference)
// to the controls that read or write it. It is never written to a log or a trace.
using EnrollData = QList<qint32>;
inline constexpr int EnrollDataSize = 512;

// Conversions as the controls apply them to the values they are given: a number in a string
// reads as that number, anything that is no number is a type mismatch (DispatchError 13), a
// number outside the target's range overflows (DispatchError 6). A Boolean True is -1 as a
// number; any non-zero number is True.
namespace Variant {
qint32 toInt32(const QVariant &value);
qint16 toInt16(const QVariant &value);
quint8 toByte(const QVariant &value);
bool toBool(const QVariant &value);
QString toText(const QVariant &value);
QDateTime toDate(const QVariant &value);
EnrollData toEnrollData(const QVariant &value);
} // namespace Variant

class TerminalControl;
using ControlPtr = std::shared_ptr<TerminalControl>;

// One terminal control. A control belongs to the thread that made it.
class TerminalControl {
public:
    virtual ~TerminalControl();

    // The ProgID the control was made for ("zkemkeeperCtl.CZKEM").
    virtual QString progId() const = 0;

    // Calls method `dispid` with the arguments in order; answers the method's result (an empty
    // QVariant for a method without one). Throws DispatchError.
    virtual QVariant invoke(qint32 dispid, Arguments &args) = 0;
    // Reads / writes property `dispid`. A property put passes its value by value or by reference.
    virtual QVariant getProperty(qint32 dispid);
    virtual void putProperty(qint32 dispid, const Argument &value);
    // Calls a method by its name (the few members a host calls so). Throws DispatchError.
    virtual QVariant invokeByName(const QString &name, Arguments &args);
};

// Calls through an object slot that may be empty: an empty slot raises DispatchError 91, as any
// call through an object variable that was never set.
QVariant invoke(const ControlPtr &control, qint32 dispid, Arguments &args);
QVariant invoke(const ControlPtr &control, qint32 dispid, Arguments &&args);
QVariant getProperty(const ControlPtr &control, qint32 dispid);
void putProperty(const ControlPtr &control, qint32 dispid, const Argument &value);
QVariant invokeByName(const ControlPtr &control, const QString &name, Arguments &args);
QVariant invokeByName(const ControlPtr &control, const QString &name, Arguments &&args);

} // namespace Terminals

Q_DECLARE_METATYPE(Terminals::ControlPtr)
