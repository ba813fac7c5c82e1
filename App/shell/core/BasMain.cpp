/*
 * Writes employee history rows through the shared database helper, stamped with the clock's date
 * and the logged-in operator.
 */
#include "BasMain.h"
#include "Clock.h"
#include "Db.h"

namespace BasMain {

bool AddHistory(int employeeId, const QDate &, int historyTypeId, const QString &note, QString *error)
{
    const Db::Result r =
        Db::exec(Db::SqlText(QStringLiteral("INSERT INTO EmployeeHistory (EmployeeID, Date, UserID, Note, HistoryTypeID) "
                                            "VALUES (?, ?, ?, ?, ?)"),
                             {employeeId, appClock().today(), BasSecurity::CurrentUserID, note, historyTypeId}));
    // error is optional; without it the engine's text is dropped, but the result still reports the
    // failure.
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

} // namespace BasMain
