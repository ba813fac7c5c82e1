// What of a report reaches windows and printers: its preview, its designer and printing on a
// printer. Apart from the engine (Report.cpp), which needs Qt Gui only.
#include "Engine.h"
#include "Report.h"

#include <QFile>
#include <QPaintEngine>
#include <QPrinter>

namespace Reports {

namespace {
// A print's printer, unless the printer is only recording pages for a print preview (it then
// paints through the preview's page recorder, a picture engine): a preview's printer must never
// be aborted, since its abort frees the pages recorded so far while the preview keeps and later
// frees them again.
QPrinter *printJob(QPrinter *printer)
{
    if (printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Picture)
        return nullptr;
    return printer;
}
} // namespace

int Report::print(QPrinter *printer) const
{
    // A print job is withdrawn where the platform can; a cancelled preview keeps the pages it has
    // and closes unshown.
    const int pages = printOn(printer, [printer] {
        if (QPrinter *job = printJob(printer))
            job->abort();
    });
    if (m_cancelled) {
        // A print to a file leaves no cut document behind.
        if (QPrinter *job = printJob(printer); job && !job->outputFileName().isEmpty())
            QFile::remove(job->outputFileName());
    }
    return pages;
}

void Report::showPreview()
{
    engine().preview(*this);
}

void Report::design()
{
    engine().design(*this);
}

} // namespace Reports
