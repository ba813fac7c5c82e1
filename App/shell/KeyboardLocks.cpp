#include "KeyboardLocks.h"

#include <QGuiApplication>
#include <dlfcn.h>

KeyboardLocks keyboardLocks()
{
    KeyboardLocks locks;
#if QT_CONFIG(xcb)
    // On X11 the keyboard extension reports the indicator lamps. The library is the one the
    // platform plugin has already loaded; it is looked up at run time so that the programs do
    // not depend on it elsewhere.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return locks;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return locks;
    using IndicatorStateFn = int (*)(Display *, unsigned int, unsigned int *);
    static IndicatorStateFn indicatorState = [] {
        void *lib = dlopen("libX11.so.6", RTLD_LAZY);
        return lib ? reinterpret_cast<IndicatorStateFn>(dlsym(lib, "XkbGetIndicatorState")) : nullptr;
    }();
    if (!indicatorState)
        return locks;
    constexpr unsigned int coreKeyboard = 0x0100;
    unsigned int state = 0;
    if (indicatorState(x11->display(), coreKeyboard, &state) == 0) {
        locks.capsLock = (state & 0x1) != 0;
        locks.numLock = (state & 0x2) != 0;
    }
#endif
    return locks;
}
