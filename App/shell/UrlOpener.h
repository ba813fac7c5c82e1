#pragma once

#include <QUrl>
#include <functional>

// Opens a file or a link with the desktop's program for it (help page, mail program); tests put
// their own in place.
class UrlOpener {
public:
    enum class Outcome {
        Opened,    // a program took the address
        NoProgram, // no program (no browser, no mail program) could be started for it
        Failed,    // the desktop's launcher started but could not open the address
    };
    // Receives the outcome once it is known: at once, or later from the event loop (a launcher
    // that answers after a while); never while open() blocks, for open() never waits.
    using Done = std::function<void(Outcome)>;
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl &url, Done done) = 0;
};

UrlOpener &urlOpener();
void setUrlOpener(UrlOpener *opener); // nullptr restores the desktop's

// The desktop's opener. On a free desktop it starts the launcher (xdg-open, found on PATH) and
// returns at once; the launcher's answer comes through the event loop whenever it comes: ending
// with "no method available" or "action failed" means no program could be started (a busy
// machine may take many seconds to say so), ending well means a program took it, and a launcher
// that goes on running has a program (a browser) running in its place, which may end much later.
// Elsewhere, or without that launcher, Qt's own desktop services decide.
class DesktopOpener : public UrlOpener {
public:
    void open(const QUrl &url, Done done) override;
};
