// A window that reads for itself in one of the forms: the check must name the line.
#include "Db.h"

namespace D = Db;

bool readNames(D::Recordset &rs)
{
    return D::query(D::SqlText("names"), rs);
}
