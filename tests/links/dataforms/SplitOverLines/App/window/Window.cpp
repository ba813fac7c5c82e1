// A window that reads for itself in one of the forms: the check must name the line.
#include "Db.h"

bool readNames(Db::Recordset &rs)
{
    return Db
        ::
        query(Db::SqlText("names"), rs);
}
