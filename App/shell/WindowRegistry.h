#pragma once

#include "SqlText.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

class ListWindow;
class QWidget;

// How the main window reaches the windows of the other subsystems without depending on them.
// The library that builds a window registers it here once at start (its register function is
// called by the program before the login); until then the frame's menu item or key shows
// "Not ready.".
namespace WindowRegistry {

// List windows: one shared instance per name, created on first use by the factory.
using ListFactory = std::function<ListWindow *()>;
void registerListWindow(const QString &name, ListFactory factory);
bool hasListWindow(const QString &name);
// The shared instance, created when needed; nullptr when no such window is registered.
ListWindow *listWindow(const QString &name);
// The instance when it has been created and still exists (no creation).
ListWindow *existingListWindow(const QString &name);
// The list window showing this widget, if any.
ListWindow *listWindowOf(const QWidget *widget);

// Commands: a member of another window or a command of the frame built elsewhere, called with
// its arguments (see ShellCommands.h for the keys and their arguments).
using Command = std::function<void(const QVariantList &args)>;
void registerCommand(const QString &key, Command command);
bool hasCommand(const QString &key);
// False when the command is not registered.
bool run(const QString &key, const QVariantList &args = {});

// Dialogs that answer with a WHERE clause (the employee filter dialog).
using ClauseDialog = std::function<Db::SqlText()>;
void registerClauseDialog(const QString &key, ClauseDialog dialog);
bool hasClauseDialog(const QString &key);
Db::SqlText runClauseDialog(const QString &key);

// Forgets every registration and deletes the shared list windows (tests).
void clear();
// Deletes the shared list windows but keeps the registrations (tests).
void deleteInstances();

} // namespace WindowRegistry
