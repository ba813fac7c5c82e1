#pragma once

#include "CallTrace.h"
#include "ControlRegistry.h"
#include "SimTerminal.h"

#include <memory>

// The simulated terminal controls: one face per device kind, each answering the dispatch numbers,
// property numbers and argument shapes that the reader hub uses with that kind's control, on a
// simulated Terminal, and tracing every call.
namespace CorvaneSim {

// The ProgIDs of the six device kinds, and the kind of a ProgID (0 for none of them).
QString progIdOfKind(int deviceKind);
int kindOfProgId(const QString &progId);

// A new face of one device kind (1 to 6) on a terminal; the trace may be null (nothing traced).
Terminals::ControlPtr makeControl(int deviceKind, std::shared_ptr<Terminal> terminal, std::shared_ptr<CallTrace> trace);

// A registry that serves the six ProgIDs from faces on one terminal, all tracing into one trace.
// The only way, with defaultRegistry(), that simulators are served.
Terminals::ControlRegistry simulatorRegistry(std::shared_ptr<Terminal> terminal, std::shared_ptr<CallTrace> trace);

// The process's own simulated terminal and trace (made on first use), which defaultRegistry()
// serves when asked to simulate. The shared trace keeps the last SharedTraceLimit calls.
inline constexpr int SharedTraceLimit = 10000;
std::shared_ptr<Terminal> sharedTerminal();
std::shared_ptr<CallTrace> sharedTrace();

// The registry the reader hub uses unless given one: the simulators on the shared terminal when
// CORVANE_SIMULATE=1 (Settings::corvaneSimulate()), else the installed driver plug-ins.
Terminals::ControlRegistry defaultRegistry();

} // namespace CorvaneSim
