/*
 * Builds and collects attendance rows. `record` turns numeric parts into the terminal's day-first
 * texts, and `append` admits a row only when `fits` finds all three of its texts within their
 * columns.
 */
#include "LogTable.h"

bool LogTable::fits(const LogRow &row)
{
    return row.Date.size() <= DateWidth && row.Time.size() <= TimeWidth && row.Reason.size() <= ReasonWidth;
}

LogRow LogTable::record(qint32 employeeId, qint32 machineId, int year, int month, int day, int hour, int minute)
{
    return LogRow{employeeId, machineId, QStringLiteral("%1/%2/%3").arg(day).arg(month).arg(year),
                  QStringLiteral("%1:%2").arg(hour).arg(minute)};
}

bool LogTable::append(const LogRow &row)
{
    if (!fits(row))
        return false;
    m_rows.append(row);
    return true;
}
