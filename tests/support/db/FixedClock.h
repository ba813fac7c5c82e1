#pragma once

#include "Clock.h"

// A clock that stands still at a chosen moment; installs itself while it lives.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) { setAppClock(this); }
    ~FixedClock() override { setAppClock(nullptr); }
    void set(QDateTime at) { m_at = std::move(at); }
    QDate today() const override { return m_at.date(); }
    QDateTime now() const override { return m_at; }

private:
    QDateTime m_at;
};
