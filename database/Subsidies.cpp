/*
 * Deletes the Subsido row with the given ID through exec, copying any failure's reason into error.
 */
#include "Subsidies.h"
#include "Db.h"

namespace Db::Procedures {

bool UP_Delete_Subsido(int id, QString *error)
{
    const Result r = exec(SqlText(QStringLiteral("DELETE FROM Subsido WHERE ID = ?"), {id}));
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace Db::Procedures
