// A window that reads by the function's bare name, found in Db through the type of its
// arguments: the check must name the line.
#include "Db.h"

bool readNames(Db::Recordset &rs)
{
    return query(Db::SqlText("names"), rs);
}
