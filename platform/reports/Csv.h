#pragma once

#include "Report.h"

namespace Reports {

// Reads rows from a CSV file (comma separated, first line the field names, fields with commas,
// quotes or line breaks in double quotes, UTF-8). Values stay text; the report reads numbers
// and ISO dates from text.
bool readCsv(const QString &path, DataSet &rows, QString *error);
bool parseCsv(const QByteArray &bytes, DataSet &rows, QString *error);

} // namespace Reports
