#pragma once

#include <QtGlobal>
#include <functional>

namespace Reports {

// One step of long work: done of total (pages printed, rows written). The answer false means
// that the operator has cancelled: the work stops at once and leaves no file behind. The report
// engine (printing, preview, PDF and Excel) and the exports all report through it; the window
// that shows it is WorkProgress (preview/Progress.h).
using ProgressStep = std::function<bool(qint64 done, qint64 total)>;

} // namespace Reports
