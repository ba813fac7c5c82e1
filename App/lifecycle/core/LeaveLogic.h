#pragma once

#include "BasReport.h"
#include "Recordset.h"
#include "SqlText.h"

#include <QDateTime>
#include <QString>

// The rules of the leave editor and the leave list, and the save of one leave, without a window.
namespace Leave {

// History types a leave's save writes.
inline constexpr int HistLeaveDespensa = 16;
inline constexpr int HistLeaveFeria = 15;
inline constexpr int HistLeaveMedica = 14;

// The To date for a From date and the days field: From + floor(days - 1) days.
QDate toDateFor(const QDate &from, const QString &days);

// The history type written for a leave type (1, 2, 3 give 16, 15, 14), 0 for none.
int historyTypeFor(int feriaTypeId);
// The document printed for a leave type (1 to 5), empty for none.
QString templateFor(int feriaTypeId);

// A date and time as the leave list and the editor's event write it: to the minute, day first
// (WallClock::shownDateTime).
QString dateTimeText(const QDateTime &when);

// The leave types (ID, Name) in ID order; an employee's leaves (VwFerias) in ID order; one leave
// (no row when it is gone). False with the engine's text in error when the rows cannot be read.
bool readTypes(Db::Recordset &rs, QString *error);
bool readEmployeeLeaves(int employeeId, Db::Recordset &rs, QString *error);
bool readLeave(int feriaId, Db::Recordset &rs, QString *error);
// The document of one leave: its VwFerias row.
BasReport::ReportQuery documentReport(int feriaId);

// One leave as the editor saves it.
struct Record {
    int id = 0; // Ferias.ID; 0 for a new leave
    int employeeId = 0;
    int feriaTypeId = 0;
    QDateTime from; // stored without seconds
    QDateTime to;
    double days = 0;
    QString note;
    bool done = false;
};

// Writes the leave (a new row with every column and its key read back, or the row id) and, for
// types 1 to 3, its history entry dated workDate, in one transaction. The leave's ID, or 0 with
// the reason in error (nothing written).
int save(const Record &leave, bool isNew, const QDate &workDate, QString *error);

} // namespace Leave
