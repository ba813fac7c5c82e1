/*
 * Logs an operator in by reading the User rows whose folded name matches and checking the password
 * against each row's stored hash, then fills the shared operator values in BasGlobals and loads
 * his rights. HasRight loads the rights itself while they are not loaded, so a failed load is
 * tried again at the next check. requireRight and requireAdministrator wrap these checks with a
 * failure-log line and the permission text. Logout and ChangePassword write to the row of
 * CurrentUserID, so they depend on an earlier successful Login.
 */
#include "BasSecurity.h"
#include "BasData.h"
#include "Db.h"
#include "Edition.h"
#include "FailureLog.h"
#include "Passwords.h"
#include "Prompter.h"
#include "TextChoice.h"
#include "TypedText.h"

namespace BasSecurity {

namespace {

// The same box answers an unknown name, a wrong password and a refused name, so it never tells
// which of them failed.
void refuseLogin()
{
    MsgBox(chooseText({.pelmora = "Invalid user.\nPemission denied.", .corlanth = "Usuário Inválido.\nAcesso negado."}),
           MsgIcon::Critical, MsgButtons::Ok,
           appTitle() + chooseText({.pelmora = " - System security", .corlanth = " - Sistema de Segurança"}));
}

} // namespace

bool Login(const QString &name, const QString &password)
{
    // A control character (a NUL pasted into the name) never reaches a statement: one engine's
    // driver would cut the text there, and its error would quote what was typed.
    if (TypedText::refused(name, false)) {
        Log::failure(QStringLiteral("security"), QStringLiteral("refused login: the name typed holds a control character"));
        refuseLogin();
        return false;
    }
    Recordset rs;
    // The name is matched with the case folding of the search and of the names' unique index:
    // "JOSÉ CONCEIÇÃO" is "José Conceição" on both engines.
    const Db::Dialect &d = Db::dialect();
    const SqlText sql(QStringLiteral("SELECT * FROM ") + d.quote(QStringLiteral("User")) + QStringLiteral(" WHERE ") +
                          d.foldCase(QStringLiteral("Name")) + QStringLiteral(" = ") + d.foldCase(QStringLiteral("?")) +
                          QStringLiteral(" ORDER BY ID"),
                      {name});
    // A failed read gives false without the refusal box and leaves the operator's values
    // unchanged.
    if (!BasData::OpenRecordset(rs, sql))
        return false;
    int match = -1;
    // Several rows may fold to the same name; the first in ID order whose hash accepts the
    // password wins. For example, IDs 3 and 7 both fold to "ana" and the password fits the hash of
    // 7: match becomes 1, the row index of ID 7.
    for (int r = 0; r < rs.rowCount() && match < 0; ++r)
        if (Db::Passwords::verify(rs.value(r, QStringLiteral("Pass")).toString(), password))
            match = r;
    if (match < 0) {
        // The typed name is not logged: it may be anything, a password typed in the wrong box too.
        // A name that is an operator's is logged as that operator's number and stored name.
        Log::failure(QStringLiteral("security"), rs.isEmpty()
                                                     ? QStringLiteral("refused login: the name typed is no operator's")
                                                     : QStringLiteral("refused login for operator %1 (\"%2\"): wrong password")
                                                           .arg(rs.value(0, QStringLiteral("ID")).toString(),
                                                                rs.value(0, QStringLiteral("Name")).toString()));
        refuseLogin();
        return false;
    }
    // The values are set only after a match, so a refused login leaves the previous operator's
    // values as they were.
    const int id = rs.value(match, QStringLiteral("ID")).toInt();
    // Operator 1 is an administrator whatever his IsAdmin column holds.
    CurrentUserIsAdmin = id == 1 || rs.value(match, QStringLiteral("IsAdmin")).toInt() != 0;
    CurrentUserName = rs.value(match, QStringLiteral("Name")).toString();
    CurrentUserID = id;
    BasMain::CurrentLanguageID = rs.value(match, QStringLiteral("LanguageID")).toInt();
    // Rights are read last, for the CurrentUserID just set.
    LoadRights();
    return true;
}

bool Logout()
{
    return BasData::ExecuteSql(SqlText(QStringLiteral("UPDATE ") + Db::dialect().quote(QStringLiteral("User")) +
                                           QStringLiteral(" SET Active = 0, AtPC = '' WHERE ID = ?"),
                                       {CurrentUserID}));
}

void LoadRights()
{
    // Cleared first, so a failed read leaves no rights and UserRightsLoaded false, and HasRight
    // tries the read again.
    UserRights.clear();
    UserRightsLoaded = false;
    Recordset rs;
    if (!BasData::OpenRecordset(
            rs, SqlText(QStringLiteral("SELECT OperationID FROM User_Operation WHERE UserID = ? ORDER BY OperationID"),
                        {CurrentUserID})))
        return;
    for (int r = 0; r < rs.rowCount(); ++r)
        UserRights << rs.value(r, 0).toInt();
    UserRightsLoaded = true;
}

bool HasRight(Right right)
{
    // After a failed load the list stays empty, so every answer is false until a read succeeds.
    if (!UserRightsLoaded)
        LoadRights();
    return UserRights.contains(int(right));
}

bool requireRight(Right right, QString *error, const QString &context)
{
    if (HasRight(right))
        return true;
    // The right is logged by its number, the enum's int value.
    Log::failure(context, QStringLiteral("the operator holds no right %1").arg(QString::number(int(right))));
    if (error)
        *error = PermissionDeniedText();
    return false;
}

bool requireAdministrator(QString *error, const QString &context)
{
    if (CurrentUserIsAdmin)
        return true;
    Log::failure(context, QStringLiteral("operator %1 is not an administrator").arg(QString::number(CurrentUserID)));
    if (error)
        *error = PermissionDeniedText();
    return false;
}

int PasswordMinLength()
{
    return Db::Passwords::MinLength;
}

bool PasswordLongEnough(const QString &password)
{
    return Db::Passwords::longEnough(password);
}

bool ChangePassword(const QString &newPassword)
{
    // A short password is refused without a message and without a write.
    if (!PasswordLongEnough(newPassword))
        return false;
    const QString hash = Db::Passwords::hash(newPassword);
    // An empty hash is taken as a failure, so no password is written.
    if (hash.isEmpty()) {
        Log::failure(QStringLiteral("security"), QStringLiteral("the new password could not be hashed"));
        return false;
    }
    // rows receives the affected row count: 1 means the operator's row was changed, and 0 means
    // his row is gone, which gives false.
    int rows = 0;
    return BasData::ExecuteSql({SqlText(QStringLiteral("UPDATE ") + Db::dialect().quote(QStringLiteral("User")) +
                                            QStringLiteral(" SET Pass = ? WHERE ID = ?"),
                                        {hash, CurrentUserID})},
                               rows, false) &&
           rows == 1;
}

void ResetLoginState()
{
    // The same start values as in BasGlobals.cpp, language 0 included.
    CurrentUserID = 0;
    CurrentUserName.clear();
    CurrentUserIsAdmin = false;
    UserRights.clear();
    UserRightsLoaded = false;
    BasMain::CurrentLanguageID = 0;
}

QString PermissionDeniedText()
{
    return chooseText({.pelmora = "Permission denied", .corlanth = "Permissão negada"});
}

QString ControlCharacterText()
{
    return chooseText({.pelmora = "A control character (pasted with the text, perhaps) cannot go into this box; it was "
                                  "not taken.",
                       .corlanth = "Um carácter de controlo (colado com o texto, talvez) não pode entrar nesta caixa; não "
                                   "foi aceite."});
}

} // namespace BasSecurity
