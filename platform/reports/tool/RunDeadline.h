#pragma once

#include <QString>

// hr-report's whole run held to one time limit: reading the rows, laying out the pages and
// painting them, each of which can be one long call (a huge value laid out as text) that no
// check between steps would stop. Past the limit the program says so once, with the text given,
// and ends with status 1, whatever it is doing: the PDF is made in memory and written only at the
// end, so nothing is written. Once the program has claimed its own end (finish), the limit no
// longer ends it, so that a PDF that is being written is written whole.
namespace RunDeadline {

// Starts the watch; timeoutMs 0 or less: none.
void start(int timeoutMs, const QString &tooLongText);
// Claims the end of the run for the program (its failure message, or writing the PDF and saying
// so). When the limit has already ended the run, it does not return: the process is ending.
void finish();

} // namespace RunDeadline
