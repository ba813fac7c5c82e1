/*
 * Maps device kinds 1 to 6 to their ProgIDs and back, and builds a simulated control of each kind.
 * Registries come in two forms: one where every ProgID makes a simulator over one shared terminal
 * and trace, and a default that picks the simulators or the installed controls from a setting. The
 * process-wide terminal and trace are each created once, on first use.
 */
#include "SimControls.h"
#include "SimFace.h"

#include "Settings.h"

namespace CorvaneSim {

namespace {

// The index is the kind minus 1, so this order fixes which ProgID each kind number stands for.
const char *const ProgIds[] = {
    "FPKEEPERLib.FPKeeper", "FK203IDLib.FK203ID",  "FK303IDLib.FK303ID",
    "OcxLornNet.LornNet",   "zkemkeeperCtl.CZKEM", "BFLEXOCXLibCtl.BFLex",
};

} // namespace

QString progIdOfKind(int deviceKind)
{
    return deviceKind >= 1 && deviceKind <= 6 ? QString::fromLatin1(ProgIds[deviceKind - 1]) : QString();
}

int kindOfProgId(const QString &progId)
{
    for (int kind = 1; kind <= 6; ++kind)
        if (progId.compare(QLatin1String(ProgIds[kind - 1]), Qt::CaseInsensitive) == 0)
            return kind;
    // Returns 0, never a valid kind, when no ProgID matches, even ignoring case.
    return 0;
}

Terminals::ControlPtr makeControl(int deviceKind, std::shared_ptr<Terminal> terminal, std::shared_ptr<CallTrace> trace)
{
    // A kind outside 1 to 6 or a null terminal gives no control.
    if (deviceKind < 1 || deviceKind > 6 || !terminal)
        return nullptr;
    if (deviceKind == 6)
        return makeBflexFace(std::move(terminal), std::move(trace));
    return makeNumberedFace(deviceKind, std::move(terminal), std::move(trace));
}

Terminals::ControlRegistry simulatorRegistry(std::shared_ptr<Terminal> terminal, std::shared_ptr<CallTrace> trace)
{
    Terminals::ControlRegistry registry;
    for (int kind = 1; kind <= 6; ++kind)
        registry.add(progIdOfKind(kind), [kind, terminal, trace] { return makeControl(kind, terminal, trace); });
    return registry;
}

std::shared_ptr<Terminal> sharedTerminal()
{
    static const auto terminal = std::make_shared<Terminal>();
    return terminal;
}

std::shared_ptr<CallTrace> sharedTrace()
{
    static const auto trace = [] {
        auto t = std::make_shared<CallTrace>();
        t->setLimit(SharedTraceLimit);
        return t;
    }();
    return trace;
}

Terminals::ControlRegistry defaultRegistry()
{
    if (Settings::corvaneSimulate())
        return simulatorRegistry(sharedTerminal(), sharedTrace());
    return Terminals::ControlRegistry::installed();
}

} // namespace CorvaneSim
