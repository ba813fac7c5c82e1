#include "Display.h"
#include "FailureLog.h"

#include <QGuiApplication>
#include <QScreen>

namespace BasResolution {

namespace {
Display g_realDisplay;
Display *g_display = nullptr;
} // namespace

QSize Display::screenSize() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return screen->size() * screen->devicePixelRatio();
}

// The window system decides the screen mode here; a program cannot switch it, so every mode is
// answered as one the display does not support and nothing is ever switched or restarted.
int Display::testMode(int, int)
{
    return ModeNotSupported;
}

bool Display::applyMode(int, int)
{
    return false;
}

void Display::restartMachine()
{
    Log::failure(QStringLiteral("display"),
                 QStringLiteral("the workstation is not restarted by the program; restart it to use the new screen mode"));
}

Display &display()
{
    return g_display ? *g_display : g_realDisplay;
}
void setDisplay(Display *d)
{
    g_display = d;
}

} // namespace BasResolution
