#pragma once

#include <QString>

enum class Edition { Pelmora, Corlanth };

// The editions a menu item, a toolbar key ... exists in.
enum class Editions { Both, PelmoraOnly, CorlanthOnly, Neither };
constexpr bool includes(Editions set, Edition e)
{
    return set == Editions::Both || (set != Editions::Neither && (set == Editions::PelmoraOnly) == (e == Edition::Pelmora));
}

// The edition of the running program, set once by each main() (and per test).
Edition edition();
void setEdition(Edition e);
bool isCorlanth();

// The application's title used in message boxes: "Pelmora" or "Corlanth".
QString appTitle();

// Texts that differ by edition are chosen through TextChoice.h.
