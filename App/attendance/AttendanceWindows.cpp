/*
 * Binds the attendance viewer and its commands in the window registry. Each viewer command looks
 * up the open viewer through the registry and does nothing when there is none, while storing
 * unfinished reads and showing the terminal manager act without a viewer.
 */
#include "AttendanceWindows.h"
#include "BasSecurity.h"
#include "Edition.h"
#include "FrmAttendanceViewer.h"
#include "FrmReader.h"
#include "FrmTessip.h"
#include "ShellCommands.h"
#include "WindowRegistry.h"

namespace {

FrmAttendanceViewer *viewer()
{
    // The cast relies on the list window under this key being the FrmAttendanceViewer built by the
    // factory registered below.
    return static_cast<FrmAttendanceViewer *>(WindowRegistry::listWindow(QString(Cmd::FrmAttendanceViewer)));
}

} // namespace

void registerAttendanceWindows()
{
    // The registry makes the viewer through this factory; the commands below reach that instance
    // only through viewer().
    WindowRegistry::registerListWindow(QString(Cmd::FrmAttendanceViewer), [] { return new FrmAttendanceViewer; });
    WindowRegistry::registerCommand(QString(Cmd::AttendanceReset), [](const QVariantList &) {
        if (FrmAttendanceViewer *v = viewer())
            v->Reset();
    });
    WindowRegistry::registerCommand(QString(Cmd::AttendanceReadDevice), [](const QVariantList &) {
        if (FrmAttendanceViewer *v = viewer())
            v->ReadDevice();
    });
    WindowRegistry::registerCommand(QString(Cmd::AttendanceStoreUnfinishedReads), [](const QVariantList &) {
        // For an operator who may read terminals; otherwise the reads wait for one who may.
        if (!isCorlanth() && BasSecurity::HasRight(Right::AttendanceData))
            FrmReader::StoreUnfinishedReads();
    });
    WindowRegistry::registerCommand(QString(Cmd::TessipShowDialog),
                                    [](const QVariantList &) { FrmTessip::shared().ShowDialog(); });
    WindowRegistry::registerCommand(QString(Cmd::AttendanceReadFromFile), [](const QVariantList &) {
        if (FrmAttendanceViewer *v = viewer())
            v->ReadFromFile();
    });
    WindowRegistry::registerCommand(QString(Cmd::AttendanceGenerateDiscount), [](const QVariantList &) {
        if (FrmAttendanceViewer *v = viewer())
            v->GenerateDiscount();
    });
    WindowRegistry::registerCommand(QString(Cmd::AttendanceNormalizeRecord), [](const QVariantList &) {
        if (FrmAttendanceViewer *v = viewer())
            v->NormalizeRecord();
    });
}
