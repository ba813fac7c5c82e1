/*
 * Converts QVariant arguments to the integer, Boolean, text, date and enrolment types that control
 * members take, and forwards calls on a control pointer to that control. Each conversion either
 * returns the value or throws a DispatchError: type mismatch or overflow. The base TerminalControl
 * answers memberNotFound for properties and named calls, so a subclass supplies only what it
 * supports. The free invoke, getProperty, putProperty and invokeByName functions throw
 * objectNotSet on a null pointer before any member is reached.
 */
#include "TerminalControl.h"

#include <cmath>
#include <limits>

namespace Terminals {

namespace Variant {

namespace {

// The number a value holds, or a type mismatch. Strings are read as the number they spell
// (surrounding blanks allowed); a Boolean is -1 or 0.
double number(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString: {
        // "True" or "False" in any case, with blanks, reads like a Boolean. Other text must parse
        // as a C-locale double ("2.5", "1e3"), or it is a type mismatch.
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return -1;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0;
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok)
            throw DispatchError::typeMismatch();
        return d;
    }
    case QMetaType::UnknownType:
        return 0; // an empty value reads as 0
    default:
        throw DispatchError::typeMismatch();
    }
}

// Rounds first and then checks the range of T. For qint16, 32767.4 rounds to 32767 and passes,
// while 32767.5 rounds to 32768 and throws overflow; 2.5 gives 2 and 3.5 gives 4. NaN and
// infinities throw overflow, not type mismatch.
template <typename T> T integer(const QVariant &value)
{
    const double d = number(value);
    if (!std::isfinite(d))
        throw DispatchError::overflow();
    // Round half to even, as the conversions of the automation types do.
    const double r = std::nearbyint(d);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        throw DispatchError::overflow();
    return T(r);
}

} // namespace

// Any type other than Int, including a Double that holds a whole number, goes through number and
// integer, with their rounding and range checks.
qint32 toInt32(const QVariant &value)
{
    if (value.typeId() == QMetaType::Int) // the common case, without a detour through double
        return *static_cast<const int *>(value.constData());
    return integer<qint32>(value);
}

qint16 toInt16(const QVariant &value)
{
    return integer<qint16>(value);
}

quint8 toByte(const QVariant &value)
{
    return integer<quint8>(value);
}

// Any nonzero number is true, including 0.5 and the -1 of a Boolean. An empty variant is false,
// and text that is no number throws type mismatch.
bool toBool(const QVariant &value)
{
    return number(value) != 0;
}

// A Bool becomes "True" or "False", capitalised. A date-time gets a fixed "yyyy-MM-dd HH:mm:ss"
// form, and an empty variant gives an empty string. Any other type Qt can turn into text is
// converted, except EnrollData, which is refused along with everything else.
QString toText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString:
    case QMetaType::UnknownType:
        return value.toString();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        break;
    }
    if (value.canConvert<QString>() && value.typeId() != qMetaTypeId<EnrollData>())
        return value.toString();
    throw DispatchError::typeMismatch();
}

// A QDate becomes the start of its day, and text must be an ISO 8601 form once trimmed. Anything
// else, or unreadable text, throws type mismatch instead of giving an invalid QDateTime.
QDateTime toDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.typeId() == QMetaType::QString) {
        const QDateTime d = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
        if (d.isValid())
            return d;
    }
    throw DispatchError::typeMismatch();
}

// Only a variant that holds EnrollData itself is accepted; nothing is converted to it.
EnrollData toEnrollData(const QVariant &value)
{
    if (value.typeId() == qMetaTypeId<EnrollData>())
        return value.value<EnrollData>();
    throw DispatchError::typeMismatch();
}

} // namespace Variant

TerminalControl::~TerminalControl() = default;

// The defaults for a control without properties or named members: every dispatch id and name is an
// unknown member.
QVariant TerminalControl::getProperty(qint32)
{
    throw DispatchError::memberNotFound();
}

void TerminalControl::putProperty(qint32, const Argument &)
{
    throw DispatchError::memberNotFound();
}

QVariant TerminalControl::invokeByName(const QString &, Arguments &)
{
    throw DispatchError::memberNotFound();
}

namespace {

// Turns a null control into objectNotSet before any member is called, so the wrappers below never
// dereference null.
TerminalControl &set(const ControlPtr &control)
{
    if (!control)
        throw DispatchError::objectNotSet();
    return *control;
}

} // namespace

QVariant invoke(const ControlPtr &control, qint32 dispid, Arguments &args)
{
    return set(control).invoke(dispid, args);
}

// Inside, the named args is an lvalue, so one member overload serves both. Whatever the control
// writes into a temporary list is lost with it.
QVariant invoke(const ControlPtr &control, qint32 dispid, Arguments &&args)
{
    return set(control).invoke(dispid, args);
}

QVariant getProperty(const ControlPtr &control, qint32 dispid)
{
    return set(control).getProperty(dispid);
}

void putProperty(const ControlPtr &control, qint32 dispid, const Argument &value)
{
    set(control).putProperty(dispid, value);
}

QVariant invokeByName(const ControlPtr &control, const QString &name, Arguments &args)
{
    return set(control).invokeByName(name, args);
}

QVariant invokeByName(const ControlPtr &control, const QString &name, Arguments &&args)
{
    return set(control).invokeByName(name, args);
}

} // namespace Terminals
