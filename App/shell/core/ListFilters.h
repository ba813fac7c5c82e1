#pragma once

#include "SqlText.h"

// The branch conditions of the list windows. The operator's number and the branch number travel
// as bound values.
namespace ListFilters {

// The branch button's tag for all of the operator's branches.
inline constexpr int AllSitesTag = 1000;

// " WHERE PontoID IN ( select pontoid from user_ponto where userid = ? )"
Db::SqlText UserSitesFilter();
// " WHERE PontoID = ?"
Db::SqlText SiteFilter(int pontoId);
// The transfers list: a transfer from or to one of the operator's branches, or of one branch.
Db::SqlText TransferSitesFilter();
Db::SqlText TransferSiteFilter(int pontoId);

} // namespace ListFilters
