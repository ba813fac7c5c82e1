#pragma once

#include <QtGlobal>

namespace Veltrix {

// The month lengths behind the text box's date mask. Private to the library: hosts cannot
// create it; each TextBox makes one when its first date check needs it. It has no state.
class DateSupervisor {
public:
    // 31, 30, 28 or 29 days for months 1 to 12; 0 for any other month number.
    qint16 MonthDaysCount(qint32 xMonthName, qint16 xYear) const;
    // The Gregorian rule: divisible by 4, and not by 100 unless by 400.
    bool IsLeapYear(qint16 Year) const;
};

} // namespace Veltrix
