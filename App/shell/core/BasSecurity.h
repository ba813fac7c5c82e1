#pragma once

#include "BasGlobals.h"

#include <QList>
#include <QString>

// The operator's login and rights (his values are in BasGlobals.h).
namespace BasSecurity {

// Checks the name (without regard to case) and the password (exactly, against its hash). On a
// match sets the operator's values and CurrentLanguageID and loads his rights.
bool Login(const QString &name, const QString &password);
// Writes Active 0 and an empty AtPC for the operator; the values stay as they are.
bool Logout();
void LoadRights();
bool HasRight(int operationId);

// Forgets the operator (tests and a new login).
void ResetLoginState();

} // namespace BasSecurity
