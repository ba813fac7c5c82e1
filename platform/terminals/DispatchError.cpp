#include "DispatchError.h"

namespace Terminals {

DispatchError::DispatchError(qint32 number, QString text) : m_number(number), m_text(std::move(text)), m_what(toString().toUtf8())
{
}

DispatchError DispatchError::overflow()
{
    return {Overflow, QStringLiteral("Overflow")};
}

DispatchError DispatchError::subscriptOutOfRange()
{
    return {SubscriptOutOfRange, QStringLiteral("Subscript out of range")};
}

DispatchError DispatchError::typeMismatch()
{
    return {TypeMismatch, QStringLiteral("Type mismatch")};
}

DispatchError DispatchError::objectNotSet()
{
    return {ObjectNotSet, QStringLiteral("Object variable or With block variable not set")};
}

DispatchError DispatchError::memberNotFound()
{
    return {MemberNotFound, QStringLiteral("Object doesn't support this property or method")};
}

DispatchError DispatchError::badArgumentCount()
{
    return {BadArgumentCount, QStringLiteral("Wrong number of arguments or invalid property assignment")};
}

QString DispatchError::toString() const
{
    return QStringLiteral("error %1: %2").arg(m_number).arg(m_text);
}

} // namespace Terminals
