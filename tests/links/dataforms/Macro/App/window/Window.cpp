// A window that reads for itself in one of the forms: the check must name the line.
#include "Db.h"

#define DATA Db

bool readNames(Db::Recordset &rs)
{
    return DATA::query(Db::SqlText("names"), rs);
}
