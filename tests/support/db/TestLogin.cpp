/*
 * Puts the operator a test works as into the database and into the program's login state. store
 * looks each row up with a plain COUNT(*) and inserts it only when missing, first the User row and
 * then each User_Ponto row. A failed query or statement adds a GoogleTest failure and makes store
 * return false at once. logIn only sets the BasSecurity globals, and logInAs runs logIn only after
 * store has succeeded.
 */
#include "TestLogin.h"
#include "BasSecurity.h"
#include "Db.h"
#include "Dialect.h"

#include <gtest/gtest.h>

namespace TestLogin {

namespace {

// The failure is non-fatal and names the statement, so the caller can stop and return false while
// the test carries on.
bool run(const Db::SqlText &sql)
{
    const Db::Result r = Db::exec(sql);
    if (!r.ok)
        ADD_FAILURE() << qPrintable(sql.text) << ": " << qPrintable(r.error);
    return r.ok;
}

} // namespace

bool store(const Operator &op)
{
    QString error;
    // An invalid result means the query itself failed, and error holds why; a valid 0 only means
    // the row is absent.
    const QVariant known =
        Db::scalar(Db::SqlText(QStringLiteral("SELECT COUNT(*) FROM ") + Db::dialect().quote(QStringLiteral("User")) +
                                   QStringLiteral(" WHERE ID = ?"),
                               {op.id}),
                   &error);
    if (!known.isValid()) {
        ADD_FAILURE() << "operator " << op.id << ": " << qPrintable(error);
        return false;
    }
    // A blank or spaces-only name with id 7 becomes "operator7".
    const QString name = op.name.trimmed().isEmpty() ? QStringLiteral("operator%1").arg(op.id) : op.name.trimmed();
    // Inserts only when the count is 0, so storing the same operator twice is harmless: the
    // existing row keeps its name and password.
    if (known.toInt() == 0 && !run(Db::SqlText(QStringLiteral("INSERT INTO ") + Db::dialect().quote(QStringLiteral("User")) +
                                                   QStringLiteral(" (ID, Name, Pass) VALUES (?, ?, 'x')"),
                                               {op.id, name})))
        return false;
    for (int branch : op.branches) {
        // Asked plainly, not through the operator's-branches query that the tests check.
        const QVariant held = Db::scalar(
            Db::SqlText(QStringLiteral("SELECT COUNT(*) FROM User_Ponto WHERE UserID = ? AND PontoID = ?"), {op.id, branch}),
            &error);
        if (!held.isValid()) {
            ADD_FAILURE() << "branch " << branch << " of operator " << op.id << ": " << qPrintable(error);
            return false;
        }
        // Same rule per branch: a pair already held is skipped, so duplicates in branches insert
        // once.
        if (held.toInt() == 0 &&
            !run(Db::SqlText(QStringLiteral("INSERT INTO User_Ponto (UserID, PontoID) VALUES (?, ?)"), {op.id, branch})))
            return false;
    }
    return true;
}

void logIn(const Operator &op)
{
    // No database is read here, so the rights given need not match any stored row.
    BasSecurity::CurrentUserID = op.id;
    BasSecurity::CurrentUserName = op.name;
    BasSecurity::CurrentUserIsAdmin = op.admin;
    BasSecurity::UserRights = op.rights;
    BasSecurity::UserRightsLoaded = true;
}

bool logInAs(const Operator &op)
{
    if (!store(op))
        return false;
    logIn(op);
    return true;
}

} // namespace TestLogin
