/*
 * Holds the program's edition in an atomic, Pelmora until setEdition; isCorlanth and appTitle
 * derive from it.
 */
#include "Edition.h"

#include <atomic>

namespace {
std::atomic<Edition> g_edition{Edition::Pelmora};
}

Edition edition() { return g_edition.load(); }
void setEdition(Edition e) { g_edition.store(e); }
bool isCorlanth() { return edition() == Edition::Corlanth; }
QString appTitle() { return isCorlanth() ? QStringLiteral("Corlanth") : QStringLiteral("Pelmora"); }
