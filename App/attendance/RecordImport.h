#pragma once

#include "AttendanceWriter.h"
#include "PunchIntake.h"

#include <QString>

// The import of a record file into Attendance (the attendance viewer's "From a data file"), with
// the operator's messages and the hourglass: the import itself is PunchIntake::importFile's. After
// the write the operator sees the counts of rows stored, already stored and kept aside, and the
// file is deleted, or, when rows were kept aside (an unreadable date or time, an employee number
// missing from Employee), rewritten with only those rows and their reasons. A damaged file is
// refused with its precise reason. A database lost on the way stores nothing and leaves the file
// whole, so the import can simply be run again; a second import of the same rows stores nothing new.
namespace RecordImport {

// Imported: written (the file deleted, or rewritten with the rows kept aside); NoRows: "Noa a
// dados.", the file stays; NoDatabase: "Can not connect to the data base.", nothing stored, the
// file whole; FileError: the file could not be read, deleted or rewritten (the messages said which).
using Outcome = PunchIntake::ImportOutcome;
// outcome, and write: what the write did (Imported, and FileError after the write).
using Result = PunchIntake::Import;

// Title of the file dialog of ReadFromFile.
QString openTitle();

// Imports the file at path for the current operator, showing the messages of each outcome.
// progress follows the write row by row.
Result importFile(const QString &path, const AttendanceWriter::Progress &progress = {});

} // namespace RecordImport
