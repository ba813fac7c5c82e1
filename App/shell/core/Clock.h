#pragma once

#include <QDate>
#include <QDateTime>

// The workstation's date and time, replaceable in tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const { return QDate::currentDate(); }
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

const Clock &appClock();
void setAppClock(const Clock *c); // nullptr restores the system clock
