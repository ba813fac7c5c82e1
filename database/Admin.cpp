#include "Admin.h"
#include "Db.h"
#include "Passwords.h"

namespace Db::Admin {

bool hasAdministrator()
{
    return scalar(QStringLiteral("SELECT ID FROM ") + dialect().quote(QStringLiteral("User")) + QStringLiteral(" WHERE ID = 1"))
        .isValid();
}

bool createAdministrator(const QString &password, QString *error)
{
    if (!Passwords::longEnough(password)) {
        if (error)
            *error = QStringLiteral("The administrator's password must have at least %1 characters.").arg(Passwords::MinLength);
        return false;
    }
    if (hasAdministrator()) {
        if (error)
            *error = QStringLiteral("The administrator exists already.");
        return false;
    }
    const QString h = Passwords::hash(password);
    if (h.isEmpty()) {
        if (error)
            *error = QStringLiteral("The password could not be hashed.");
        return false;
    }
    Transaction tx;
    Result r = exec(SqlText(QStringLiteral("INSERT INTO ") + dialect().quote(QStringLiteral("User")) +
                                QStringLiteral(" (ID, Name, Pass, IsAdmin, LanguageID, Active, AtPC, PCIP) "
                                               "VALUES (1, ?, ?, 1, 1, 0, '', '')"),
                            {QStringLiteral("admin"), h}));
    if (r.ok && !resyncIdentity(QStringLiteral("User")))
        r = Result{false, 0, {}, QStringLiteral("Cannot move the operator numbering past 1.")};
    if (r.ok) {
        // The administrator sees every branch there is.
        r = exec(QStringLiteral("INSERT INTO User_Ponto (UserID, PontoID) SELECT 1, ID FROM Ponto"));
    }
    if (!r.ok || !tx.commit()) {
        if (error)
            *error = r.ok ? tx.error() : r.error;
        return false;
    }
    return true;
}

bool ensureReportPath(const QString &folder, QString *error)
{
    // Asked first, so that a database that has its folder is not written (a read-only file stays usable).
    QString readError;
    const QVariant missing =
        scalar(QStringLiteral("SELECT COUNT(*) FROM Config WHERE RptPath IS NULL OR RptPath = ''"), &readError);
    if (!missing.isValid()) {
        if (error)
            *error = readError;
        return false;
    }
    if (missing.toInt() == 0)
        return true;
    const Result r =
        exec(SqlText(QStringLiteral("UPDATE Config SET RptPath = ? WHERE RptPath IS NULL OR RptPath = ''"), {folder}));
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace Db::Admin
