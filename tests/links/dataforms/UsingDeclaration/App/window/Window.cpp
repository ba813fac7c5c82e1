// A window that reads for itself in one of the forms: the check must name the line.
#include "Db.h"

using Db::query;

bool readNames(Db::Recordset &rs)
{
    return query(Db::SqlText("names"), rs);
}
