#include "LaeblTicker.h"

namespace Veltrix {

int laeblInterval(LaeblState::Timer timer)
{
    return timer == LaeblState::Scroll ? 100 : 200;
}

LaeblState laeblShow(LaeblState s, const QString &caption, int showType)
{
    s.running = LaeblState::None;
    s.ticks = 0;
    switch (showType) {
    case ShowType::Manifestation:
        s.text = caption;
        s.visible = true;
        s.running = LaeblState::Manifestation;
        break;
    case ShowType::Gloss:
        s.text = caption; // the visibility stays as it is: the first tick inverts it
        s.running = LaeblState::Gloss;
        break;
    case ShowType::Scroll:
        s.a = s.b = s.c = 1;
        s.visible = true;
        s.scrollMessage = caption;
        s.n = qint32(caption.size());
        s.scrollText = QString(s.n, QLatin1Char(' ')) + caption;
        s.running = LaeblState::Scroll; // the text changes at the first tick
        break;
    default:
        break; // only the colour changes, which the control applies itself
    }
    return s;
}

LaeblState laeblTick(LaeblState s)
{
    switch (s.running) {
    case LaeblState::Manifestation:
        if (s.ticks > 15) {
            s.running = LaeblState::None;
            s.visible = false;
        }
        ++s.ticks;
        break;
    case LaeblState::Gloss:
        s.visible = s.ticks < 3 ? !s.visible : true;
        if (s.ticks > 15) {
            s.visible = false;
            s.running = LaeblState::None;
        }
        ++s.ticks;
        break;
    case LaeblState::Scroll:
        if (s.ticks > 3 * qint64(s.n)) {
            s.running = LaeblState::None;
            s.visible = false;
        }
        // Positions are 1-based; past the end the text is shorter or empty.
        if (s.a < s.n + 2)
            s.text = s.scrollText.mid(s.a - 1, s.n);
        if (s.b > 2 * qint64(s.n)) {
            s.text = s.scrollMessage.mid(s.c, s.n);
            ++s.c;
        }
        ++s.a;
        ++s.b;
        ++s.ticks;
        break;
    case LaeblState::None:
        break;
    }
    return s;
}

} // namespace Veltrix
