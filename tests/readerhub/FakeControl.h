#pragma once

#include "ControlRegistry.h"
#include "CorvaneIdentity.h"
#include "TerminalControl.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

// A terminal control that answers from a script and writes every call into a trace line:
// "10(&1,&False)" for a call of number 10 with two by-reference arguments, "get2", "put1=5" (a
// put by reference: "put1=&5"), "OpenCommPort(&3)" for a call by name. Unscripted calls answer
// True (properties 0); a scripted failure throws its DispatchError.
class FakeControl : public Terminals::TerminalControl {
public:
    explicit FakeControl(QString progId) : m_progId(std::move(progId)) {}

    QString progId() const override { return m_progId; }

    QVariant invoke(qint32 dispid, Terminals::Arguments &args) override { return answer(QString::number(dispid), dispid, args); }
    QVariant invokeByName(const QString &name, Terminals::Arguments &args) override { return answer(name, -1, args); }
    QVariant getProperty(qint32 dispid) override
    {
        trace << QStringLiteral("get%1").arg(dispid);
        return properties.value(dispid, qint32(0));
    }
    void putProperty(qint32 dispid, const Terminals::Argument &value) override
    {
        trace << QStringLiteral("put%1=%2%3").arg(dispid).arg(value.byRef ? "&" : "", text(value.value));
        properties[dispid] = value.value;
    }

    static QString text(const QVariant &v)
    {
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (v.metaType() == QMetaType::fromType<Terminals::EnrollData>())
            return QStringLiteral("<data>");
        if (v.typeId() == QMetaType::QDateTime)
            return QStringLiteral("<date>");
        if (v.typeId() == QMetaType::QString)
            return QLatin1Char('"') + v.toString() + QLatin1Char('"');
        return v.toString();
    }

    // What a number answers: a fixed value, or a function that may write into the arguments.
    QHash<QString, std::function<QVariant(Terminals::Arguments &)>> script;
    void answerWith(qint32 dispid, QVariant v)
    {
        script[QString::number(dispid)] = [v](Terminals::Arguments &) { return v; };
    }
    void fail(const QString &member, Terminals::DispatchError e)
    {
        script[member] = [e](Terminals::Arguments &) -> QVariant { throw e; };
    }

    QStringList trace;
    bool tracing = true;
    QHash<qint32, QVariant> properties;

private:
    QVariant answer(const QString &member, qint32, Terminals::Arguments &args)
    {
        QStringList parts;
        for (const auto &a : args)
            parts << (a.byRef ? QStringLiteral("&") : QString()) + text(a.value);
        if (tracing)
            trace << member + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
        if (auto it = script.find(member); it != script.end())
            return (*it)(args);
        return true;
    }

    QString m_progId;
};

// Six fake controls, one per kind, served by a registry: surface controls 1, 2, 4, 5, 6 and a
// control for kind 3 that a test hands to m_FPKeeper3 itself.
struct FakeKinds {
    std::shared_ptr<FakeControl> kind[7];
    Terminals::ControlRegistry registry;

    FakeKinds()
    {
        for (int k = 1; k <= 6; ++k) {
            const QString progId = QString::fromLatin1(ReaderHub::Identity::KindProgIds[k]);
            kind[k] = std::make_shared<FakeControl>(progId);
            auto control = kind[k];
            registry.add(progId, [control] { return control; });
        }
    }
    void clearTraces()
    {
        for (int k = 1; k <= 6; ++k)
            kind[k]->trace.clear();
    }
    // Every kind's trace, "k: line; line" for the kinds that were called.
    QStringList traces() const
    {
        QStringList out;
        for (int k = 1; k <= 6; ++k)
            if (!kind[k]->trace.isEmpty())
                out << QStringLiteral("%1: %2").arg(k).arg(kind[k]->trace.join(QStringLiteral("; ")));
        return out;
    }
};
