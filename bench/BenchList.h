#pragma once

// What the list benchmarks share: the bare query that each list's opening is measured against.
#include "Db.h"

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

} // namespace Bench
