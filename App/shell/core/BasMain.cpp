#include "BasMain.h"
#include "Clock.h"
#include "Db.h"

namespace BasMain {

Db::Recordset SharedRecordset;
QTreeWidgetItem *SharedListItem = nullptr;

bool AddHistory(int employeeId, const QDate &, int historyTypeId, const QString &note, QString *error)
{
    const Db::Result r = Db::exec(Db::SqlText(QStringLiteral("INSERT INTO EmployeeHistory (EmployeeID, Date, UserID, Note, HistoryTypeID) "
                                                             "VALUES (?, ?, ?, ?, ?)"),
                                              {employeeId, appClock().today(), BasSecurity::CurrentUserID, note, historyTypeId}));
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

QString SqlDate(const QDate &v)
{
    return QStringLiteral("'%1-%2-%3'").arg(v.year()).arg(v.month()).arg(v.day());
}

QString LangText(const QString &portuguese, const QString &english)
{
    return CurrentLanguageID == 0 ? portuguese : english;
}

} // namespace BasMain
