#include "UrlOpener.h"

#include <QDesktopServices>

namespace {

class DesktopOpener : public UrlOpener {
public:
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

UrlOpener *g_opener = nullptr;

} // namespace

UrlOpener &urlOpener()
{
    static DesktopOpener desktop;
    return g_opener ? *g_opener : desktop;
}

void setUrlOpener(UrlOpener *opener)
{
    g_opener = opener;
}
