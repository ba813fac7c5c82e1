#pragma once

#include "EnvGuard.h"

#include <ctime>
#include <optional>

// The process's local time zone, as a workstation set to it has it, for the life of a scope: TZ
// set and the C library told, then both put back.
class ZoneGuard {
public:
    explicit ZoneGuard(const char *zone)
    {
        m_tz.emplace("TZ", QByteArray(zone));
        tzset();
    }
    ~ZoneGuard()
    {
        m_tz.reset();
        tzset();
    }
    ZoneGuard(const ZoneGuard &) = delete;
    ZoneGuard &operator=(const ZoneGuard &) = delete;

private:
    std::optional<EnvGuard> m_tz;
};
