/*
 * Maps three command keys to the shared instances of the operators-and-rights, direct SQL and
 * company windows. The SQL window opens with Show and the other two with ShowDialog; the command
 * arguments are ignored.
 */
#include "AdminWindows.h"
#include "FrmCompany.h"
#include "FrmSQL.h"
#include "FrmSecurityManager.h"
#include "ShellCommands.h"
#include "WindowRegistry.h"

void registerAdminWindows()
{
    WindowRegistry::registerCommand(QString(Cmd::SecurityManagerShowDialog),
                                    [](const QVariantList &) { FrmSecurityManager::shared().ShowDialog(); });
    WindowRegistry::registerCommand(QString(Cmd::SqlShow), [](const QVariantList &) { FrmSQL::shared().Show(); });
    WindowRegistry::registerCommand(QString(Cmd::CompanyShowDialog),
                                    [](const QVariantList &) { FrmCompany::shared().ShowDialog(); });
}
