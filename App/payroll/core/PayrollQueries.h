#pragma once

#include "SqlText.h"

// The lookups that several payroll windows read for their lists: the months and years of a
// period and the debt types.
namespace PayrollQueries {

// Every month, by number: ID (the month number), Name.
Db::SqlText months();
// Every year, in order: ID (the calendar year).
Db::SqlText years();
// Every debt type, by number: ID, Name.
Db::SqlText debtTypes();

} // namespace PayrollQueries
