// A window that reads for itself in one of the forms: the check must name the line.
#include "Db.h"

namespace Db {
bool readNames(Recordset &rs)
{
    return query(SqlText("names"), rs);
}
} // namespace Db
