#pragma once

#include "Corvane.h"

#include <array>
#include <variant>
#include <vector>

// What the instances of the control made on one thread share (one copy per thread), and the
// small calling helper the members use. Private to the library.
namespace ReaderHub {

// One instance's own values: its surface controls, its hooks and its walk position.
class Q_DECL_HIDDEN CorvanePrivate {
public:
    ControlPtr m_surface[7]; // FPKeeper1 .. FPKeeper6 (3 stays empty)
    CorvaneHooks m_hooks;
    qint32 m_walkPosition = 0;
};

} // namespace ReaderHub

// Not exported: nothing of it is the library's interface.
namespace ReaderHub {
namespace Q_DECL_HIDDEN Detail {

struct SharedState {
    // The three saved properties and the kind text (the decimal text of the last kind assigned).
    qint32 useingVer = 0;
    QString kindText;
    bool readMark = false;
    qint32 commPort = 0;

    // The connection's settings, current and saved serial settings.
    Corvane::ConnectionState conn;
    qint32 savedBaudRate = 0;
    quint8 savedByteSize = 0;
    quint8 savedParity = 0;
    quint8 savedStopBits = 0;
    qint32 savedDtr = 0;

    QString connStatusText;

    // Kind 5's user cache: entries 1 to N; entry 0 holds nothing. Not allocated until the first
    // ReadAllUserID of kind 5 on the thread.
    bool cacheAllocated = false;
    QList<Corvane::CachedUser> cache;
    qint32 kind6Count = 0;

    // Model table (entries 1..count in an array whose size is kept apart from the count), member
    // table, section name and parity texts (allocated by SetCommParityString).
    QList<TypeCBOValue> models;
    qint16 modelCount = 0;
    QStringList members;
    qint16 memberCount = 0;
    QString sectionName;
    bool parityAllocated = false;
    QStringList parityTexts;
};

SharedState &shared();

// One call to a terminal control: its arguments in order, by value or by reference; after the
// call (also when it fails) the by-reference ones are written back into the caller's variables.
class Call {
public:
    Call() { m_args.reserve(MaxArguments); }

    Call &val(QVariant v);
    Call &ref(qint32 &v);
    Call &ref(bool &v);
    Call &ref(QString &v);
    Call &ref(EnrollData &v);
    // A by-reference argument the caller does not look at afterwards.
    Call &scratch(QVariant v);

    QVariant invoke(const ControlPtr &control, qint32 dispid);
    bool invokeBool(const ControlPtr &control, qint32 dispid) { return asBool(invoke(control, dispid)); }
    QVariant invokeByName(const ControlPtr &control, const QString &name);
    const Terminals::Arguments &arguments() const { return m_args; }

    // A call's result taken as a Boolean: non-zero is True, no result is False.
    static bool asBool(const QVariant &result);

private:
    void writeBack();
    // The caller's variable behind each by-reference argument, by argument index.
    using Target = std::variant<qint32 *, bool *, QString *, EnrollData *>;
    static constexpr int MaxArguments = 16; // the longest call passes 13
    void addTarget(Target target);
    Terminals::Arguments m_args;
    std::array<std::pair<qsizetype, Target>, MaxArguments> m_back;
    int m_backCount = 0;
};

} // namespace Detail
} // namespace ReaderHub
