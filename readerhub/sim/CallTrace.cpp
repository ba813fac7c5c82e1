/*
 * Keeps an ordered, mutex-guarded list of CallRecord entries and renders them as text for tests
 * and logs. The anonymous helpers format dispatch numbers, values and argument lists, and
 * CallRecord::text and outcome are built on them. Every public CallTrace member takes the private
 * object's lock. An optional limit bounds the list: append trims it in batches, while records(),
 * size() and the queries built on records() only ever see the newest entries up to the limit.
 */
#include "CallTrace.h"

#include <QMutexLocker>

#include <algorithm>

namespace CorvaneSim {

namespace {

QString number(qint32 dispid)
{
    // Numbers outside 0 to 0xFFFF print as 0x and eight uppercase hex digits: 0x68030001 prints as
    // "0x68030001", -1 cast to quint32 prints as "0xFFFFFFFF", and 27 prints as "27".
    if (dispid > 0xFFFF || dispid < 0)
        return QStringLiteral("0x") + QString::number(quint32(dispid), 16).toUpper().rightJustified(8, QLatin1Char('0'));
    return QString::number(dispid);
}

QString value(const QVariant &v)
{
    // An invalid QVariant prints as "Empty", a string in double quotes, and a date-time between #
    // signs.
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("Empty");
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString:
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(v.toLongLong()); // bytes and 16-bit values as numbers, not characters
    case QMetaType::QDateTime:
        return QLatin1Char('#') + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('#');
    default:
        break;
    }
    // A control pointer shows only whether it is set, never where it points.
    if (v.typeId() == qMetaTypeId<Terminals::ControlPtr>())
        return v.value<Terminals::ControlPtr>() ? QStringLiteral("<object>") : QStringLiteral("Nothing");
    if (v.typeId() == qMetaTypeId<Terminals::EnrollData>())
        return QStringLiteral("*"); // never shown, even when a caller forgot to hide it
    return v.toString();
}

QString argument(const CallRecord::Arg &a)
{
    // A hidden argument passed by reference prints "&*" and one passed by value prints "*"; its
    // value is not looked at.
    return (a.byRef ? QStringLiteral("&") : QString()) + (a.hidden ? QStringLiteral("*") : value(a.value));
}

QString argumentList(const QList<CallRecord::Arg> &args)
{
    QStringList parts;
    for (const auto &a : args)
        parts.append(argument(a));
    // A call without arguments prints "()".
    return QLatin1Char('(') + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

} // namespace

QString CallRecord::text() const
{
    switch (kind) {
    case Kind::Method:
        return number(dispid) + argumentList(args);
    case Kind::Get:
        return QStringLiteral("get ") + number(dispid);
    case Kind::Put:
        // A Put without an argument prints "put N=" with nothing after the sign.
        return QStringLiteral("put ") + number(dispid) + QLatin1Char('=') + (args.isEmpty() ? QString() : argument(args.first()));
    case Kind::ByName:
        return name + argumentList(args);
    }
    return {};
}

QString CallRecord::outcome() const
{
    // An error takes precedence over any result, so a failed call shows only its number.
    if (errorNumber != 0)
        return QStringLiteral("-> error %1").arg(errorNumber);
    if (!result.isValid())
        return QStringLiteral("-> (none)");
    return QStringLiteral("-> ") + value(result);
}

// The records, under their lock.
class Q_DECL_HIDDEN CallTracePrivate {
public:
    QMutex mutex;
    QList<CallRecord> records;
    int limit = 0;
};

CallTrace::CallTrace() : d(std::make_unique<CallTracePrivate>()) {}

CallTrace::~CallTrace() = default;

void CallTrace::setLimit(int maxRecords)
{
    QMutexLocker lock(&d->mutex);
    // A negative limit counts as 0, meaning unbounded. Trimming is exact here because a new bound
    // applies at once.
    d->limit = std::max(0, maxRecords);
    if (d->limit > 0 && d->records.size() > d->limit)
        d->records.remove(0, d->records.size() - d->limit);
}

void CallTrace::append(CallRecord record)
{
    QMutexLocker lock(&d->mutex);
    d->records.append(std::move(record));
    // The oldest calls go in batches, so that a full trace does not shift on every call.
    if (d->limit > 0 && d->records.size() > d->limit + d->limit / 8)
        d->records.remove(0, d->records.size() - d->limit);
}

void CallTrace::clear()
{
    QMutexLocker lock(&d->mutex);
    d->records.clear();
}

QList<CallRecord> CallTrace::records() const
{
    QMutexLocker lock(&d->mutex);
    // Up to limit/8 older records may still be stored, so readers get only the newest limit
    // records here, and size() cuts the same way to stay consistent.
    if (d->limit > 0 && d->records.size() > d->limit)
        return d->records.mid(d->records.size() - d->limit);
    return d->records;
}

int CallTrace::size() const
{
    QMutexLocker lock(&d->mutex);
    return int(d->limit > 0 ? std::min<qsizetype>(d->records.size(), d->limit) : d->records.size());
}

bool CallTrace::isEmpty() const
{
    // Takes the lock through size().
    return size() == 0;
}

QStringList CallTrace::lines(bool withOutcome) const
{
    QStringList out;
    // Works on the copy that records() returns, so the lock is not held while the lines are
    // formatted.
    for (const CallRecord &r : records()) {
        QString line = QString::number(r.deviceKind) + QLatin1Char(':') + r.text();
        if (withOutcome)
            line += QLatin1Char(' ') + r.outcome();
        out.append(line);
    }
    return out;
}

QStringList CallTrace::lines(int deviceKind, bool withOutcome) const
{
    QStringList out;
    for (const CallRecord &r : records()) {
        if (r.deviceKind != deviceKind)
            continue;
        // Lines for a single kind have no "K:" prefix.
        out.append(withOutcome ? r.text() + QLatin1Char(' ') + r.outcome() : r.text());
    }
    return out;
}

int CallTrace::count(int deviceKind, qint32 dispid) const
{
    int n = 0;
    for (const CallRecord &r : records())
        n += r.deviceKind == deviceKind && r.kind != CallRecord::Kind::ByName && r.dispid == dispid;
    return n;
}

int CallTrace::count(int deviceKind, const QString &name) const
{
    int n = 0;
    for (const CallRecord &r : records())
        n += r.deviceKind == deviceKind && r.kind == CallRecord::Kind::ByName && r.name == name;
    return n;
}

} // namespace CorvaneSim
