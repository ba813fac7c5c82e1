#pragma once

#include "Corvane.h"
#include "CorvaneSlots.h"
#include "DispatchError.h"
#include "TerminalControl.h"

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(ReaderHub::TypeCBOValue)

namespace ReaderHub {

class CorvaneDispatchPrivate;

// What a call through the dispatch surface gives back: the member's result, or the error that
// ended it (its number and text).
struct DispatchResult {
    QVariant value;
    std::optional<Terminals::DispatchError> error;
    bool ok() const { return !error.has_value(); }
};

// The control's dispatch surface: a host calls any of the 74 slots by number (or resolves a name
// to its number first) with a list of arguments. Arguments are converted to the slot's types
// (a value that does not convert is a type mismatch); after the call, also after an error, the
// arguments the host passed by reference to a by-reference parameter hold their new values, and
// no by-value argument changes.
//
// Values: qint32, bool, QString, quint8, ControlPtr (objects; an empty QVariant is Nothing),
// QStringList (string arrays), QList<TypeCBOValue> (list-box arrays), EnrollData.
class CorvaneDispatch {
public:
    explicit CorvaneDispatch(Corvane &control);
    CorvaneDispatch(const CorvaneDispatch &other);
    ~CorvaneDispatch();

    DispatchResult invoke(qint32 dispid, SlotKind kind, Terminals::Arguments &args);
    DispatchResult invoke(qint32 dispid, SlotKind kind, Terminals::Arguments &&args) { return invoke(dispid, kind, args); }
    // Late binding by name: the name resolves to its number first (member not found otherwise).
    DispatchResult invoke(const QString &name, SlotKind kind, Terminals::Arguments &args);

    static qint32 dispidOf(const QString &name) { return Slots::dispidOf(name); }

private:
    std::unique_ptr<CorvaneDispatchPrivate> d;
};

} // namespace ReaderHub
