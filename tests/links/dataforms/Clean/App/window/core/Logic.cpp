// A core reads: the check must pass it.
#include "Db.h"

bool readNames(Db::Recordset &rs)
{
    return Db::query(Db::SqlText("names"), rs);
}
