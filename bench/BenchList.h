#pragma once

// What the list benchmarks share: the bare query that each list's opening is measured against,
// and the administrator seeing every branch in the lists.
#include "Db.h"
#include "ListFilters.h"

#include <QString>
#include <functional>

namespace Bench {

// A round's step that runs a list's bare query into a Recordset and keeps its row count, the
// figure the list's opening is checked against.
inline std::function<bool()> bareQuery(const Db::SqlText &sql, int &rows, QString &error)
{
    return [&sql, &rows, &error] {
        Db::Recordset rs;
        if (!Db::query(sql, rs, &error))
            return false;
        rows = rs.rowCount();
        return true;
    };
}

// Gives operator 1 every branch it does not hold yet, so that the lists show all rows.
inline bool giveEveryBranchToOperatorOne(QString *error)
{
    const Db::Result r =
        Db::exec(QStringLiteral("INSERT INTO User_Ponto (UserID, PontoID) SELECT 1, ID FROM Ponto WHERE ID NOT IN ") +
                 ListFilters::UserSites(1));
    if (!r.ok)
        *error = r.error;
    return r.ok;
}

} // namespace Bench
