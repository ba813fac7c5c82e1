#pragma once

#include "CallTrace.h"
#include "SimTerminal.h"

#include <memory>

namespace CorvaneSim {

// What the faces of all kinds share: the ProgID, the terminal, the trace, and the tracing of
// every call around the kind's own dispatch. Private to the library: not exported.
class Q_DECL_HIDDEN Face : public Terminals::TerminalControl {
public:
    Face(int deviceKind, std::shared_ptr<Terminal> terminal, std::shared_ptr<CallTrace> trace);

    QString progId() const override;
    QVariant invoke(qint32 dispid, Terminals::Arguments &args) final;
    QVariant getProperty(qint32 dispid) final;
    void putProperty(qint32 dispid, const Terminals::Argument &value) final;
    QVariant invokeByName(const QString &name, Terminals::Arguments &args) final;

protected:
    // The kind's own members. Unknown numbers or names raise DispatchError::memberNotFound().
    virtual QVariant call(qint32 dispid, Terminals::Arguments &args) = 0;
    virtual QVariant get(qint32 dispid);
    virtual void put(qint32 dispid, const Terminals::Argument &value);
    virtual QVariant callByName(const QString &name, Terminals::Arguments &args);
    // Which arguments of a method hold enrolment data or a password (bit i for argument i).
    virtual quint32 hiddenArguments(qint32 dispid) const;

    // Argument helpers: the count a member takes, an argument read as a number or text, and a
    // value written back into an argument passed by reference (one passed by value is left alone).
    static void expect(const Terminals::Arguments &args, int count);
    static qint32 number(const Terminals::Arguments &args, int i);
    static QString text(const Terminals::Arguments &args, int i);
    static void out(Terminals::Arguments &args, int i, const QVariant &value);
    // Writes year, month, day, hour, minute from `first` on.
    static void outTime(Terminals::Arguments &args, int first, const QDateTime &time);

    Terminal &terminal() { return *m_terminal; }
    int deviceKind() const { return m_kind; }

private:
    CallRecord begin(CallRecord::Kind kind, qint32 dispid, const QString &name, const Terminals::Arguments &args,
                     quint32 hidden) const;
    void finish(CallRecord &record, const QVariant &result) const;
    void failed(CallRecord &record, const Terminals::DispatchError &error) const;

    int m_kind;
    QString m_progId;
    std::shared_ptr<Terminal> m_terminal;
    std::shared_ptr<CallTrace> m_trace;
};

// The faces of kinds 1 to 5 (SimFaces.cpp) and of kind 6 (SimBflex.cpp).
Terminals::ControlPtr makeNumberedFace(int deviceKind, std::shared_ptr<Terminal> terminal, std::shared_ptr<CallTrace> trace);
Terminals::ControlPtr makeBflexFace(std::shared_ptr<Terminal> terminal, std::shared_ptr<CallTrace> trace);

} // namespace CorvaneSim
