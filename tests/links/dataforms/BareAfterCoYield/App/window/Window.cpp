// A window that calls scalar by its bare name, found in Db through its arguments' types: the check
// must name the line.
#include "Db.h"

Task run(const Db::SqlText &sql, Db::Recordset &rs, bool ok, int n)
{
    co_yield scalar(sql).toInt();
}
