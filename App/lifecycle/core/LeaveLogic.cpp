/*
 * Holds the leave editor's rules and its storage: the date arithmetic of the To field, the mapping
 * from a leave type to its history type and printed template, the reads of leave types and leaves,
 * and the save. save writes the Ferias row and, for the leave types that map to a history type, a
 * history entry, both inside one Db::inTransaction call. A failing history insert therefore makes
 * the whole save report failure. Stored times lose their seconds.
 */
#include "LeaveLogic.h"

#include "BasGlobals.h"
#include "Db.h"
#include "TypedNumber.h"
#include "WallClock.h"

#include <cmath>

namespace Leave {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Keeps only the date, hour and minute. Seconds and milliseconds become zero, so 08:30:59 is
// stored as 08:30.
QDateTime withoutSeconds(const QDateTime &t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

} // namespace

QDate toDateFor(const QDate &from, const QString &days)
{
    // The first day counts as day one. Five days from the 10th gives the 14th, and 2.5 days gives
    // floor(1.5) = 1, the 11th. Zero or 0.5 days gives floor of a negative value, -1, the day
    // before From.
    return from.addDays(qint64(std::floor(TypedNumber::toDouble(days) - 1.0)));
}

int historyTypeFor(int feriaTypeId)
{
    switch (feriaTypeId) {
    case 1:
        return HistLeaveDespensa;
    case 2:
        return HistLeaveFeria;
    case 3:
        return HistLeaveMedica;
    // Types 4 and 5 have a template but no history type, so saving them writes no history entry.
    default:
        return 0;
    }
}

QString templateFor(int feriaTypeId)
{
    switch (feriaTypeId) {
    case 1:
        return QStringLiteral("Despensa.fr3");
    case 2:
        return QStringLiteral("Guia de feria.fr3");
    case 3:
        return QStringLiteral("Guia medica.fr3");
    case 4:
        return QStringLiteral("DECLARACAO.fr3");
    case 5:
        return QStringLiteral("CERTIFICADO DE TRABALHO.fr3");
    default:
        return QString();
    }
}

QString dateTimeText(const QDateTime &when)
{
    return WallClock::shownDateTime(when);
}

int save(const Record &leave, bool isNew, const QDate &workDate, QString *error)
{
    const QVariantList values{leave.employeeId,
                              leave.done ? 1 : 0,
                              withoutSeconds(leave.from),
                              withoutSeconds(leave.to),
                              leave.feriaTypeId,
                              BasSecurity::CurrentUserID,
                              leave.note,
                              leave.days};
    // For an update, id stays leave.id. For an insert, the lambda replaces it with the returned
    // key, and it is returned only when inTransaction reports success.
    int id = leave.id;
    const bool saved = Db::inTransaction(error, [&] {
        if (isNew) {
            const Db::Result r =
                Db::insert(Db::SqlText(QStringLiteral("INSERT INTO Ferias (EmployeeID, Done, FromDate, ToDate, FeriaTypeID, "
                                                      "UserID, Note, Days) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                       values));
            // Returning false from the lambda makes inTransaction report failure; fail stores the
            // engine's reason first.
            if (!r.ok)
                return fail(error, r.error);
            id = r.newId.toInt();
        } else {
            const Db::Result r =
                Db::exec(Db::SqlText(QStringLiteral("UPDATE Ferias SET EmployeeID = ?, Done = ?, FromDate = ?, ToDate = ?, "
                                                    "FeriaTypeID = ?, UserID = ?, Note = ?, Days = ? WHERE ID = ?"),
                                     values + QVariantList{id}));
            if (!r.ok)
                return fail(error, r.error);
            // An update that matches no row is not an engine error, so it is checked here. It
            // means no leave with this id exists any more.
            if (r.rowsAffected == 0)
                return fail(error, QStringLiteral("The leave %1 no longer exists.").arg(id));
        }
        // The history note ends in the leave's id, for example "NOVA LANCAMENTO DE FERIA 42". For
        // a new leave that id is known only after the insert, so the history insert must come
        // second.
        if (const int type = historyTypeFor(leave.feriaTypeId)) {
            const QString note =
                (isNew ? QStringLiteral("NOVA LANCAMENTO DE FERIA ") : QStringLiteral("EDITAR DADOS DE FERIA ")) +
                QString::number(id);
            // The entry is dated workDate, not the leave's From date, and it records the current
            // operator as its author.
            const Db::Result h =
                Db::exec(Db::SqlText(QStringLiteral("INSERT INTO EmployeeHistory (EmployeeID, Date, HistoryTypeID, UserID, "
                                                    "Note) VALUES (?, ?, ?, ?, ?)"),
                                     {leave.employeeId, workDate, type, BasSecurity::CurrentUserID, note}));
            if (!h.ok)
                return fail(error, h.error);
        }
        return true;
    });
    // A failed transaction returns 0, even when an insert inside it had already produced a key.
    return saved ? id : 0;
}

bool readTypes(Db::Recordset &rs, QString *error)
{
    return Db::query(Db::SqlText(QStringLiteral("SELECT ID, Name FROM FeriaType ORDER BY ID")), rs, error);
}

bool readEmployeeLeaves(int employeeId, Db::Recordset &rs, QString *error)
{
    return Db::query(Db::SqlText(QStringLiteral("SELECT * FROM VwFerias WHERE EmployeeID = ? ORDER BY ID"), {employeeId}), rs,
                     error);
}

bool readLeave(int feriaId, Db::Recordset &rs, QString *error)
{
    return Db::query(Db::SqlText(QStringLiteral("SELECT * FROM VwFerias WHERE ID = ?"), {feriaId}), rs, error);
}

BasReport::ReportQuery documentReport(int feriaId)
{
    // The same VwFerias row that readLeave returns, given as a report query with its id bound.
    return {QStringLiteral("SELECT * "), QStringLiteral(" VwFerias "), Db::SqlText(QStringLiteral(" WHERE ID = ?"), {feriaId})};
}

} // namespace Leave
