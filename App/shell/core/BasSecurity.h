#pragma once

#include "BasGlobals.h"
#include "Rights.h"

#include <QList>
#include <QString>

// The operator's login and rights (his values are in BasGlobals.h).
namespace BasSecurity {

// Checks the name (without regard to case, folded as the search folds) and the password (exactly,
// against its hash). On a match sets the operator's values and CurrentLanguageID and loads his
// rights. A name holding a control character (TypedText::refused) is refused as an unknown one,
// before any statement. What was typed is never shown or logged.
bool Login(const QString &name, const QString &password);
// Writes Active 0 and an empty AtPC for the operator; the values stay as they are.
bool Logout();
void LoadRights();
bool HasRight(Right right);

// The check that every write a right guards makes first, whoever calls it (a window, a command, a
// test): true when the operator holds the right; otherwise error (when given) takes
// PermissionDeniedText(), the failure log gets one line naming the right under context (the
// window or operation refused), and the answer is false.
bool requireRight(Right right, QString *error = nullptr, const QString &context = QStringLiteral("security"));
// The same for what only an administrator (user 1 or an operator marked so) may do.
bool requireAdministrator(QString *error = nullptr, const QString &context = QStringLiteral("security"));

// The shortest password an operator may choose, in characters without the blanks around them
// (Db::Passwords::MinLength), and whether a typed one is that long (Db::Passwords::longEnough).
int PasswordMinLength();
bool PasswordLongEnough(const QString &password);

// Stores a new password of the logged-in operator, kept as typed but only as its hash. Refuses a
// password that is not long enough (PasswordLongEnough) without writing. A failing write
// shows the data layer's failure texts. False when nothing changed (also when the operator is
// no longer in the table).
bool ChangePassword(const QString &newPassword);

// What an administration window says to an operator without its right, in the edition's words.
QString PermissionDeniedText();

// What a text box says when it refuses a control character (TextGuard.h), in the edition's words.
QString ControlCharacterText();

// Forgets the operator (tests and a new login).
void ResetLoginState();

} // namespace BasSecurity
