/*
 * Builds the error number, its text and the "error N: text" form once, into a private object held
 * through a shared pointer to const. Copies share that object, and what() returns a pointer that
 * stays valid while any copy lives. The named constructors pair each of the layer's own numbers
 * with its fixed text. Equality compares number and text only.
 */
#include "DispatchError.h"

namespace Terminals {

class Q_DECL_HIDDEN DispatchErrorPrivate {
public:
    qint32 number = 0;
    QString text;
    QByteArray what;
};

DispatchError::DispatchError(qint32 number, QString text)
{
    auto p = std::make_shared<DispatchErrorPrivate>();
    p->number = number;
    p->text = std::move(text);
    // The message is formatted and encoded here at construction, so what() only returns stored
    // bytes and can stay noexcept.
    p->what = QStringLiteral("error %1: %2").arg(p->number).arg(p->text).toUtf8();
    d = std::move(p);
}

qint32 DispatchError::number() const
{
    return d->number;
}

QString DispatchError::text() const
{
    return d->text;
}

const char *DispatchError::what() const noexcept
{
    return d->what.constData();
}

bool DispatchError::operator==(const DispatchError &other) const
{
    return d->number == other.d->number && d->text == other.d->text;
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
    return QString::fromUtf8(d->what);
}

} // namespace Terminals
