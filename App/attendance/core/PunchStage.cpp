/*
 * Keeps one process-wide hook for the PunchStage points: setHook stores it and records in an
 * atomic flag whether it is non-empty, reach calls it only while that flag is set, and name gives
 * each point a fixed text.
 */
#include "PunchStage.h"

#include <atomic>

namespace PunchStage {

namespace {
std::function<void(Point)> g_hook;
std::atomic<bool> g_set{false};
} // namespace

void setHook(std::function<void(Point)> hook)
{
    g_set = false;
    g_hook = std::move(hook);
    g_set = bool(g_hook);
}

void reach(Point point)
{
    if (g_set)
        g_hook(point);
}

const char *name(Point point)
{
    switch (point) {
    case Point::Fetching:
        return "fetching";
    case Point::Keeping:
        return "keeping";
    case Point::GivenBack:
        return "given-back";
    case Point::Writing:
        return "writing";
    case Point::Committed:
        return "committed";
    case Point::KeptAside:
        return "kept-aside";
    }
    // A value outside the enum gives an empty text.
    return "";
}

} // namespace PunchStage
