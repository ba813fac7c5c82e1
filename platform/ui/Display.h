#pragma once

#include <QSize>

namespace BasResolution {

// The workstation's screen: its size and the switch of its display mode. Replaceable in tests.
class Display {
public:
    // Answers of testMode.
    enum ModeTest { ModeCanBeSet = 0, ModeNeedsRestart = 1, ModeNotSupported = -2 };

    virtual ~Display() = default;
    // The screen's size in pixels.
    virtual QSize screenSize() const;
    // Whether the screen can take width x height: ModeCanBeSet, ModeNeedsRestart, or any
    // other value when the display does not support it.
    virtual int testMode(int width, int height);
    // Switches the screen to width x height; false when it was not switched.
    virtual bool applyMode(int width, int height);
    // Restarts the workstation so that a new mode takes effect.
    virtual void restartMachine();
};

// The display in force: the real screen unless a test has set its own.
Display &display();
void setDisplay(Display *d); // nullptr restores the real screen

} // namespace BasResolution
