#pragma once

#include "TerminalControl.h"

#include <QStringList>
#include <QtPlugin>

namespace Terminals {

// A driver plug-in: a shared library that serves one or more terminal controls by ProgID. Its JSON
// metadata names them, so that the registry knows what a plug-in serves without loading it:
//
//     { "ProgIDs": [ "Vendor.Control" ] }
//
// (Q_PLUGIN_METADATA(IID TerminalDriverPlugin_iid FILE "driver.json")). The plug-in is loaded when
// the first control is made.
class TerminalDriverPlugin {
public:
    virtual ~TerminalDriverPlugin() = default;
    // A new control for a ProgID the metadata names; nullptr when it cannot make one.
    virtual ControlPtr create(const QString &progId) = 0;
};

} // namespace Terminals

#define TerminalDriverPlugin_iid "office.hr.TerminalDriverPlugin/1.0"
Q_DECLARE_INTERFACE(Terminals::TerminalDriverPlugin, TerminalDriverPlugin_iid)
