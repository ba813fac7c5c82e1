#include "ListFilters.h"
#include "BasSecurity.h"

namespace ListFilters {

Db::SqlText UserSitesFilter()
{
    return Db::SqlText(QStringLiteral(" WHERE PontoID IN ( select pontoid from user_ponto where userid = ? )"),
                       {BasSecurity::CurrentUserID});
}

Db::SqlText SiteFilter(int pontoId)
{
    return Db::SqlText(QStringLiteral(" WHERE PontoID = ?"), {pontoId});
}

Db::SqlText TransferSitesFilter()
{
    return Db::SqlText(QStringLiteral("  WHERE ( FromPontoID IN ( select pontoid from user_ponto where userid = ? )"
                                      " OR ToPontoID IN ( select pontoid from user_ponto where userid = ? ))"),
                       {BasSecurity::CurrentUserID, BasSecurity::CurrentUserID});
}

Db::SqlText TransferSiteFilter(int pontoId)
{
    return Db::SqlText(QStringLiteral(" WHERE ( FromPontoID = ? OR ToPontoID = ? )"), {pontoId, pontoId});
}

} // namespace ListFilters
