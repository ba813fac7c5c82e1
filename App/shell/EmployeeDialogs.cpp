/*
 * Keeps the dialog factories in a function-local hash keyed by class name, and create calls the
 * one registered under a name. The leave and history windows go through WindowRegistry commands
 * instead. A name with no factory gives nullptr, and a command that does not run shows "Not
 * ready."
 */
#include "EmployeeDialogs.h"
#include "Prompter.h"
#include "WindowRegistry.h"

#include <QHash>

namespace EmployeeDialogs {

namespace {

QHash<QString, Factory> &factories()
{
    static QHash<QString, Factory> f;
    return f;
}

void runShared(Cmd::Key key, int employeeId, const QString &name)
{
    // WindowRegistry::run giving false, such as for a command nobody registered, shows "Not
    // ready.".
    if (!WindowRegistry::run(QString(key), {employeeId, name}))
        NotReady();
}

} // namespace

void registerFactory(const QString &name, Factory factory)
{
    factories().insert(name, std::move(factory));
}

bool hasFactory(const QString &name)
{
    const auto it = factories().constFind(name);
    // A registered but empty function counts as no factory, both here and in create.
    return it != factories().constEnd() && *it;
}

QObject *create(const QString &name, QWidget *owner)
{
    const auto it = factories().constFind(name);
    if (it == factories().constEnd() || !*it)
        return nullptr;
    // The factory is copied out of the hash before the call.
    const Factory f = *it;
    return f(owner);
}

void clear()
{
    factories().clear();
}

void NotReady()
{
    MsgBox(QStringLiteral("Not ready."), MsgIcon::Exclamation);
}

void ShowFerias(int EmployeeID, const QString &EmpName)
{
    runShared(Cmd::EmpFeriaShowDialog, EmployeeID, EmpName);
}

void ShowHistory(int EmployeeID, const QString &EmpName)
{
    runShared(Cmd::EmpHistoryShowDialog, EmployeeID, EmpName);
}

} // namespace EmployeeDialogs
