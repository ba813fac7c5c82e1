#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The work tables of the attendance analysis and of the discount run (TblIDs, TmpRecord,
// TmpAbsence) are temporary tables of the calling thread's connection, so two workstations never
// see each other's rows. prepare() creates a table when this connection does not hold it yet;
// TmpRecord comes with VwTmp, a temporary view of the same connection that adds the employees'
// names to the analysis result. Fill and read a table inside one transaction.
namespace Db::Scratch {

// The names prepare() knows.
QStringList tables();

// Makes the work table exist on this connection (empty when new). False for an unknown name.
bool prepare(const QString &table, QString *error = nullptr);

// prepare(), then removes every row.
bool clear(const QString &table, QString *error = nullptr);

// Refills TblIDs with those of the employee numbers that Employee holds (others are left out),
// in blocks of bound IN lists. The salary run and the attendance analysis both start this way.
bool setEmployees(const QList<int> &employees, QString *error = nullptr);

} // namespace Db::Scratch
