// A window that calls queryForWrite by its bare name, found in Db through its arguments' types: the check
// must name the line.
#include "Db.h"

bool run(const Db::SqlText &sql, Db::Recordset &rs, bool ok)
{
    return ok && queryForWrite(sql, rs);
}
