#pragma once

#include <QUrl>

// Opens a file or a link with the desktop's program for it (help page, mail program); tests put
// their own in place.
class UrlOpener {
public:
    enum class Outcome {
        Opened,    // a program took the address
        NoProgram, // no program (no browser, no mail program) could be started for it
        Failed,    // the desktop's launcher started but could not open the address
    };
    virtual ~UrlOpener() = default;
    virtual Outcome open(const QUrl &url) = 0;
};

UrlOpener &urlOpener();
void setUrlOpener(UrlOpener *opener); // nullptr restores the desktop's

// The desktop's opener. On a free desktop it runs the launcher (xdg-open, found on PATH) and
// waits up to waitMs for its answer: a launcher that ends with "no method available" or
// "action failed" means no program could be started; one still running after that time has
// started a program (a browser that runs in its place) and is left to it. Elsewhere, or without
// that launcher, Qt's own desktop services decide.
class DesktopOpener : public UrlOpener {
public:
    explicit DesktopOpener(int waitMs = 3000) : m_waitMs(waitMs) {}
    Outcome open(const QUrl &url) override;

private:
    int m_waitMs;
};
