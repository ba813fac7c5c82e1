#include "ServerObjects.h"
#include "Db.h"

#include <sqlite3.h>

namespace Db::ServerObjects {

void install()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    addSqliteInit([](void *handle) {
        auto *db = static_cast<sqlite3 *>(handle);
        (void)db; // the system's SQL functions are registered here
    });
}

bool afterMigration(int, QString *) { return true; }

} // namespace Db::ServerObjects

namespace Db::Procedures {

bool SetSvrDat(QString *error)
{
    const Result r = exec(QStringLiteral("UPDATE Config SET SvrDate = ") + dialect().currentDate());
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace Db::Procedures
