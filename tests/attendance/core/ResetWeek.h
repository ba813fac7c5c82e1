// The reset's test week, shared by the tests of its records and of its window.
#pragma once

#include "AttendanceReset.h"

namespace ResetWeek {

// Group 1 from 1 to 7 September 2011: Monday to Saturday 08:00-12:00 and 14:00-18:00, Sunday off.
inline AttendanceReset::Input week(const QList<AttendanceReset::SelectedEmployee> &employees)
{
    using AttendanceReset::ScheduleDay;
    AttendanceReset::Input in;
    in.employees = employees;
    in.first = QDate(2011, 9, 1);
    in.last = QDate(2011, 9, 7);
    in.schedule[1][1] = ScheduleDay{0, {}, {}, {}, {}};
    for (int d = 2; d <= 7; ++d)
        in.schedule[1][d] =
            ScheduleDay{2, QStringLiteral("08:00"), QStringLiteral("12:00"), QStringLiteral("14:00"), QStringLiteral("18:00")};
    return in;
}

} // namespace ResetWeek
