#include "AttendanceWindows.h"
#include "FrmAttendanceViewer.h"
#include "ShellCommands.h"
#include "WindowRegistry.h"

namespace {

FrmAttendanceViewer *viewer()
{
    return static_cast<FrmAttendanceViewer *>(WindowRegistry::listWindow(QString(Cmd::FrmAttendanceViewer)));
}

} // namespace

void registerAttendanceWindows()
{
    WindowRegistry::registerListWindow(QString(Cmd::FrmAttendanceViewer), [] { return new FrmAttendanceViewer; });
    WindowRegistry::registerCommand(QString(Cmd::AttendanceReset), [](const QVariantList &) {
        if (FrmAttendanceViewer *v = viewer())
            v->Reset();
    });
    WindowRegistry::registerCommand(QString(Cmd::AttendanceReadFromFile), [](const QVariantList &) {
        if (FrmAttendanceViewer *v = viewer())
            v->ReadFromFile();
    });
}
