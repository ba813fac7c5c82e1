// The attendance viewer's import of record files ("From a data file").
#include "BasSecurity.h"
#include "FrmAttendanceViewer.h"
#include "Prompter.h"
#include "RecordImport.h"
#include "Rights.h"

#include <QCoreApplication>
#include <QProgressBar>

void FrmAttendanceViewer::ReadFromFile()
{
    if (!BasSecurity::requireRight(Right::AttendanceData, nullptr, QStringLiteral("attendance import")))
        return;
    // No filter: the operator may pick a file of any name.
    const QString path = prompter().openFileName(RecordImport::openTitle(), QString(), QString());
    if (path.isEmpty())
        return;
    ImportRecordFile(path);
}

void FrmAttendanceViewer::ImportRecordFile(const QString &path)
{
    int shown = -1;
    const auto progress = [this, &shown](int done, int total) {
        // The bar moves in hundredths, so that a large file does not spend its time painting.
        const int step = total / 100 + 1;
        if (done != total && done - shown < step)
            return;
        shown = done;
        if (PB->maximum() != total) {
            PB->setRange(0, total);
            PB->show();
        }
        PB->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    PB->setValue(0);
    RecordImport::importFile(path, progress);
    PB->setValue(0);
    PB->hide();
}
