/*
 * Serves the test clock that was set, which its caller keeps alive, or else the system clock.
 */
#include "Clock.h"

namespace {
Clock g_systemClock;
const Clock *g_clock = nullptr;
} // namespace

const Clock &appClock()
{
    return g_clock ? *g_clock : g_systemClock;
}
void setAppClock(const Clock *c)
{
    g_clock = c;
}
