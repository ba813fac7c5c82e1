#pragma once

#include "Money.h"
#include "ShellCommands.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// The dialogs that the employee list opens for one employee, as the list sees them. The payroll
// and lifecycle libraries implement these classes (a QObject that owns its own dialog window) and
// register a factory for each under the class's name at start; the list holds one of each, made
// on first use and kept for its life, and receives its events through the signals below. Until a
// factory is registered the list's menu item answers "Not ready.".
//
// The leave list and the history window are shared windows without events: the list reaches them
// through the commands Cmd::EmpFeriaShowDialog and Cmd::EmpHistoryShowDialog (employee, name).

// The premium editor of one employee.
class FrmPremio : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The employee whose premium is edited (the employee number).
    virtual void setEmployeeID(int EmployeeID) = 0;
    // Shows the employee's name and premium history and waits (modal). A save stores the premium,
    // writes the history entries, emits SaveComplete and closes; any other close emits nothing.
    virtual void ShowDialog(const QString &EmpName) = 0;
signals:
    // The premium's new value and whether it is active.
    void SaveComplete(Money Value, bool Active);
};

// The bonus editor of one employee, with the premium editor's protocol.
class FrmBonus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setEmployeeID(int EmployeeID) = 0;
    virtual void ShowDialog(const QString &EmpName) = 0;
signals:
    void SaveComplete(Money Value, bool Active);
};

// The debts of one employee.
class FrmEmpDevidas : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setEmployeeID(int EmployeeID) = 0;
    // Lists the employee's debts and waits (modal); whenever it closes it emits CloseComplete.
    virtual void ShowDialog(const QString &EmpName) = 0;
signals:
    // The employee's outstanding debt: the sum over the debts of value less paid value.
    void CloseComplete(Money NewValue);
};

// The category change of one employee.
class FrmChangeCategory : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setIsNew(bool IsNew) = 0;
    // Shows the employee's category and the categories and waits (modal). OK changes the category,
    // records the change in ModarCategoria with a history entry and emits SaveComplete; a cancel
    // closes without it.
    virtual void ShowDialog(int EmployeeID) = 0;
signals:
    // The new ModarCategoria row's ID.
    void SaveComplete(int RecordID, bool IsNew);
};

// The dismissal of one employee.
class FrmDespedir : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void setIsNew(bool IsNew) = 0;
    // Shows the name and the work date and waits (modal). A save stores the dismissal, marks the
    // employee dismissed and inactive, writes the history entry, emits SaveComplete and prints the
    // dismissal note; a failure changes nothing and emits nothing.
    virtual void ShowDialog(int EmployeeID, const QString &EmpName) = 0;
signals:
    void SaveComplete();
};

namespace EmployeeDialogs {

// Makes a dialog object whose windows belong to owner (the object's parent is owner too).
using Factory = std::function<QObject *(QWidget *owner)>;

// Registers the factory of a dialog class under its name ("FrmPremio" ...), replacing any earlier one.
void registerFactory(const QString &name, Factory factory);
bool hasFactory(const QString &name);
// A new dialog object of that name, or nullptr when none is registered.
QObject *create(const QString &name, QWidget *owner);
// Forgets every factory (tests).
void clear();

// The typed forms: registerDialog<FrmPremio>([](QWidget *owner) { return new PremioEditor(owner); }).
template <class Dialog, class F> void registerDialog(F factory)
{
    registerFactory(QString::fromLatin1(Dialog::staticMetaObject.className()),
                    [f = std::move(factory)](QWidget *owner) -> QObject * { return static_cast<Dialog *>(f(owner)); });
}
template <class Dialog> Dialog *create(QWidget *owner)
{
    QObject *o = create(QString::fromLatin1(Dialog::staticMetaObject.className()), owner);
    auto *d = qobject_cast<Dialog *>(o);
    if (o && !d)
        delete o;
    return d;
}

// Shows "Not ready." (the message of every unregistered window).
void NotReady();

// A holder's dialog, made on first use and kept in the holder after that (made is called once
// with the new dialog, to connect its events): nullptr, after "Not ready.", while no factory of
// that class is registered.
template <class Dialog> Dialog *obtain(QPointer<Dialog> &holder, QWidget *owner, const std::function<void(Dialog *)> &made = {})
{
    if (!holder) {
        holder = create<Dialog>(owner);
        if (holder && made)
            made(holder.data());
    }
    if (!holder)
        NotReady();
    return holder.data();
}

// The shared leave list and history window: runs the command with the employee and the name;
// "Not ready." when it is not registered.
void ShowFerias(int EmployeeID, const QString &EmpName);
void ShowHistory(int EmployeeID, const QString &EmpName);

} // namespace EmployeeDialogs
