#pragma once

#include "TerminalControl.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Terminals {

class ControlRegistryPrivate;

// Which terminal controls can be made, by ProgID: factories added in code (the simulators, tests)
// and driver plug-ins found in a folder (TerminalDriverPlugin.h). A ProgID that nothing serves
// makes no control: create() answers nullptr and the slot it was meant for stays empty, so that a
// call through it raises DispatchError 91.
//
// A plain registry serves nothing; installed() serves the installed driver plug-ins. No simulator
// is ever served unless a registry is made with them (the simulators' own library does that).
class ControlRegistry {
public:
    using Factory = std::function<ControlPtr()>;

    ControlRegistry();
    ControlRegistry(const ControlRegistry &other);
    ControlRegistry &operator=(const ControlRegistry &other);
    ~ControlRegistry();

    // The driver plug-ins of hr-office/terminal-drivers beside the library file that holds this
    // code (libcorvane), wherever it is installed; HR_TERMINAL_DRIVERS names another folder. No
    // setting of the HR programs' settings file is read.
    static ControlRegistry installed();

    // Adds or replaces the factory of a ProgID (ProgIDs compare without regard to case).
    void add(const QString &progId, Factory factory);
    // Adds the ProgIDs that the plug-ins in `dir` name in their metadata; a ProgID served already
    // keeps its factory. Answers the number of ProgIDs added; a file that is no driver plug-in is
    // skipped, with a line in `errors` when it looked like one. Nothing is loaded yet.
    int loadPlugins(const QString &dir, QStringList *errors = nullptr);

    bool serves(const QString &progId) const;
    QStringList progIds() const; // sorted
    // A new control, or nullptr when nothing serves the ProgID or its factory made none.
    ControlPtr create(const QString &progId) const;

private:
    std::unique_ptr<ControlRegistryPrivate> d;
};

} // namespace Terminals
