#include "ListFilters.h"
#include "BasSecurity.h"

namespace ListFilters {

namespace {
const QString UserBranches = QStringLiteral("( select pontoid from user_ponto where userid = ? )");
} // namespace

Db::SqlText BranchCondition(BranchColumns columns, int branchTag)
{
    const bool all = branchTag == AllSitesTag;
    if (columns == BranchColumns::Employee)
        return all ? Db::SqlText(QStringLiteral(" PontoID IN ") + UserBranches, {BasSecurity::CurrentUserID})
                   : Db::SqlText(QStringLiteral(" PontoID = ?"), {branchTag});
    if (all)
        return Db::SqlText(QStringLiteral(" ( FromPontoID IN ") + UserBranches + QStringLiteral(" OR ToPontoID IN ") +
                               UserBranches + QStringLiteral(")"),
                           {BasSecurity::CurrentUserID, BasSecurity::CurrentUserID});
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

} // namespace ListFilters
