/*
 * Succeeds at once without writing anything, leaving rng and error untouched.
 */
#include "DemoPayroll.h"

namespace Db::Demo {

bool generatePayroll(const Options &, std::mt19937 &, QString *)
{
    return true;
}

} // namespace Db::Demo
