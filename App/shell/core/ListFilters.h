#pragma once

#include "Recordset.h"
#include "SqlText.h"

// The branch conditions of the list windows and of the search box, built in one place, and the
// read of a child list under its condition. The operator's number and the branch number travel as
// bound values.
namespace ListFilters {

// The branch button's tag for all of the operator's branches.
inline constexpr int AllSitesTag = 1000;

// Which branch columns a list's rows have: an employee's branch (PontoID), or the two branches
// of a transfer (FromPontoID, ToPontoID; either one counts).
enum class BranchColumns { Employee, Transfer };

// The condition alone, after a WHERE or an AND: the rows of one branch, or of every branch of the
// logged-in operator for AllSitesTag.
//   " PontoID IN ( select pontoid from user_ponto where userid = ? )"   " PontoID = ?"
//   " ( FromPontoID IN (...) OR ToPontoID IN (...))"                      " ( FromPontoID = ? OR ToPontoID = ? )"
Db::SqlText BranchCondition(BranchColumns columns, int branchTag);
// The same as a whole clause: " WHERE" and the condition.
Db::SqlText BranchFilter(BranchColumns columns, int branchTag);

// " WHERE PontoID IN ( select pontoid from user_ponto where userid = ? )"
Db::SqlText UserSitesFilter();
// The branches of one operator, to follow an IN: "( select pontoid from user_ponto where userid = ? )".
Db::SqlText UserSites(int userId);
// The operator's branches, by number: ID, Name.
Db::SqlText UserBranchesQuery(int userId);
// One number, 1 when branch pontoId is one of the operator's branches and 0 when it is not.
Db::SqlText UserHasSiteQuery(int userId, int pontoId);
// " WHERE PontoID = ?"
Db::SqlText SiteFilter(int pontoId);
// The transfers list: a transfer from or to one of the operator's branches, or of one branch.
Db::SqlText TransferSitesFilter();
Db::SqlText TransferSiteFilter(int pontoId);

// A child list's rows: every column of the view (a name fixed by the window, never typed) under
// the clause, in ID order. False with the engine's text in error when they cannot be read.
bool ReadList(const QString &view, const Db::SqlText &clause, Db::Recordset &rs, QString *error);

} // namespace ListFilters
