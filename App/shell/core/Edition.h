#pragma once

#include <QString>

enum class Edition { Pelmora, Corlanth };

// The edition of the running program, set once by each main() (and per test).
Edition edition();
void setEdition(Edition e);
bool isCorlanth();

// The application's title used in message boxes: "Pelmora" or "Corlanth".
QString appTitle();

// Picks the text of the running edition.
inline QString editionText(const QString &pelmora, const QString &corlanth)
{
    return isCorlanth() ? corlanth : pelmora;
}
