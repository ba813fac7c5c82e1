#pragma once

#include "Corvane.h"
#include "CorvaneDispatch.h"
#include "FakeControl.h"

#include <gtest/gtest.h>

// A catalogue of serial ports: the numbers listed are free, the others absent.
class FakePorts : public ReaderHub::PortCatalogue {
public:
    explicit FakePorts(QList<int> free = {}) : m_free(std::move(free)) {}
    bool probe(int n) override
    {
        ++probes;
        return m_free.contains(n);
    }
    int probes = 0;

private:
    QList<int> m_free;
};

// A control over six fake terminal controls on a fresh thread state, with the placeholder box,
// the change notice and the clock recorded; traces start empty.
class CorvaneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReaderHub::Corvane::resetSharedState();
        c = make();
    }
    void TearDown() override { ReaderHub::Corvane::resetSharedState(); }

    std::unique_ptr<ReaderHub::Corvane> make()
    {
        ReaderHub::CorvaneHooks h;
        h.placeholder = [this] { ++placeholders; };
        h.changed = [this](const QString &name) { notices << name; };
        h.clock = [] { return QDateTime(QDate(2024, 6, 20), QTime(8, 30)); };
        h.ports = ports;
        auto control = std::make_unique<ReaderHub::Corvane>(fakes.registry, h);
        control->InitProperties();
        fakes.clearTraces();
        return control;
    }
    // Assigns the kind as a host does and forgets what that left behind.
    void useKind(int kind)
    {
        c->setUseingVer(kind);
        notices.clear();
        placeholders = 0;
        fakes.clearTraces();
    }
    FakeControl &fake(int kind) { return *fakes.kind[kind]; }

    FakeKinds fakes;
    std::shared_ptr<FakePorts> ports = std::make_shared<FakePorts>();
    int placeholders = 0;
    QStringList notices;
    std::unique_ptr<ReaderHub::Corvane> c;
};

// Printing QStringList in failures.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}
