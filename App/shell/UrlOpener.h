#pragma once

#include <QUrl>

// Opens a file or a link with the desktop's program for it (help page, mail program); tests put
// their own in place.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the desktop could not hand the address to any program.
    virtual bool open(const QUrl &url) = 0;
};

UrlOpener &urlOpener();
void setUrlOpener(UrlOpener *opener); // nullptr restores the desktop's
