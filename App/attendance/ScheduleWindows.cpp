/*
 * Binds two shell commands to the shared policy and branch manager windows; each handler ignores
 * its argument list and calls ShowDialog on the instance from shared().
 */
#include "ScheduleWindows.h"
#include "FrmPolicy.h"
#include "FrmPontoManager.h"
#include "ShellCommands.h"
#include "WindowRegistry.h"

void registerScheduleWindows()
{
    WindowRegistry::registerCommand(QString(Cmd::PolicyShowDialog),
                                    [](const QVariantList &) { FrmPolicy::shared().ShowDialog(); });
    WindowRegistry::registerCommand(QString(Cmd::PontoManagerShowDialog),
                                    [](const QVariantList &) { FrmPontoManager::shared().ShowDialog(); });
}
