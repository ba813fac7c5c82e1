#pragma once

#include "Veltrix.h"

#include <QString>

namespace Veltrix {

// What the timed message label shows, step by step. `Show` starts an effect; each tick of the
// effect's timer takes the state and gives the next one. The control's timers only call these
// and copy the label's text and visibility from the result.
struct LaeblState {
    enum Timer { None = -1, Manifestation = 0, Gloss = 1, Scroll = 2 };

    Timer running = None; // the timer that runs, at most one
    bool visible = false; // the label's visibility
    QString text;         // the label's text
    // The counters are 32-bit so that a message of any length scrolls by the same rule.
    qint32 ticks = 0;
    qint32 a = 0; // slide-in position
    qint32 b = 0; // step count
    qint32 c = 0; // slide-out position
    qint32 n = 0; // message length
    QString scrollMessage;
    QString scrollText;

    bool operator==(const LaeblState &) const = default;
};

// The milliseconds between ticks of an effect's timer.
VELTRIX_EXPORT int laeblInterval(LaeblState::Timer timer);

// Show: stops any effect and starts the one asked for; a type outside the three stops it only.
VELTRIX_EXPORT LaeblState laeblShow(LaeblState s, const QString &caption, int showType);

// One tick of the running timer; a state without one is returned unchanged.
VELTRIX_EXPORT LaeblState laeblTick(LaeblState s);

} // namespace Veltrix
