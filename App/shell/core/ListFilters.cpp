/*
 * Builds the SQL text that limits the list windows to branches, always with the numbers bound
 * rather than written into the text. UserSites is the subquery of one operator's branches and is
 * reused by the branch queries and the conditions. BranchCondition chooses between one branch and
 * all of the logged-in operator's branches, for employee or transfer columns. BranchFilter puts "
 * WHERE" in front of that condition, and the named filters call it with fixed arguments. ReadList
 * appends a clause to a full read of a view.
 */
#include "ListFilters.h"
#include "BasSecurity.h"
#include "Db.h"

namespace ListFilters {

Db::SqlText UserSites(int userId)
{
    return Db::SqlText(QStringLiteral("( select pontoid from user_ponto where userid = ? )"), {userId});
}

Db::SqlText UserBranchesQuery(int userId)
{
    return QStringLiteral("SELECT ID, Name FROM Ponto WHERE ID IN ") + UserSites(userId) + QStringLiteral(" ORDER BY ID");
}

Db::SqlText UserHasSiteQuery(int userId, int pontoId)
{
    // User_Ponto's branch refers to Ponto and (operator, branch) is its key: the count is 1 or 0.
    return Db::SqlText(QStringLiteral("SELECT COUNT(*) FROM Ponto WHERE ID = ? AND ID IN "), {pontoId}) + UserSites(userId);
}

Db::SqlText BranchCondition(BranchColumns columns, int branchTag)
{
    // AllSitesTag (1000) is compared before anything else, so a real branch with that number could
    // never be picked on its own.
    const bool all = branchTag == AllSitesTag;
    // The all-branches case reads BasSecurity::CurrentUserID when the call is made, so a clause
    // built before the login carries whatever number it held then.
    if (columns == BranchColumns::Employee)
        return all ? QStringLiteral(" PontoID IN ") + UserSites(BasSecurity::CurrentUserID)
                   : Db::SqlText(QStringLiteral(" PontoID = ?"), {branchTag});
    // Each UserSites call brings its own placeholder, so the transfer clause binds the operator's
    // number twice, once for each IN.
    if (all)
        return QStringLiteral(" ( FromPontoID IN ") + UserSites(BasSecurity::CurrentUserID) +
               QStringLiteral(" OR ToPontoID IN ") + UserSites(BasSecurity::CurrentUserID) + QStringLiteral(")");
    // One branchTag fills both placeholders; for tag 3 this gives " ( FromPontoID = ? OR ToPontoID
    // = ? )" with {3, 3}.
    return Db::SqlText(QStringLiteral(" ( FromPontoID = ? OR ToPontoID = ? )"), {branchTag, branchTag});
}

Db::SqlText BranchFilter(BranchColumns columns, int branchTag)
{
    return Db::SqlText(QStringLiteral(" WHERE")) + BranchCondition(columns, branchTag);
}

Db::SqlText UserSitesFilter()
{
    return BranchFilter(BranchColumns::Employee, AllSitesTag);
}

Db::SqlText SiteFilter(int pontoId)
{
    return BranchFilter(BranchColumns::Employee, pontoId);
}

Db::SqlText TransferSitesFilter()
{
    return BranchFilter(BranchColumns::Transfer, AllSitesTag);
}

Db::SqlText TransferSiteFilter(int pontoId)
{
    return BranchFilter(BranchColumns::Transfer, pontoId);
}

bool ReadList(const QString &view, const Db::SqlText &clause, Db::Recordset &rs, QString *error)
{
    // The clause brings its own leading space (BranchFilter's text starts with " WHERE"), so it
    // joins the view name directly. ORDER BY comes after the clause, so the clause must not carry
    // an ORDER BY of its own.
    return Db::query(Db::SqlText(QStringLiteral("SELECT * FROM ") + view) + clause + QStringLiteral(" ORDER BY ID"), rs, error);
}

} // namespace ListFilters
