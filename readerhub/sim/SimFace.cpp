/*
 * Implements the base shared by all simulated controls. Each public dispatch entry point wraps the
 * kind's own virtual member in a trace record: the record is begun before the call with the
 * arguments as passed, then finished with the result, or with the error number when a
 * DispatchError escapes, which is then rethrown. The static helpers check argument counts, convert
 * arguments, and write results back only into by-reference slots.
 */
#include "SimFace.h"
#include "SimControls.h"

namespace CorvaneSim {

using Terminals::Argument;
using Terminals::Arguments;
using Terminals::DispatchError;

Face::Face(int deviceKind, std::shared_ptr<Terminal> terminal, std::shared_ptr<CallTrace> trace)
    : m_kind(deviceKind), m_progId(progIdOfKind(deviceKind)), m_terminal(std::move(terminal)), m_trace(std::move(trace))
{
}

QString Face::progId() const
{
    return m_progId;
}

CallRecord Face::begin(CallRecord::Kind kind, qint32 dispid, const QString &name, const Arguments &args, quint32 hidden) const
{
    CallRecord r;
    // Without a trace the record stays default, and finish() and failed() drop it.
    if (!m_trace)
        return r;
    r.deviceKind = m_kind;
    r.progId = m_progId;
    r.kind = kind;
    r.dispid = dispid;
    r.name = name;
    r.args.reserve(args.size());
    for (int i = 0; i < args.size(); ++i) {
        // Only the first 32 arguments can be hidden, one mask bit each: a mask of 0x30 (bits 4 and
        // 5) blanks arguments 4 and 5 and marks them hidden.
        const bool hide = i < 32 && (hidden >> i & 1u);
        // Values are captured before the call, so by-reference outputs are traced as they came in,
        // not as written back.
        r.args.append({hide ? QVariant() : args.at(i).value, args.at(i).byRef, hide});
    }
    return r;
}

void Face::finish(CallRecord &record, const QVariant &result) const
{
    if (!m_trace)
        return;
    record.result = result;
    m_trace->append(std::move(record));
}

void Face::failed(CallRecord &record, const DispatchError &error) const
{
    if (!m_trace)
        return;
    record.errorNumber = error.number();
    m_trace->append(std::move(record));
}

QVariant Face::invoke(qint32 dispid, Arguments &args)
{
    // Only invoke() skips building a record when there is no trace.
    if (!m_trace)
        return call(dispid, args);
    CallRecord record = begin(CallRecord::Kind::Method, dispid, {}, args, hiddenArguments(dispid));
    try {
        QVariant result = call(dispid, args);
        finish(record, result);
        return result;
    } catch (const DispatchError &e) {
        failed(record, e);
        // Rethrows the same exception, so the caller gets the original error after it has been
        // traced.
        throw;
    }
}

QVariant Face::getProperty(qint32 dispid)
{
    CallRecord record = begin(CallRecord::Kind::Get, dispid, {}, {}, 0);
    try {
        QVariant result = get(dispid);
        finish(record, result);
        return result;
    } catch (const DispatchError &e) {
        failed(record, e);
        throw;
    }
}

void Face::putProperty(qint32 dispid, const Argument &value)
{
    CallRecord record = begin(CallRecord::Kind::Put, dispid, {}, {value}, 0);
    try {
        put(dispid, value);
        // A put has no result, so its record ends with an empty one.
        finish(record, {});
    } catch (const DispatchError &e) {
        failed(record, e);
        throw;
    }
}

QVariant Face::invokeByName(const QString &name, Arguments &args)
{
    CallRecord record = begin(CallRecord::Kind::ByName, 0, name, args, 0);
    try {
        QVariant result = callByName(name, args);
        finish(record, result);
        return result;
    } catch (const DispatchError &e) {
        failed(record, e);
        throw;
    }
}

QVariant Face::get(qint32)
{
    // The default for kinds without properties, so any get on them fails the same way as an
    // unknown member.
    throw DispatchError::memberNotFound();
}

void Face::put(qint32, const Argument &)
{
    throw DispatchError::memberNotFound();
}

QVariant Face::callByName(const QString &, Arguments &)
{
    throw DispatchError::memberNotFound();
}

quint32 Face::hiddenArguments(qint32) const
{
    return 0;
}

void Face::expect(const Arguments &args, int count)
{
    if (args.size() != count)
        throw DispatchError::badArgumentCount();
}

qint32 Face::number(const Arguments &args, int i)
{
    return Terminals::Variant::toInt32(args.at(i).value);
}

QString Face::text(const Arguments &args, int i)
{
    return Terminals::Variant::toText(args.at(i).value);
}

void Face::out(Arguments &args, int i, const QVariant &value)
{
    // A value meant for a by-value argument is dropped, and the caller's input stays as it was.
    if (args[i].byRef)
        args[i].value = value;
}

void Face::outTime(Arguments &args, int first, const QDateTime &time)
{
    // Fills five consecutive slots, from first to first+4; seconds are not written.
    out(args, first, time.date().year());
    out(args, first + 1, time.date().month());
    out(args, first + 2, time.date().day());
    out(args, first + 3, time.time().hour());
    out(args, first + 4, time.time().minute());
}

} // namespace CorvaneSim
