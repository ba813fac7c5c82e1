#pragma once

#include <QString>
#include <QtGlobal>

#include <exception>
#include <memory>

namespace Terminals {

class DispatchErrorPrivate;

// A run-time error raised by a call through a terminal control, or by the layer that makes the call:
// an error number and its text, as a host of the reader hub receives them. Thrown as an exception so
// that a member ends at once, wherever in its steps the error arises; what it wrote before stays
// written.
class DispatchError : public std::exception {
public:
    // The numbers of the errors the layer itself raises.
    enum Number : qint32 {
        Overflow = 6,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        ObjectNotSet = 91,
        MemberNotFound = 438,
        BadArgumentCount = 450,
    };

    DispatchError(qint32 number, QString text);

    static DispatchError overflow();
    static DispatchError subscriptOutOfRange();
    static DispatchError typeMismatch();
    // A call through an empty object slot (a control that no driver serves, or that the host never set).
    static DispatchError objectNotSet();
    // The control has no member with that dispatch number or name.
    static DispatchError memberNotFound();
    // The member exists but was given another number of arguments, or a property was put that cannot be.
    static DispatchError badArgumentCount();

    qint32 number() const;
    QString text() const;
    // "error 91: Object variable or With block variable not set"
    QString toString() const;

    const char *what() const noexcept override;

    bool operator==(const DispatchError &other) const;

private:
    // Shared by the copies, never changed: copying an error cannot fail.
    std::shared_ptr<const DispatchErrorPrivate> d;
};

} // namespace Terminals
