/*
 * Keeps one SharedState per thread and implements Call, which gathers a terminal control call's
 * arguments in order, hands them to Terminals::invoke or invokeByName, then copies each
 * by-reference argument back into the caller's variable, also when the call throws. The ref
 * overloads record where their argument sits before appending it, so writeBack can pair each
 * argument with its variable. Scratch arguments go by reference but are never copied back.
 */
#include "CorvaneShared.h"

// Not exported: nothing of it is the library's interface.
namespace ReaderHub {
namespace Q_DECL_HIDDEN Detail {

using namespace Terminals;

SharedState &shared()
{
    // thread_local gives each thread its own copy, built on first use on that thread, so instances
    // on different threads never share settings or caches.
    thread_local SharedState state;
    return state;
}

Call &Call::val(QVariant v)
{
    m_args.append(Argument::byValue(std::move(v)));
    return *this;
}

Call &Call::scratch(QVariant v)
{
    m_args.append(Argument::byReference(std::move(v)));
    return *this;
}

void Call::addTarget(Target target)
{
    Q_ASSERT(m_backCount < MaxArguments);
    // The index is read before ref appends, so it is the new argument's position: after two val
    // arguments, the next ref records index 2.
    m_back[m_backCount++] = {m_args.size(), target};
}

Call &Call::ref(qint32 &v)
{
    addTarget(&v);
    m_args.append(Argument::byReference(v));
    return *this;
}

Call &Call::ref(bool &v)
{
    addTarget(&v);
    m_args.append(Argument::byReference(v));
    return *this;
}

Call &Call::ref(QString &v)
{
    addTarget(&v);
    m_args.append(Argument::byReference(v));
    return *this;
}

Call &Call::ref(EnrollData &v)
{
    addTarget(&v);
    m_args.append(Argument::byReference(QVariant::fromValue(v)));
    return *this;
}

void Call::writeBack()
{
    for (int n = 0; n < m_backCount; ++n) {
        const auto &[i, target] = m_back[n];
        const QVariant &value = m_args.at(i).value;
        std::visit(
            [&value](auto *variable) {
                using T = std::remove_pointer_t<decltype(variable)>;
                if constexpr (std::is_same_v<T, qint32>)
                    *variable = Variant::toInt32(value);
                else if constexpr (std::is_same_v<T, bool>)
                    *variable = Variant::toBool(value);
                else if constexpr (std::is_same_v<T, QString>)
                    *variable = Variant::toText(value);
                else
                    *variable = Variant::toEnrollData(value);
            },
            target);
    }
}

QVariant Call::invoke(const ControlPtr &control, qint32 dispid)
{
    QVariant result;
    try {
        result = Terminals::invoke(control, dispid, m_args);
    } catch (...) {
        // Copying back before rethrowing leaves the caller's variables holding the by-reference
        // arguments' values even when the call fails.
        writeBack();
        throw;
    }
    writeBack();
    return result;
}

QVariant Call::invokeByName(const ControlPtr &control, const QString &name)
{
    QVariant result;
    try {
        result = Terminals::invokeByName(control, name, m_args);
    } catch (...) {
        writeBack();
        throw;
    }
    writeBack();
    return result;
}

bool Call::asBool(const QVariant &result)
{
    if (!result.isValid() || result.isNull())
        return false;
    return Variant::toBool(result);
}

} // namespace Detail
} // namespace ReaderHub
