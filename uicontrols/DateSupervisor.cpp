/*
 * Answers month lengths and leap years from the month and year numbers alone; MonthDaysCount asks
 * IsLeapYear only to choose February's length.
 */
#include "DateSupervisor.h"

namespace Veltrix {

qint16 DateSupervisor::MonthDaysCount(qint32 xMonthName, qint16 xYear) const
{
    const bool leap = IsLeapYear(xYear);
    switch (xMonthName) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return leap ? 29 : 28;
    default:
        return 0;
    }
}

bool DateSupervisor::IsLeapYear(qint16 Year) const
{
    // For example, 1900 is divisible by 100 but not 400, so it is not leap; 2000 is.
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

} // namespace Veltrix
