#include "Edition.h"
#include "Prompter.h"

#include <atomic>

namespace {
std::atomic<Edition> g_edition{Edition::Pelmora};

// A message box that names no title shows the running edition's, in every program and test that
// holds the editions.
[[maybe_unused]] const bool g_titleRegistered = (setDefaultMessageTitle(&appTitle), true);
} // namespace

Edition edition()
{
    return g_edition.load();
}
void setEdition(Edition e)
{
    g_edition.store(e);
}
bool isCorlanth()
{
    return edition() == Edition::Corlanth;
}
QString appTitle()
{
    return isCorlanth() ? QStringLiteral("Corlanth") : QStringLiteral("Pelmora");
}
