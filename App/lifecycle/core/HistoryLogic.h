#pragma once

#include "BasReport.h"
#include "Db.h"

#include <QDate>
#include <QList>
#include <QString>

// The history dialog's writes and the transfers printout's rows, without a window.
namespace History {

// The history dialog and its writes need right 7, whichever window opens it, and the writes check
// it themselves: refused, they store nothing and error takes the permission text. mayUse is that
// check (the failure log names the refusal).
bool mayUse(QString *error = nullptr);

// One entry as the history dialog lists it.
struct Entry {
    int id = 0;
    QDate date;
    QString type; // the type's name; empty for none
};

// The employee's entries in ID order; false (error set) when they cannot be read.
bool loadEntries(int employeeId, QList<Entry> &entries, QString *error);

// A new entry of that type, dated date, by the logged-in operator, with the note "NO COMMENT".
// Its ID, or 0 with the reason in error (nothing written).
int addEntry(int employeeId, int typeId, const QDate &date, QString *error);

// Rewrites one entry's type or note; false with the reason in error.
bool setEntryType(int entryId, int typeId, QString *error);
bool setEntryNote(int entryId, const QString &note, QString *error);

// The history dialog's list of types (ID, Name) in ID order, and one entry's Note (no row when it
// is gone). False with the engine's text in error when the rows cannot be read.
bool readTypes(Db::Recordset &rs, QString *error);
bool readNote(int entryId, Db::Recordset &rs, QString *error = nullptr);

// The transfers printout of a period: the select list carrying the period as FromDate and ToDate
// and the condition (the transfers from the first day through the whole of the last, of the
// operator's branches), with their bound values in order.
BasReport::ReportQuery transferPeriod(const QDate &from, const QDate &to);
// One transfer's note: its VwTransferancia row.
BasReport::ReportQuery transferNoteReport(int transferId);

} // namespace History
