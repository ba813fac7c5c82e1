/*
 * Keeps one process-wide registry of four name-keyed tables: list-window factories, the list
 * windows they built, commands and WHERE-clause dialogs. A list window is built by its factory on
 * first request and stored with a QPointer to its widget. A lookup that finds that widget deleted
 * drops the entry, so the next request builds a fresh window. Registering a key again replaces the
 * earlier entry, since each table uses QHash::insert.
 */
#include "WindowRegistry.h"
#include "ListWindow.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace WindowRegistry {

namespace {

// The window is reached only through this entry; the QPointer turns null when the widget is
// deleted elsewhere.
struct Instance {
    ListWindow *window = nullptr;
    QPointer<QWidget> widget; // the instance is gone once its widget has been deleted
};

struct Registry {
    QHash<QString, ListFactory> factories;
    QHash<QString, Instance> instances;
    QHash<QString, Command> commands;
    QHash<QString, ClauseDialog> clauseDialogs;
};

Registry &reg()
{
    static Registry r;
    return r;
}

// Gives the stored window only while its widget exists, and erases an entry whose widget is gone
// so the name can be built again.
ListWindow *alive(const QString &name)
{
    auto it = reg().instances.find(name);
    if (it == reg().instances.end())
        return nullptr;
    if (it->widget.isNull()) {
        reg().instances.erase(it);
        return nullptr;
    }
    return it->window;
}

} // namespace

void registerListWindow(const QString &name, ListFactory factory)
{
    reg().factories.insert(name, std::move(factory));
}

bool hasListWindow(const QString &name)
{
    return reg().factories.contains(name);
}

ListWindow *listWindow(const QString &name)
{
    if (ListWindow *w = alive(name))
        return w;
    const auto f = reg().factories.constFind(name);
    if (f == reg().factories.constEnd() || !*f)
        return nullptr;
    // A factory that gives no window, or a window without a widget, yields nullptr and nothing is
    // stored, so the next request calls the factory again.
    ListWindow *w = (*f)();
    if (!w || !w->widget())
        return nullptr;
    reg().instances.insert(name, Instance{w, w->widget()});
    return w;
}

ListWindow *existingListWindow(const QString &name)
{
    return alive(name);
}

ListWindow *listWindowOf(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    // Linear scan of the live instances; entries with a deleted widget are skipped here but not
    // erased.
    for (auto it = reg().instances.cbegin(); it != reg().instances.cend(); ++it)
        if (!it->widget.isNull() && it->widget.data() == widget)
            return it->window;
    return nullptr;
}

void registerCommand(const QString &key, Command command)
{
    reg().commands.insert(key, std::move(command));
}

bool hasCommand(const QString &key)
{
    return reg().commands.contains(key);
}

bool run(const QString &key, const QVariantList &args)
{
    const auto it = reg().commands.constFind(key);
    if (it == reg().commands.constEnd() || !*it)
        return false;
    const Command c = *it; // a command may register or clear others while it runs
    c(args);
    return true;
}

void registerClauseDialog(const QString &key, ClauseDialog dialog)
{
    reg().clauseDialogs.insert(key, std::move(dialog));
}

bool hasClauseDialog(const QString &key)
{
    return reg().clauseDialogs.contains(key);
}

Db::SqlText runClauseDialog(const QString &key)
{
    const auto it = reg().clauseDialogs.constFind(key);
    // An unknown key, or an empty function, gives an empty SqlText.
    if (it == reg().clauseDialogs.constEnd() || !*it)
        return {};
    // Copied before the call for the same reason as the command in run.
    const ClauseDialog d = *it;
    return d();
}

void deleteInstances()
{
    // The table is copied and cleared before any widget is deleted, so code running during a
    // deletion finds no instance. A widget already deleted elsewhere gives a null pointer, and
    // deleting null does nothing.
    const auto instances = reg().instances;
    reg().instances.clear();
    for (const Instance &i : instances)
        delete i.widget.data();
}

void clear()
{
    // Instances go first, while their factories are still registered.
    deleteInstances();
    reg().factories.clear();
    reg().commands.clear();
    reg().clauseDialogs.clear();
}

} // namespace WindowRegistry
